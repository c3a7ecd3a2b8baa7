/*
 * Checks how name spaces and type names are compared, hashed and written. Identity rests on the
 * uuid, and the name of a name space matters for display alone. TypeName builds on this: it adds
 * its own name to the comparison and to the hash, and leaves the prefix to the rules of its name
 * space.
 */
#include "Korvid_NameSpace.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

// The two ids differ in the last byte alone, with kShopId the smaller. The ordering tests below
// depend on that.
const UUId kShopId = UUId::parse("5a0b0000-0000-0000-0000-000000000001");
const UUId kOtherId = UUId::parse("5a0b0000-0000-0000-0000-000000000002");

} // namespace

TEST(NameSpace, GlobalIsTheNilUUIdWhateverTheName) {
    EXPECT_EQ(NameSpace(), NameSpace::global());
    EXPECT_TRUE(NameSpace().isGlobal());
    EXPECT_TRUE(NameSpace::global().isGlobal());
    EXPECT_EQ(NameSpace().name(), "");

    // A nil uuid makes the name space global even when it carries a name, and that name is then
    // left out: "Order", not "Shop::Order".
    const NameSpace namedNil(UUId::Invalid(), "Shop");
    EXPECT_TRUE(namedNil.isGlobal());
    EXPECT_EQ(namedNil, NameSpace::global());
    EXPECT_EQ(namedNil.qualifiedName("Order"), "Order");
    // The reverse case: an empty name doesn't make a name space global as long as its uuid is set.
    EXPECT_FALSE(NameSpace(kShopId, "").isGlobal());
}

TEST(NameSpace, IdentityIsTheUUIdAlone) {
    const NameSpace shop(kShopId, "Shop");
    const NameSpace renamed(kShopId, "Store");
    EXPECT_EQ(shop, renamed);
    EXPECT_FALSE(shop != renamed);
    // Neither is less than the other, which is what an ordered map takes as the same key.
    EXPECT_FALSE(shop < renamed || renamed < shop);
    EXPECT_EQ(shop.hash(), renamed.hash());
    EXPECT_EQ(std::hash<NameSpace>{}(shop), shop.hash());

    std::map<NameSpace, int> spaces;
    spaces[shop] = 1;
    // This finds the entry made for shop and overwrites its value, so the map keeps one entry with
    // the value 2.
    spaces[renamed] = 2;
    EXPECT_EQ(spaces.size(), 1u);
    EXPECT_EQ(spaces.begin()->second, 2);

    EXPECT_NE(shop, NameSpace(kOtherId, "Shop"));
    // By name "A" would come before "Shop", so this holds only if the uuid decides.
    EXPECT_LT(shop, NameSpace(kOtherId, "A"));
    EXPECT_LT(NameSpace::global(), shop);
}

TEST(NameSpace, HashXorsTheLittleEndianHalves) {
    // First half reads 1, second half reads 2.
    const NameSpace space(UUId::parse("01000000-0000-0000-0200-000000000000"), "x");
    // 1 xor 2 is 3. Read big-endian, each half would have its set byte at the top and the result
    // would be far larger.
    EXPECT_EQ(space.hash(), 3u);
    EXPECT_EQ(NameSpace::global().hash(), 0u);
}

TEST(NameSpace, QualifiedTexts) {
    const NameSpace shop(kShopId, "Shop");
    const NameSpace shopAlias(kShopId, "Alias");
    const NameSpace other(kOtherId, "Other");
    const NameSpace unnamed(kOtherId, "");
    const NameSpace global;

    struct Case {
        const char* what;
        // Both name spaces are held by reference, so they must outlive the table; here they are
        // locals of the same test.
        const NameSpace& declared;
        const NameSpace& seenFrom;
        std::string expected;
    };
    // The prefix is dropped when the declaring space is global or has the uuid of the viewing one.
    // Otherwise name and "::" are written even if the name is empty, hence "::Order". The last row
    // counts as its own space because unnamed and other share kOtherId.
    const std::vector<Case> cases{
        {"from own", shop, shop, "Order"},
        {"from same uuid, other name", shop, shopAlias, "Order"},
        {"from global", shop, global, "Shop::Order"},
        {"from other", shop, other, "Shop::Order"},
        {"global from global", global, global, "Order"},
        {"global from other", global, other, "Order"},
        {"empty name from global", unnamed, global, "::Order"},
        {"empty name from own", unnamed, other, "Order"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.declared.qualifiedNameIn(c.seenFrom, "Order"), c.expected) << c.what;
        // TypeName has to give the same text as its name space for each row, so the two can't
        // drift apart.
        EXPECT_EQ(TypeName(c.declared, "Order").representationIn(c.seenFrom), c.expected) << c.what;
    }
    EXPECT_EQ(shop.qualifiedName("Order"), "Shop::Order");
    EXPECT_EQ(unnamed.qualifiedName("Order"), "::Order");
    // Nothing is escaped or checked.
    EXPECT_EQ(shop.qualifiedName("a::b"), "Shop::a::b");
    // An empty type name still gets the prefix and the separator.
    EXPECT_EQ(shop.qualifiedName(""), "Shop::");
}

TEST(TypeName, Representation) {
    EXPECT_EQ(TypeName("int64").representation(), "int64");
    EXPECT_EQ(TypeName("int64").representationIn(NameSpace(kShopId, "Shop")), "int64");
    EXPECT_TRUE(TypeName("int64").nameSpace().isGlobal());
    EXPECT_EQ(TypeName(NameSpace(kShopId, "Shop"), "Order").representation(), "Shop::Order");
    EXPECT_EQ(TypeName(NameSpace(kShopId, ""), "Order").representation(), "::Order");
}

TEST(TypeName, EqualityIgnoresTheNameSpaceName) {
    const TypeName a(NameSpace(kShopId, "Shop"), "Order");
    const TypeName b(NameSpace(kShopId, "Store"), "Order");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(std::hash<TypeName>{}(a), a.hash());
    // The case of a letter counts: "order" and "Order" are two names.
    EXPECT_NE(a, TypeName(NameSpace(kShopId, "Shop"), "order"));
    EXPECT_NE(a, TypeName(NameSpace(kOtherId, "Shop"), "Order"));
    EXPECT_NE(TypeName("Order"), a);
}

TEST(TypeName, OrderIsUUIdThenNameBytes) {
    const NameSpace shop(kShopId, "Z");
    const NameSpace other(kOtherId, "A");
    // Sorted expectation: the uuid first, then the unsigned bytes, shorter prefix first.
    const std::vector<TypeName> sorted{
        TypeName("zz"),            TypeName(shop, "Ab"),  TypeName(shop, "a"),
        TypeName(shop, "ab"),      TypeName(shop, "\xff"), TypeName(other, ""),
        TypeName(other, "AAAA"),
    };
    // Each pair is compared in both directions and each name with itself, so this also shows that
    // no name is less than itself. "zz" comes first because its global space has the nil uuid.
    for (size_t i = 0; i < sorted.size(); ++i)
        for (size_t j = 0; j < sorted.size(); ++j)
            EXPECT_EQ(sorted[i] < sorted[j], i < j) << i << " vs " << j;
}

TEST(TypeName, HashCombinesNameSpaceAndName) {
    const NameSpace space(UUId::parse("01000000-0000-0000-0200-000000000000"), "Shop");
    const uint64_t h = 3;
    // Computed here and not written as a number, since std::hash may give other values with
    // another standard library.
    const uint64_t s = std::hash<std::string>{}("Order");
    // With h = 3 the shifted terms are 192 and 0, so the result is 3 xor (s + constant + 192),
    // with sums wrapping at 64 bits.
    EXPECT_EQ(TypeName(space, "Order").hash(), h ^ (s + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)));
    // The global space hashes to 0, so the xor and both shifted terms vanish.
    EXPECT_EQ(TypeName("Order").hash(), s + 0x9e3779b97f4a7c15ULL);
}

} // namespace KORVID_UNITY_ID
