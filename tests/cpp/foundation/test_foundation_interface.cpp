// The foundation's interface as a program written against it sees it: each
// member's type is pinned, so a refactor that moves or re-types one fails to
// compile here.
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_Error.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StringHelper.h"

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
static_assert(std::is_same_v<decltype(&StringHelper::typeCodeName), std::string (*)(uint8_t)>);
static_assert(std::is_same_v<decltype(&StringHelper::streamTokenName), std::string (*)(uint8_t)>);
static_assert(std::is_same_v<decltype(&StringHelper::pathComponentTypeName), std::string (*)(int32_t)>);
static_assert(std::is_same_v<decltype(&StringHelper::commitTypeName), std::string (*)(int32_t)>);
static_assert(std::is_same_v<decltype(&StringHelper::ktlTypeReferenceDomainName), std::string (*)(int32_t)>);
static_assert(std::is_same_v<decltype(&StringHelper::ktlLiteralDomainName), std::string (*)(int32_t)>);
static_assert(std::is_same_v<decltype(&StringHelper::transactionModeName), std::string (*)(int32_t)>);
static_assert(std::is_same_v<decltype(&StringHelper::opcodeTypeName), std::string (*)(int32_t)>);
static_assert(std::is_same_v<decltype(&StringHelper::synchronizationModeName), std::string (*)(int32_t)>);
static_assert(std::is_same_v<decltype(&StringHelper::documentNodeTypeName), std::string (*)(int32_t)>);

// The structure field texts sit on StringHelper though the model builds them.
static_assert(std::is_same_v<decltype(&StringHelper::structureFieldsDescription),
                             std::string (*)(const NameSpace&, const std::vector<std::shared_ptr<TypeStructureField>>&)>);
static_assert(
    std::is_same_v<decltype(&StringHelper::defaultValueSuffix), std::string (*)(const std::shared_ptr<Value>&)>);

// The raiser takes the code and names it itself.
static_assert(std::is_same_v<decltype(&PanicErrors::unhandledTypeCode),
                             Error (*)(const std::string&, const std::string&, uint8_t)>);

// The collectors of both content ids, members of the id classes.
template <class Id>
struct CollectorsOf {
    static_assert(std::is_same_v<decltype(&Id::isUsedBy), bool (*)(const std::shared_ptr<Type>&)>);
    static_assert(std::is_same_v<decltype(&Id::collectInto), void (*)(std::set<Id>&, const std::shared_ptr<Value>&)>);
    static_assert(std::is_same_v<decltype(&Id::collectFromValue), std::set<Id> (*)(const std::shared_ptr<Value>&)>);
    static_assert(std::is_same_v<decltype(&Id::collectFromPath), std::set<Id> (*)(const std::shared_ptr<Path>&)>);
    static_assert(std::is_same_v<decltype(&Id::collectFromOpcodes),
                                 std::set<Id> (*)(const std::vector<std::shared_ptr<ValueOpcode>>&)>);
    static_assert(std::is_same_v<decltype(&Id::collectFromValueProgram),
                                 std::set<Id> (*)(const std::shared_ptr<ValueProgram>&)>);
    static_assert(std::is_same_v<decltype(&Id::collectFromCommitState),
                                 std::set<Id> (*)(const std::shared_ptr<CommitState>&)>);
    static_assert(std::is_same_v<decltype(&Id::collectFromCommitMutableState),
                                 std::set<Id> (*)(const std::shared_ptr<CommitMutableState>&)>);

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
