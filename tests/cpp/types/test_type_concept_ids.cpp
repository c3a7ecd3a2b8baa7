#include "Korvid_HashMD5.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeInt64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::kApp;

namespace {

// The identity stream of a declared kind built by hand: name-space uuid,
// name, then whatever the kind adds.
struct Declared {
    std::vector<uint8_t> bytes;

    explicit Declared(const TypeName& typeName) {
        uuid(typeName.nameSpace().uuid());
        string(typeName.name());
    }
    Declared& uuid(const UUId& id) {
        const auto b = id.bytes();
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    Declared& string(const std::string& text) {
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(text.size()) >> (8 * i)));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    UUId runtimeId() const {
        return UUId::parse(StringHelper::formatAsUUId(HashMD5::hash(bytes.data(), bytes.size())));
    }
};

} // namespace

TEST(TypeConceptIds, IdentityStreams) {
    const TypeName user(kApp, "User");
    const TypeName thing(kApp, "Thing");
    auto root = TypeConcept::make(thing, TypeHelper::conceptRuntimeId(thing, nullptr), nullptr, "");
    EXPECT_EQ(TypeHelper::conceptRuntimeId(user, nullptr), Declared(user).runtimeId());
    EXPECT_EQ(TypeHelper::conceptRuntimeId(user, root), Declared(user).uuid(root->runtimeId()).runtimeId());
    EXPECT_EQ(TypeHelper::clubRuntimeId(user), Declared(user).runtimeId());
    EXPECT_EQ(TypeHelper::conceptRuntimeId(TypeName("Order"), nullptr), Declared(TypeName("Order")).runtimeId());
}

TEST(TypeConceptIds, SharedAndSeparatedIds) {
    const TypeName user(kApp, "User");
    auto root = TypeConcept::make(TypeName(kApp, "Thing"), TypeHelper::clubRuntimeId(TypeName(kApp, "Thing")),
                                  nullptr, "");

    // A root concept and a club of one name share the id; a parent separates it.
    EXPECT_EQ(TypeHelper::conceptRuntimeId(user, nullptr), TypeHelper::clubRuntimeId(user));
    EXPECT_NE(TypeHelper::conceptRuntimeId(user, root), TypeHelper::clubRuntimeId(user));
    // A global club named like a keyword type has the keyword type's id.
    EXPECT_EQ(TypeHelper::clubRuntimeId(TypeName("int64")).encoded(), "b6b5549c-282e-7c7d-00e2-eda90d060364");
    EXPECT_EQ(TypeHelper::conceptRuntimeId(TypeName("int64"), nullptr), TypeInt64::instance()->runtimeId());

    // Only the name space's uuid counts, never its name.
    const NameSpace renamed(kApp.uuid(), "Renamed");
    EXPECT_EQ(TypeHelper::clubRuntimeId(TypeName(renamed, "User")), TypeHelper::clubRuntimeId(user));
    const NameSpace otherUuid(UUId::parse("00000000-0000-0000-0000-000000000001"), "App");
    EXPECT_NE(TypeHelper::clubRuntimeId(TypeName(otherUuid, "User")), TypeHelper::clubRuntimeId(user));
    EXPECT_NE(TypeHelper::clubRuntimeId(TypeName(kApp, "user")), TypeHelper::clubRuntimeId(user));

    // The same declaration gives the same id each time.
    EXPECT_EQ(TypeHelper::conceptRuntimeId(user, root), TypeHelper::conceptRuntimeId(user, root));
}

} // namespace KORVID_UNITY_ID
