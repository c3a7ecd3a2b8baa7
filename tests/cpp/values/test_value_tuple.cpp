// Tests of the tuple value: member defaults, texts, index errors, set and replace, order, copies and cast.
#include "Korvid_TestSupport.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueVector.h"
#include "test_value_vector_support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// The class name expected in errors raised by the tuple itself; checkType reports its caller's
// name instead.
const std::string kTuple = "Korvid.ValueTuple";

std::shared_ptr<TypeVector> vectorOfInt() { return TypeVector::make(TypeInt64::instance()); }

// Vectors can be altered after they are stored in a tuple, so the tests use them to tell a shared
// member from a copied one: append through the old pointer, then look at the tuple. The return
// type is the concrete class because append is called on the result.
std::shared_ptr<ValueVector> vectorWith(std::initializer_list<int64_t> xs) {
    auto vector = ValueVector::make(vectorOfInt(), false, nullptr);
    for (int64_t x : xs)
        vector->append(i64(x));
    return vector;
}

} // namespace

// Value::create fills each member from its own type: int8 gives 0 and string gives the empty text.
TEST(ValueTuple, CreateGivesMemberDefaults) {
    auto type = TypeTuple::make({TypeInt8::instance(), TypeString::instance()});
    auto a = ValueTuple::cast(Value::create(type));
    EXPECT_EQ(a->size(), 2u);
    // Pointers are compared, since default members are the shared constants and not new objects of
    // equal value.
    EXPECT_EQ(a->at(0).get(), ValueInt8::Zero().get());
    EXPECT_EQ(a->at(1).get(), ValueString::Empty().get());
    EXPECT_EQ(a->description(), "(0, ''):tuple<int8, string>");
    // Sharing stops at the members: each create call gives a new tuple, so setting a member in one
    // can't show up in another.
    EXPECT_NE(Value::create(type).get(), a.get());
}

// The representation leaves out the tuple's type, the description appends it, and descriptionIn
// drops the prefix of names that lie in the given namespace, so geo::Shape reads Shape.
TEST(ValueTuple, Texts) {
    const NameSpace geo(UUId::parse("9e000000-0000-0000-0000-0000000000aa"), "geo");
    // Used twice in the last case, once inside an any and once under its declared type, so one
    // text shows both forms: {x=1}:geo::Shape:any next to a bare {x=1}.
    auto shape = namedValue(TypeCode::Structure, "{x=1}");
    struct Case {
        std::shared_ptr<Value> value;
        std::string representation, description, descriptionInGeo;
    } cases[] = {
        {ValueTuple::make({}), "()", "():tuple<>", "():tuple<>"},
        {ValueTuple::make({i64(1), str("a")}), "(1, 'a')", "(1, 'a'):tuple<int64, string>",
         "(1, 'a'):tuple<int64, string>"},
        // Only members declared polymorphic carry their own type.
        {ValueTuple::make(TypeTuple::make({TypeAny::instance(), TypeInt64::instance()}),
                          {ValueAny::make(i64(1)), i64(2)}),
         "(Any(1), 2)", "(1:int64:any, 2):tuple<any, int64>", "(1:int64:any, 2):tuple<any, int64>"},
        {ValueTuple::make(TypeTuple::make({TypeAny::instance(), shape->type()}), {ValueAny::make(shape), shape}),
         "(Any({x=1}), {x=1})", "({x=1}:geo::Shape:any, {x=1}):tuple<any, geo::Shape>",
         "({x=1}:Shape:any, {x=1}):tuple<any, Shape>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.value->representation(), c.representation);
        EXPECT_EQ(c.value->description(), c.description);
        EXPECT_EQ(c.value->descriptionIn(geo), c.descriptionInGeo);
    }
}

// An index is valid from 0 up to size - 1, so an empty tuple refuses even 0.
TEST(ValueTuple, IndexErrors) {
    auto pair = ValueTuple::make({i64(1), i64(2)});
    auto empty = ValueTuple::make({});
    struct Case {
        std::shared_ptr<ValueTuple> tuple;
        std::string function;
        // Unsigned and 64 bits wide, so UINT64_MAX must be reported as that large number and not
        // as -1.
        uint64_t index;
    } cases[] = {
        {pair, "at", 2}, {pair, "set", 2}, {pair, "replace", 7}, {empty, "at", 0}, {empty, "set", 0},
        {pair, "at", UINT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function + " " + std::to_string(c.index));
        const Error e = caught([&] {
            if (c.function == "at")
                c.tuple->at(c.index);
            else if (c.function == "set")
                c.tuple->set(c.index, i64(0));
            else
                c.tuple->replace(c.index, i64(0));
        });
        // The bracketed part of the message names the method that was called, so at, set and
        // replace can be told apart although they share domain and code.
        expectError(e, kTuple, "ContainerErrors", -2,
                    "Index " + std::to_string(c.index) + " is out of range [" + c.function + "].");
    }
    EXPECT_TRUE(pair->isAValidIndex(1));
    EXPECT_FALSE(pair->isAValidIndex(2));
    EXPECT_TRUE(empty->empty());
    // checkIndex takes the method name from its caller and puts it into the message, as get does
    // here.
    expectError(caught([&] { pair->checkIndex("get", 9); }), kTuple, "ContainerErrors", -2,
                "Index 9 is out of range [get].");
}

// set changes the tuple in place and replace returns a new one. Both check the value against the
// member's declared type, so a tuple can't change its type through them.
TEST(ValueTuple, SetAndReplace) {
    auto first = i64(1);
    auto members = vectorWith({1});
    auto tuple = ValueTuple::make({first, members});

    // Refused values leave the tuple as it was.
    expectError(caught([&] { tuple->set(0, str("x")); }), kTuple, "TypeErrors", 110,
                "expected int64, got string [set].");
    expectError(caught([&] { tuple->replace(1, i64(3)); }), kTuple, "TypeErrors", 110,
                "expected vector<int64>, got int64 [replace].");
    expectError(caught([&] { tuple->set(0, nullptr); }), kTuple, "ContainerErrors", 0,
                "Unexpected null value [set].");
    // The same pointer as before the refused calls, so member 0 wasn't even swapped for an equal
    // object.
    EXPECT_EQ(tuple->at(0).get(), first.get());

    // set stores the given object: later changes through it are seen.
    auto other = vectorWith({});
    // The tuple and the test now share one vector: it's empty when stored, and the 9 appended
    // afterwards appears in the tuple.
    tuple->set(1, other);
    other->append(i64(9));
    EXPECT_EQ(tuple->representation(), "(1, [9])");

    // replace leaves this tuple alone, stores the given object and copies
    // the other members.
    auto seven = i64(7);
    auto replaced = tuple->replace(0, seven);
    EXPECT_EQ(tuple->at(0).get(), first.get());
    EXPECT_EQ(replaced->at(0).get(), seven.get());
    // The untouched member is a copy. After the next append the original holds [9, 10], while the
    // new tuple still shows [9].
    EXPECT_NE(replaced->at(1).get(), other.get());
    other->append(i64(10));
    EXPECT_EQ(replaced->representation(), "(7, [9])");
    EXPECT_EQ(replaced->type().get(), tuple->type().get());
}

// compare returns 0 for less, 1 for equal and 2 for greater. Members are compared from the first
// on, so (1, 2) comes after (0, 9) although 2 is less than 9.
TEST(ValueTuple, EqualityOrderAndHash) {
    auto intInt = TypeTuple::make({TypeInt64::instance(), TypeInt64::instance()});
    auto intString = TypeTuple::make({TypeInt64::instance(), TypeString::instance()});
    auto a = ValueTuple::make(intInt, {i64(1), i64(2)});
    auto s = ValueTuple::make(intString, {i64(0), str("")});
    // Which of the two types comes first depends on their runtime ids, so the expected order is
    // computed here instead of written down. The reversed pair expects 2 - byType, which swaps 0
    // and 2.
    const int byType = intInt->runtimeId().compare(intString->runtimeId());
    // A result of 1 would mean that both types have the same id, and the cases built on byType
    // would then prove nothing.
    ASSERT_NE(byType, 1);

    auto optional = ValueOptional::make(TypeOptional::make(TypeInt64::instance()));
    struct Case {
        std::shared_ptr<Value> a, b;
        bool equal;
        int order;
    } cases[] = {
        {a, ValueTuple::make(intInt, {i64(1), i64(2)}), true, 1},
        {a, ValueTuple::make(intInt, {i64(1), i64(3)}), false, 0},
        {a, ValueTuple::make(intInt, {i64(0), i64(9)}), false, 2},
        // Different tuple types order by runtime id, whatever the members.
        {a, s, false, byType},
        {s, a, false, 2 - byType},
        {ValueTuple::make({}), ValueTuple::make({}), true, 1},
        // Code 19 sits between the scalars and the optionals.
        {a, i64(1), false, 2},
        {a, optional, false, 0},
        {a, vectorWith({}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a->description() + " vs " + c.b->description());
        EXPECT_EQ(c.a->equal(c.b), c.equal);
        EXPECT_EQ(c.a->compare(c.b), c.order);
    }
    EXPECT_TRUE(a->equal(a));
    EXPECT_EQ(a->compare(a), 1);

    EXPECT_EQ(ValueTuple::make({})->hash(), 0u);
    // The hash is folded over the members from left to right, starting at 0. The order of the
    // combine calls matters, and an empty tuple keeps the starting 0.
    EXPECT_EQ(a->hash(), ValueHash::combine(ValueHash::combine(0, i64(1)->hash()), i64(2)->hash()));
    // From a start of 0, one combine step comes to the member's hash plus the golden constant, so
    // a tuple of one member doesn't hash like the bare member.
    EXPECT_EQ(ValueTuple::make({i64(5)})->hash(), i64(5)->hash() + ValueHash::golden);

    // Null is an error in both methods and doesn't count as merely unequal or smaller.
    expectError(caught([&] { a->equal(nullptr); }), kTuple, "ContainerErrors", 0, "Unexpected null value [equal].");
    expectError(caught([&] { a->compare(nullptr); }), kTuple, "ContainerErrors", 0,
                "Unexpected null value [compare].");
}

// The copy goes down into members that can change and shares those that can't: the vector is a new
// object, the string is the same one.
TEST(ValueTuple, CopyIsDeep) {
    auto inner = vectorWith({1, 2});
    auto text = str("t");
    auto tuple = ValueTuple::make({inner, text});
    auto copied = ValueTuple::cast(Value::copy(tuple));
    EXPECT_NE(copied.get(), tuple.get());
    EXPECT_EQ(copied->type().get(), tuple->type().get());
    EXPECT_TRUE(copied->equal(tuple));
    EXPECT_NE(copied->at(0).get(), inner.get());
    EXPECT_EQ(copied->at(1).get(), text.get());
    // Appending to the original vector makes it [1, 2, 3], and the copy must still read [1, 2].
    inner->append(i64(3));
    EXPECT_EQ(copied->representation(), "([1, 2], 't')");
}

// When no type is given, make derives the tuple type from the members' own types, and it matches
// the type built by hand from int64 and string.
TEST(ValueTuple, MakeFromValuesCastAndCheckType) {
    auto tuple = ValueTuple::make({i64(1), str("a")});
    EXPECT_EQ(tuple->type()->runtimeId(),
              TypeTuple::make({TypeInt64::instance(), TypeString::instance()})->runtimeId());
    // A successful cast gives back the same object under its concrete class; nothing is copied.
    EXPECT_EQ(ValueTuple::cast(tuple).get(), tuple.get());
    expectError(caught([&] { ValueTuple::cast(i64(1)); }), kTuple, "TypeErrors", 110,
                "expected tuple, got int64 [cast].");
    // A matching type passes silently, and an exception here would fail the test.
    tuple->checkType("Korvid.Caller", "f", *TypeTuple::make({TypeInt64::instance(), TypeString::instance()}));
    // The member count is part of the type: tuple<int64> doesn't accept a longer tuple that merely
    // starts with an int64. The error carries the class and method names passed in, so it points
    // at the caller.
    expectError(caught([&] { tuple->checkType("Korvid.Caller", "f", *TypeTuple::make({TypeInt64::instance()})); }),
                "Korvid.Caller", "TypeErrors", 110, "expected tuple<int64>, got tuple<int64, string> [f].");
}

} // namespace KORVID_UNITY_ID
