// Tests of the variant value: only alternatives accepted, texts, equality, order and hash, copies and cast.
#include "Korvid_TestSupport.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVector.h"
#include "test_value_vector_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

const std::string kVariant = "Korvid.ValueVariant";

std::shared_ptr<TypeVariant> intOrBool() { return TypeVariant::make({TypeInt64::instance(), TypeBool::instance()}); }

} // namespace

TEST(ValueVariant, MakeAndWrapAcceptOnlyAlternatives) {
    auto five = i64(5);
    auto variant = ValueVariant::make(intOrBool(), five);
    EXPECT_EQ(variant->unwrap().get(), five.get());

    expectError(caught([&] { ValueVariant::make(intOrBool(), str("x")); }), kVariant, "TypeErrors", 74,
                "the type string is not a member of variant int64|bool [make].");
    expectError(caught([&] { variant->wrap(str("x")); }), kVariant, "TypeErrors", 74,
                "the type string is not a member of variant int64|bool [wrap].");
    expectError(caught([&] { variant->wrap(nullptr); }), kVariant, "ContainerErrors", 0,
                "Unexpected null value [wrap].");
    EXPECT_EQ(variant->unwrap().get(), five.get());

    auto yes = ValueBool::True();
    variant->wrap(yes);
    EXPECT_EQ(variant->unwrap().get(), yes.get());
}

TEST(ValueVariant, TextsAreTheHeldValues) {
    const NameSpace geo(UUId::parse("9e000000-0000-0000-0000-0000000000aa"), "geo");
    auto shape = namedValue(TypeCode::Structure, "{x=1}");
    auto variant = ValueVariant::make(TypeVariant::make({TypeInt64::instance(), shape->type()}), i64(5));
    EXPECT_EQ(variant->representation(), "5");
    EXPECT_EQ(variant->description(), "5:int64");
    variant->wrap(shape);
    EXPECT_EQ(variant->representation(), "{x=1}");
    EXPECT_EQ(variant->description(), "{x=1}:geo::Shape");
    EXPECT_EQ(variant->descriptionIn(geo), "{x=1}:Shape");
}

TEST(ValueVariant, EqualityOrderAndHashLookAtTheHeldValueOnly) {
    auto stringOrInt = TypeVariant::make({TypeString::instance(), TypeInt64::instance()});
    auto a = ValueVariant::make(intOrBool(), i64(7));
    auto b = ValueVariant::make(stringOrInt, i64(7));
    struct Case {
        std::shared_ptr<Value> a, b;
        bool equal;
        int order;
    } cases[] = {
        // Different variant types, equal held values.
        {a, b, true, 1},
        {a, ValueVariant::make(stringOrInt, i64(8)), false, 0},
        {ValueVariant::make(stringOrInt, str("x")), a, false, 2},
        {a, a, true, 1},
        // The held value is not unwrapped against other kinds: code 26 decides.
        {a, i64(7), false, 2},
        {a, ValueAny::make(i64(7)), false, 2},
        {a, namedValue(TypeCode::Enumeration, ".e"), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a->description() + " vs " + c.b->description());
        EXPECT_EQ(c.a->equal(c.b), c.equal);
        EXPECT_EQ(c.a->compare(c.b), c.order);
    }
    EXPECT_EQ(a->hash(), i64(7)->hash());
    expectError(caught([&] { a->equal(nullptr); }), kVariant, "ContainerErrors", 0, "Unexpected null value [equal].");
    expectError(caught([&] { a->compare(nullptr); }), kVariant, "ContainerErrors", 0,
                "Unexpected null value [compare].");
}

TEST(ValueVariant, CreateCopyCastAndCheckType) {
    // The first alternative in declared order, not in code order.
    auto stringOrInt = TypeVariant::make({TypeString::instance(), TypeInt64::instance()});
    auto created = ValueVariant::cast(Value::create(stringOrInt));
    EXPECT_EQ(created->unwrap().get(), ValueString::Empty().get());
    EXPECT_NE(Value::create(stringOrInt).get(), created.get());

    auto vectorType = TypeVector::make(TypeInt64::instance());
    auto vector = ValueVector::make(vectorType, false, nullptr);
    vector->append(i64(1));
    auto variant = ValueVariant::make(TypeVariant::make({vectorType, TypeBool::instance()}), vector);
    auto copied = ValueVariant::cast(Value::copy(variant));
    EXPECT_NE(copied.get(), variant.get());
    EXPECT_EQ(copied->type().get(), variant->type().get());
    EXPECT_NE(copied->unwrap().get(), vector.get());
    EXPECT_TRUE(copied->equal(variant));
    vector->append(i64(2));
    EXPECT_FALSE(copied->equal(variant));

    EXPECT_EQ(ValueVariant::cast(variant).get(), variant.get());
    expectError(caught([&] { ValueVariant::cast(vector); }), kVariant, "TypeErrors", 110,
                "expected variant, got vector<int64> [cast].");

    created->checkType("Korvid.Caller", "f", *TypeVariant::make({TypeString::instance(), TypeInt64::instance()}));
    expectError(caught([&] { created->checkType("Korvid.Caller", "f", *intOrBool()); }), "Korvid.Caller",
                "TypeErrors", 110, "expected int64|bool, got string|int64 [f].");
}

} // namespace KORVID_UNITY_ID
