// The foundation's interface as a program written against it sees it: each
// member's type is pinned, so a refactor that moves or re-types one fails to
// compile here.
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_Error.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StringHelper.h"

#include "test_member_pin_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

// The name tables take the enumeration's underlying integer.
KORVID_PIN(std::string (*)(uint8_t), &StringHelper::typeCodeName);
KORVID_PIN(std::string (*)(uint8_t), &StringHelper::streamTokenName);
KORVID_PIN(std::string (*)(int32_t), &StringHelper::pathComponentTypeName);
KORVID_PIN(std::string (*)(int32_t), &StringHelper::commitTypeName);
KORVID_PIN(std::string (*)(int32_t), &StringHelper::ktlTypeReferenceDomainName);
KORVID_PIN(std::string (*)(int32_t), &StringHelper::ktlLiteralDomainName);
KORVID_PIN(std::string (*)(int32_t), &StringHelper::transactionModeName);
KORVID_PIN(std::string (*)(int32_t), &StringHelper::opcodeTypeName);
KORVID_PIN(std::string (*)(int32_t), &StringHelper::synchronizationModeName);
KORVID_PIN(std::string (*)(int32_t), &StringHelper::documentNodeTypeName);

// The structure field texts sit on StringHelper though the model builds them.
KORVID_PIN(std::string (*)(const NameSpace&, const std::vector<std::shared_ptr<TypeStructureField>>&),
           &StringHelper::structureFieldsDescription);
KORVID_PIN(std::string (*)(const std::shared_ptr<Value>&), &StringHelper::defaultValueSuffix);

// The raiser takes the code and names it itself.
KORVID_PIN(Error (*)(const std::string&, const std::string&, uint8_t), &PanicErrors::unhandledTypeCode);

// The collectors of both content ids, members of the id classes.
template <class Id>
struct CollectorsOf {
    KORVID_PIN(bool (*)(const std::shared_ptr<Type>&), &Id::isUsedBy);
    KORVID_PIN(void (*)(std::set<Id>&, const std::shared_ptr<Value>&), &Id::collectInto);
    KORVID_PIN(std::set<Id> (*)(const std::shared_ptr<Value>&), &Id::collectFromValue);
    KORVID_PIN(std::set<Id> (*)(const std::shared_ptr<Path>&), &Id::collectFromPath);
    KORVID_PIN(std::set<Id> (*)(const std::vector<std::shared_ptr<ValueOpcode>>&), &Id::collectFromOpcodes);
    KORVID_PIN(std::set<Id> (*)(const std::shared_ptr<ValueProgram>&), &Id::collectFromValueProgram);
    KORVID_PIN(std::set<Id> (*)(const std::shared_ptr<CommitState>&), &Id::collectFromCommitState);
    KORVID_PIN(std::set<Id> (*)(const std::shared_ptr<CommitMutableState>&), &Id::collectFromCommitMutableState);

    // Each one is defined by some layer the program links.
    static bool allLinked() {
        const std::vector<const void*> members = {
            reinterpret_cast<const void*>(&Id::isUsedBy),
            reinterpret_cast<const void*>(&Id::collectInto),
            reinterpret_cast<const void*>(&Id::collectFromValue),
            reinterpret_cast<const void*>(&Id::collectFromPath),
            reinterpret_cast<const void*>(&Id::collectFromOpcodes),
            reinterpret_cast<const void*>(&Id::collectFromValueProgram),
            reinterpret_cast<const void*>(&Id::collectFromCommitState),
            reinterpret_cast<const void*>(&Id::collectFromCommitMutableState),
        };
        for (const void* member : members)
            if (member == nullptr)
                return false;
        return true;
    }
};

TEST(FoundationInterface, MembersSitWhereProgramsFindThem) {
    EXPECT_TRUE(CollectorsOf<BlobId>::allLinked());
    EXPECT_TRUE(CollectorsOf<CommitId>::allLinked());
    EXPECT_EQ(StringHelper::typeCodeName(32), "any_concept");
    EXPECT_EQ(PanicErrors::unhandledTypeCode("Korvid.TypeReader", "readType", 33).message(),
              "Panic: unhandled type code ??? [readType].");
}

} // namespace KORVID_UNITY_ID
