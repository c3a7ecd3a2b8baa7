// Tests of the any value: texts, wrap and unwrap, equality, order, hash, copies, create and cast.
#include "Korvid_TestSupport.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueVector.h"
#include "test_value_vector_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {
// The class name that expectError looks for in errors raised by the any itself. The checkType test
// passes its own caller name instead, because checkType reports on behalf of whoever calls it.
const std::string kAny = "Korvid.ValueAny";
}

// The two texts grow from opposite sides: representation puts Any( ) around the held text, while
// description appends :any to the held description. An any inside an any therefore reads
// Any(Any(1)) in one and 1:int64:any:any in the other.
TEST(ValueAny, Texts) {
    // The enumeration row is the one this name space changes: geo::Shape shortens to Shape inside
    // geo. The other rows read the same in both descriptions.
    const NameSpace geo(UUId::parse("9e000000-0000-0000-0000-0000000000aa"), "geo");
    struct Case {
        std::shared_ptr<Value> value;
        std::string representation, description, descriptionInGeo;
    } cases[] = {
        {ValueAny::make(nullptr), "nil", "nil:any", "nil:any"},
        {ValueAny::make(i64(5)), "Any(5)", "5:int64:any", "5:int64:any"},
        {ValueAny::make(str("a")), "Any('a')", "'a':string:any", "'a':string:any"},
        {ValueAny::make(namedValue(TypeCode::Enumeration, ".red")), "Any(.red)", ".red:geo::Shape:any",
         ".red:Shape:any"},
        {ValueAny::make(ValueAny::make(i64(1))), "Any(Any(1))", "1:int64:any:any", "1:int64:any:any"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.value->representation(), c.representation);
        EXPECT_EQ(c.value->description(), c.description);
        EXPECT_EQ(c.value->descriptionIn(geo), c.descriptionInGeo);
    }
}

TEST(ValueAny, WrapUnwrapAndClear) {
    auto any = ValueAny::make(nullptr);
    EXPECT_TRUE(any->isNil());
    // An empty any raises an error on unwrap instead of handing back a null pointer, so callers
    // have to ask isNil first.
    expectError(caught([&] { any->unwrap(); }), kAny, "ContainerErrors", 10, "Try to unwrap empty any [unwrap].");
    // Null is accepted by make, where it means an empty any, but refused by wrap. Emptying an
    // existing any goes through clear. The check that follows shows that neither failed call put
    // something into it.
    expectError(caught([&] { any->wrap(nullptr); }), kAny, "ContainerErrors", 0, "Unexpected null value [wrap].");
    EXPECT_TRUE(any->isNil());

    auto five = i64(5);
    any->wrap(five);
    // Comparing raw pointers shows that wrap keeps the very object it is given and makes no copy,
    // so a change to a mutable held value is visible through the any.
    EXPECT_EQ(any->unwrap().get(), five.get());
    // Any value at all is taken.
    auto text = str("x");
    any->wrap(text);
    EXPECT_EQ(any->unwrap().get(), text.get());
    any->clear();
    EXPECT_TRUE(any->isNil());
}

// compare answers 0 for before, 1 for equal and 2 for after. Nil sorts before a filled any, and
// two filled anys are ordered by what they hold.
TEST(ValueAny, EqualityOrderAndHash) {
    auto nil = ValueAny::make(nullptr);
    struct Case {
        std::shared_ptr<Value> a, b;
        bool equal;
        int order;
    } cases[] = {
        {nil, ValueAny::make(nullptr), true, 1},
        {nil, ValueAny::make(i64(0)), false, 0},
        {ValueAny::make(i64(0)), nil, false, 2},
        {ValueAny::make(i64(1)), ValueAny::make(i64(1)), true, 1},
        {ValueAny::make(i64(1)), ValueAny::make(i64(2)), false, 0},
        // Held values of different kinds order by their types' codes:
        // uint8 (2) before int8 (6) before int64 (9) before string (15).
        {ValueAny::make(ValueInt8::make(5)), ValueAny::make(ValueUInt8::make(200)), false, 2},
        {ValueAny::make(i64(100)), ValueAny::make(str("a")), false, 0},
        // NaN orders below minus infinity, also inside an any.
        {ValueAny::make(ValueDouble::NaN()), ValueAny::make(ValueDouble::NegInf()), false, 0},
        {ValueAny::make(ValueDouble::NaN()), ValueAny::make(ValueDouble::make(std::nan("7"))), true, 1},
        // Another kind orders by the any type's code 25.
        {nil, i64(1), false, 2},
        {ValueAny::make(i64(1)), i64(1), false, 2},
        {nil, namedValue(TypeCode::Variant, "v"), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a->description() + " vs " + c.b->description());
        EXPECT_EQ(c.a->equal(c.b), c.equal);
        EXPECT_EQ(c.a->compare(c.b), c.order);
    }
    EXPECT_TRUE(nil->equal(nil));
    EXPECT_EQ(nil->compare(nil), 1);

    // The hash is the held value's own hash, and 0 for nil. An any holding a string thus hashes
    // like the bare string, although an any does not equal a bare value, so equal hashes alone
    // prove nothing.
    EXPECT_EQ(nil->hash(), 0u);
    EXPECT_EQ(ValueAny::make(str("abc"))->hash(), str("abc")->hash());

    expectError(caught([&] { nil->equal(nullptr); }), kAny, "ContainerErrors", 0, "Unexpected null value [equal].");
    expectError(caught([&] { nil->compare(nullptr); }), kAny, "ContainerErrors", 0,
                "Unexpected null value [compare].");
}

TEST(ValueAny, CopyIsDeep) {
    auto vector = ValueVector::make(TypeVector::make(TypeInt64::instance()), false, nullptr);
    vector->append(i64(3));
    auto any = ValueAny::make(vector);
    // The copy must be a new any around a new vector, yet still equal to the original.
    auto copied = ValueAny::cast(Value::copy(any));
    EXPECT_NE(copied.get(), any.get());
    EXPECT_NE(copied->unwrap().get(), vector.get());
    EXPECT_TRUE(copied->equal(any));
    // Emptying the original vector is the real proof of depth: had the copy shared it, the size
    // read next would be 0 instead of 1.
    vector->clear();
    EXPECT_EQ(ValueVector::cast(copied->unwrap())->size(), 1u);

    // Immutable held values are shared by the copy.
    auto text = str("t");
    EXPECT_EQ(ValueAny::cast(Value::copy(ValueAny::make(text)))->unwrap().get(), text.get());
    EXPECT_TRUE(ValueAny::cast(Value::copy(ValueAny::make(nullptr)))->isNil());
}

TEST(ValueAny, CreateCastAndCheckType) {
    auto a = Value::create(TypeAny::instance());
    auto b = Value::create(TypeAny::instance());
    // An any can be changed by wrap and clear, so create has to return a fresh object each time; a
    // shared one would leak one holder's value to another.
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(ValueAny::cast(a)->isNil());
    EXPECT_EQ(a->type().get(), TypeAny::instance().get());
    EXPECT_EQ(ValueAny::cast(a).get(), a.get());

    expectError(caught([&] { ValueAny::cast(i64(1)); }), kAny, "TypeErrors", 110, "expected any, got int64 [cast].");

    // A matching type passes silently. On a mismatch, the two names given here come back as the
    // error's source and its bracketed suffix.
    a->checkType("Korvid.Caller", "f", *TypeAny::instance());
    expectError(caught([&] { a->checkType("Korvid.Caller", "f", *TypeInt64::instance()); }), "Korvid.Caller",
                "TypeErrors", 110, "expected int64, got any [f].");
}

} // namespace KORVID_UNITY_ID
