/*
 * Checks how a variant is built from a list of types and how it is then printed, identified,
 * searched and cast. A variant keeps the list in declared order, which its texts and runtime id
 * follow, and holds a second list sorted by type code beside it. Lists that make() must refuse are
 * run through caught(), which returns the Error so that its parts can be compared one by one.
 */
#include "Korvid_Error.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "test_type_stand_in.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::kGeo;
using KorvidTest::i64;
using KorvidTest::str;
using KorvidTest::caught;

namespace {

// `count` distinct alternatives: vec<float, n> for n = 0 .. count-1.
std::vector<std::shared_ptr<Type>> distinctTypes(size_t count) {
    // The dimension alone tells these types apart, while their type code is the same. A lookup
    // among them has to compare ids, and the position of each type equals its dimension.
    std::vector<std::shared_ptr<Type>> types;
    for (size_t n = 0; n < count; ++n)
        types.push_back(TypeVec::make(TypeFloat::instance(), n));
    return types;
}

} // namespace

// A variant has three texts: a representation joined with bars, a description that spells out
// variant<...>, and a representation relative to a namespace.
TEST(TypeVariant, TextsAndIds) {
    const auto point = Testing::standIn(TypeCode::Structure, kGeo, "Point");
    const auto inner = TypeVariant::make({i64(), str()});
    struct Case {
        std::shared_ptr<TypeVariant> variant;
        std::string representation;
        std::string description;
        std::string inGeo;
    };
    // A variant inside a variant is not flattened. The representation int64|string|bool hides
    // this, but the description variant<int64|string, bool> shows two members. Relative to geo the
    // prefix is dropped at each depth, so vector<geo::Point> becomes vector<Point>.
    const std::vector<Case> cases{
        {TypeVariant::make({i64()}), "int64", "variant<int64>", "int64"},
        {inner, "int64|string", "variant<int64, string>", "int64|string"},
        {TypeVariant::make({str(), i64()}), "string|int64", "variant<string, int64>", "string|int64"},
        {TypeVariant::make({inner, TypeBool::instance()}), "int64|string|bool", "variant<int64|string, bool>",
         "int64|string|bool"},
        {TypeVariant::make({point, TypeVector::make(point)}), "geo::Point|vector<geo::Point>",
         "variant<geo::Point, vector<geo::Point>>", "Point|vector<Point>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.variant->typeCode(), TypeCode::Variant);
        EXPECT_EQ(c.variant->representation(), c.representation);
        EXPECT_EQ(c.variant->description(), c.description);
        EXPECT_EQ(c.variant->representationIn(kGeo), c.inGeo);
        // Recomputes the id from the declared list, so the helper and the variant must agree on
        // the order of the members.
        EXPECT_EQ(c.variant->runtimeId(), TypeHelper::variantRuntimeId(c.variant->types())) << c.representation;
    }
    // Declared order makes the id.
    EXPECT_NE(TypeVariant::make({TypeInt32::instance(), str()})->runtimeId(),
              TypeVariant::make({str(), TypeInt32::instance()})->runtimeId());
}

// A and B have the same type code, so the sort must leave them in the order in which they were
// declared.
TEST(TypeVariant, SortedByCodeOnly) {
    const NameSpace app(UUId::create(), "app");
    const auto a = Testing::standIn(TypeCode::Structure, app, "A");
    const auto b = Testing::standIn(TypeCode::Structure, app, "B");
    const auto variant = TypeVariant::make({str(), a, i64(), b});
    // Declared as string, A, int64, B, the list sorts to int64, string, A, B. The two structures
    // move back but do not change places.
    const std::vector<std::shared_ptr<Type>> expected{i64(), str(), a, b};
    ASSERT_EQ(variant->sortedTypes().size(), expected.size());
    // Compares addresses, so the sorted list must refer to the very objects that were passed in
    // and not to copies.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(variant->sortedTypes()[i].get(), expected[i].get()) << i;
    // The declared list is untouched.
    EXPECT_EQ(variant->types()[0].get(), str().get());
    EXPECT_EQ(variant->types()[1].get(), a.get());
}

TEST(TypeVariant, QueryIndexAndContains) {
    // The third member is built separately from the vectors used in the later lookups, so those
    // cannot succeed by comparing addresses.
    const auto variant = TypeVariant::make({i64(), str(), TypeVector::make(i64())});
    EXPECT_EQ(variant->queryIndex(i64()), std::optional<uint8_t>(0));
    EXPECT_EQ(variant->queryIndex(variant->types()[2]), std::optional<uint8_t>(2));
    // A separately built equal type is found by code and id.
    EXPECT_EQ(variant->queryIndex(TypeVector::make(i64())), std::optional<uint8_t>(2));
    EXPECT_TRUE(variant->contains(TypeVector::make(i64())));
    EXPECT_FALSE(variant->queryIndex(TypeBool::instance()).has_value());
    EXPECT_FALSE(variant->contains(TypeVector::make(str())));

    // The largest variant allowed: 256 members have the indices 0 to 255, which is exactly the
    // range of uint8_t. The last member shows that the index does not wrap.
    const auto wide = TypeVariant::make(distinctTypes(256));
    EXPECT_EQ(wide->queryIndex(TypeVec::make(TypeFloat::instance(), 255)), std::optional<uint8_t>(255));
}

TEST(TypeVariant, MakeRefusals) {
    const NameSpace app(UUId::create(), "app");
    const auto user = Testing::standIn(TypeCode::Concept, app, "User");
    const auto team = Testing::standIn(TypeCode::Club, app, "Team");
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<Type>> types;
        int64_t code;
        std::string message;
    };
    // One more than the limit of 256. The members are all distinct and acceptable, so the count is
    // the sole reason for refusal.
    auto tooMany = distinctTypes(257);
    auto tooManyWithConcept = distinctTypes(257);
    // Puts a forbidden type first in an oversized list. The answer is still 71, so the count is
    // checked before any member.
    tooManyWithConcept[0] = user;
    // Members are checked from left to right. In {int64, int64, User} the repeat comes first and
    // gives 72; in {int64, User, User} the first User already gives 1, before its repeat is
    // reached.
    const std::vector<Case> cases{
        {"empty", {}, 70, "a variant expect at least on type."},
        {"257", tooMany, 71, "variant types are limited to 256, got 257 ."},
        {"count before members", tooManyWithConcept, 71, "variant types are limited to 256, got 257 ."},
        {"repeat before concept", {i64(), i64(), user}, 72, "the type int64 is already used [make]."},
        {"first concept", {i64(), user, user}, 1, "expected key<app::User>, got app::User [make]."},
        {"any_concept", {TypeAnyConcept::instance()}, 1, "expected key<any_concept>, got any_concept [make]."},
        {"club", {str(), team}, 1, "expected key<app::Team>, got app::Team [make]."},
        {"equal objects by id", {TypeVector::make(i64()), TypeVector::make(i64())}, 72,
         "the type vector<int64> is already used [make]."},
    };
    for (const auto& c : cases) {
        const Error error = caught([&] { TypeVariant::make(c.types); });
        EXPECT_EQ(error.component(), "Korvid.TypeVariant") << c.what;
        EXPECT_EQ(error.domain(), "TypeErrors") << c.what;
        EXPECT_EQ(error.code(), c.code) << c.what;
        EXPECT_EQ(error.message(), c.message) << c.what;
    }
    // The other side of the limit: exactly 256 members are accepted.
    EXPECT_EQ(TypeVariant::make(distinctTypes(256))->types().size(), 256u);
}

// A successful cast returns the same object, and a single member is enough for a variant. Another
// kind of type is refused with code 110 and a message that names the type it got.
TEST(TypeVariant, Cast) {
    const std::shared_ptr<Type> variant = TypeVariant::make({i64()});
    EXPECT_EQ(TypeVariant::cast(variant).get(), variant.get());
    const Error error = caught([] { TypeVariant::cast(TypeVector::make(i64())); });
    EXPECT_EQ(error.component(), "Korvid.TypeVariant");
    EXPECT_EQ(error.code(), 110);
    EXPECT_EQ(error.message(), "expected variant, got vector<int64> [cast].");
}

} // namespace KORVID_UNITY_ID
