// Tests of the optional value: texts, wrap, unwrap and clear, equality, order, hash, copies and cast.
#include "Korvid_TestSupport.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueVector.h"
#include "test_value_vector_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// The component expected in errors raised by the optional itself; checkType reports its caller's
// name instead.
const std::string kOptional = "Korvid.ValueOptional";

// Tests call this anew for the same element type, and the values made from separate calls must
// still count as having the same type.
std::shared_ptr<TypeOptional> optionalOf(const std::shared_ptr<Type>& element) { return TypeOptional::make(element); }

// A non-nil optional<int64> whose held int64 is made on the spot, so two calls with the same
// number give equal optionals that are separate objects.
std::shared_ptr<ValueOptional> optionalInt(int64_t x) {
    return ValueOptional::make(optionalOf(TypeInt64::instance()), i64(x));
}

} // namespace

TEST(ValueOptional, Texts) {
    // descriptionIn(geo) leaves out the prefix of names that belong to geo: geo::Shape becomes
    // Shape, while int64 and any read the same in both texts.
    const NameSpace geo(UUId::parse("9e000000-0000-0000-0000-0000000000aa"), "geo");
    auto anyOptional = optionalOf(TypeAny::instance());
    auto shape = namedValue(TypeCode::Structure, "{x=1}");
    auto shapeOptional = ValueOptional::make(optionalOf(shape->type()), shape);

    // An any that holds nothing is still a held value: it reads Optional(nil), whereas an empty
    // optional reads nil. The two states must stay distinguishable in the texts.
    struct Case {
        std::shared_ptr<Value> value;
        std::string representation;
        std::string description;
        std::string descriptionInGeo;
    } cases[] = {
        {ValueOptional::make(optionalOf(TypeInt64::instance())), "nil", "nil:optional<int64>", "nil:optional<int64>"},
        {optionalInt(5), "Optional(5)", "Optional(5):optional<int64>", "Optional(5):optional<int64>"},
        // A polymorphic element is written with its own type.
        {ValueOptional::make(anyOptional, ValueAny::make(i64(5))), "Optional(Any(5))",
         "Optional(5:int64:any):optional<any>", "Optional(5:int64:any):optional<any>"},
        {ValueOptional::make(anyOptional, ValueAny::make(shape)), "Optional(Any({x=1}))",
         "Optional({x=1}:geo::Shape:any):optional<any>", "Optional({x=1}:Shape:any):optional<any>"},
        {ValueOptional::make(anyOptional, ValueAny::make(nullptr)), "Optional(nil)",
         "Optional(nil:any):optional<any>", "Optional(nil:any):optional<any>"},
        // A fixed element type is not repeated inside.
        {shapeOptional, "Optional({x=1})", "Optional({x=1}):optional<geo::Shape>", "Optional({x=1}):optional<Shape>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.value->representation(), c.representation);
        EXPECT_EQ(c.value->description(), c.description);
        EXPECT_EQ(c.value->descriptionIn(geo), c.descriptionInGeo);
    }
}

TEST(ValueOptional, WrapUnwrapAndClearShareTheHeldValue) {
    auto optional = ValueOptional::make(optionalOf(TypeInt64::instance()));
    EXPECT_TRUE(optional->isNil());
    // Unwrapping an empty optional throws instead of returning null, so callers that may meet nil
    // have to ask isNil first.
    expectError(caught([&] { optional->unwrap(); }), kOptional, "ContainerErrors", 10,
                "Try to unwrap empty optional<int64> [unwrap].");

    auto five = i64(5);
    optional->wrap(five);
    EXPECT_FALSE(optional->isNil());
    // Pointers are compared, not contents: wrap keeps the very object it is given and unwrap hands
    // it back without copying.
    EXPECT_EQ(optional->unwrap().get(), five.get());
    // Wrapping what is already held must not lose it, even though the old and the new value are
    // one object.
    optional->wrap(optional->unwrap());
    EXPECT_EQ(optional->unwrap().get(), five.get());

    optional->clear();
    EXPECT_TRUE(optional->isNil());
}

TEST(ValueOptional, FailedWrapKeepsTheHeldValue) {
    auto optional = optionalInt(5);
    // Kept for a pointer comparison after both failures; an equal number in a new object would not
    // be enough.
    auto held = optional->unwrap();
    // Null is refused, not taken as a request to empty the optional; clear is the way to do that.
    expectError(caught([&] { optional->wrap(nullptr); }), kOptional, "ContainerErrors", 0,
                "Unexpected null value [wrap].");
    expectError(caught([&] { optional->wrap(str("x")); }), kOptional, "TypeErrors", 110,
                "expected int64, got string [wrap].");
    // Both refusals happen before the held value is replaced, so a failed wrap leaves the optional
    // as it was.
    EXPECT_EQ(optional->unwrap().get(), held.get());

    // An any element takes only an any value, not what an any would hold.
    auto anyOptional = ValueOptional::make(optionalOf(TypeAny::instance()));
    // The int64 is not boxed on the caller's behalf. It has to be put into an any first, and until
    // then the optional stays nil.
    expectError(caught([&] { anyOptional->wrap(i64(1)); }), kOptional, "TypeErrors", 110,
                "expected any, got int64 [wrap].");
    EXPECT_TRUE(anyOptional->isNil());
    anyOptional->wrap(ValueAny::make(i64(1)));
    EXPECT_FALSE(anyOptional->isNil());
}

TEST(ValueOptional, EqualityOrderAndHash) {
    auto nilInt = ValueOptional::make(optionalOf(TypeInt64::instance()));
    auto nilString = ValueOptional::make(optionalOf(TypeString::instance()));
    // Only what is held counts for equality; the types still order.
    EXPECT_TRUE(nilInt->equal(nilString));
    // With nothing held on either side, the order falls to the runtime ids of the types. So
    // compare can tell two optionals apart that equal calls the same, and a result other than 1
    // does not imply that equal is false.
    const int byType = nilInt->type()->runtimeId().compare(nilString->type()->runtimeId());
    ASSERT_NE(byType, 1);
    EXPECT_EQ(nilInt->compare(nilString), byType);
    // Swapping the sides must mirror the result: 2 - byType turns 0 into 2 and 2 into 0.
    EXPECT_EQ(nilString->compare(nilInt), 2 - byType);

    auto one = optionalInt(1);
    auto two = optionalInt(2);
    // A separate object with the same number, so that equality is shown to come from the content;
    // the pair of one with itself covers the identical pointer.
    auto otherOne = optionalInt(1);
    // Nil sorts below a held value of the same type, and the pairs are listed in both directions
    // to show that the order is symmetric. Against a bare int64 1 the optional holding 1 is
    // neither equal nor same in order, since the kind is compared.
    struct Case {
        std::shared_ptr<Value> a, b;
        bool equal;
        int order;
    } cases[] = {
        {nilInt, ValueOptional::make(optionalOf(TypeInt64::instance())), true, 1},
        {nilInt, one, false, 0},
        {one, nilInt, false, 2},
        {one, two, false, 0},
        {two, one, false, 2},
        {one, otherOne, true, 1},
        {one, one, true, 1},
        // Other kinds order by code: int64 9 < optional 20 < vector 21.
        {one, i64(1), false, 2},
        {one, ValueVector::make(TypeVector::make(TypeInt64::instance()), false, nullptr), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a->description() + " vs " + c.b->description());
        EXPECT_EQ(c.a->equal(c.b), c.equal);
        EXPECT_EQ(c.a->compare(c.b), c.order);
    }

    // Nil hashes to 0 and a held value passes its own hash through. An optional holding 1 and a
    // bare 1 therefore hash alike though they are not equal, so a hash match alone must not be
    // read as equality.
    EXPECT_EQ(nilInt->hash(), 0u);
    EXPECT_EQ(one->hash(), i64(1)->hash());
    EXPECT_EQ(one->hash(), otherOne->hash());

    expectError(caught([&] { one->equal(nullptr); }), kOptional, "ContainerErrors", 0,
                "Unexpected null value [equal].");
    expectError(caught([&] { one->compare(nullptr); }), kOptional, "ContainerErrors", 0,
                "Unexpected null value [compare].");
}

TEST(ValueOptional, CopyIsDeep) {
    auto vectorType = TypeVector::make(TypeInt64::instance());
    // A vector can be changed in place after the copy, which is what makes a shared element
    // visible.
    auto vector = ValueVector::make(vectorType, false, nullptr);
    vector->append(i64(1));
    auto optional = ValueOptional::make(optionalOf(vectorType), vector);

    auto copied = ValueOptional::cast(Value::copy(optional));
    EXPECT_NE(copied.get(), optional.get());
    EXPECT_EQ(copied->type().get(), optional->type().get());
    // Not just the optional but also the vector inside it is a new object, while the type object
    // above is shared.
    EXPECT_NE(copied->unwrap().get(), vector.get());
    EXPECT_TRUE(copied->equal(optional));
    // The source vector now has two elements; the copied one must still have the single element it
    // had when the copy was made.
    vector->append(i64(2));
    EXPECT_EQ(ValueVector::cast(copied->unwrap())->size(), 1u);

    auto nil = ValueOptional::make(optionalOf(vectorType));
    // With nothing held there is no element to copy, and nil has to come out as nil.
    EXPECT_TRUE(ValueOptional::cast(Value::copy(nil))->isNil());
}

TEST(ValueOptional, CreateCastAndCheckType) {
    auto type = optionalOf(TypeInt64::instance());
    auto a = Value::create(type);
    auto b = Value::create(type);
    // Two creates from one type give separate objects, because wrap on a shared default would fill
    // the other holder's optional too.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->typeCode(), TypeCode::Optional);
    EXPECT_TRUE(ValueOptional::cast(a)->isNil());
    // cast returns the same object under its own class, so changes made through the result reach
    // the original.
    EXPECT_EQ(ValueOptional::cast(a).get(), a.get());

    expectError(caught([&] { ValueOptional::cast(i64(1)); }), kOptional, "TypeErrors", 110,
                "expected optional, got int64 [cast].");

    // A match passes without throwing, although the type comes from another optionalOf call than
    // the value's own.
    a->checkType("Korvid.Caller", "f", *optionalOf(TypeInt64::instance()));
    // The error carries the component and function name given by the caller, so it points at the
    // code that asked for the check.
    expectError(caught([&] { a->checkType("Korvid.Caller", "f", *optionalOf(TypeString::instance())); }),
                "Korvid.Caller", "TypeErrors", 110, "expected optional<string>, got optional<int64> [f].");
    // The element type alone is no match: an optional<int64> is not accepted where an int64 is
    // expected, and nothing is unwrapped for the caller.
    expectError(caught([&] { a->checkType("Korvid.Caller", "f", *TypeInt64::instance()); }), "Korvid.Caller",
                "TypeErrors", 110, "expected int64, got optional<int64> [f].");
}

} // namespace KORVID_UNITY_ID
