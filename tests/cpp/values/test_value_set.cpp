// Tests of the set value: element order, adds, errors, merges, inclusion, equality, texts and copies.
#include "Korvid_TestSupport.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueVector.h"
#include "test_value_vector_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// The component expected in errors raised by the set itself. Errors from checkType carry the
// caller's component instead.
const std::string kSet = "Korvid.ValueSet";

std::shared_ptr<TypeSet> setOf(const std::shared_ptr<Type>& element) { return TypeSet::make(element); }

// Builds a set<int64> through add, so the numbers may come in any order and with duplicates:
// ints({2, 1}) and ints({1, 2}) hold the same elements.
std::shared_ptr<ValueSet> ints(std::initializer_list<int64_t> xs) {
    auto set = ValueSet::make(setOf(TypeInt64::instance()));
    for (int64_t x : xs)
        set->add(i64(x));
    return set;
}

// Builds a vector<int64> in the order given. Unlike the set it does not sort, which lets the tests
// feed unsorted input to extend and use vectors as mutable elements.
std::shared_ptr<ValueVector> intVector(std::initializer_list<int64_t> xs) {
    auto vector = ValueVector::make(TypeVector::make(TypeInt64::instance()), false, nullptr);
    for (int64_t x : xs)
        vector->append(i64(x));
    return vector;
}

// The element objects of a set, ascending.
std::vector<Value*> objects(const ValueSet& set) {
    // Raw addresses let a test ask whether two sets hold the very same objects and not merely
    // equal ones. The pointers own nothing, so some set or shared pointer must keep the elements
    // alive while they are in use.
    std::vector<Value*> result;
    for (const auto& element : set.elements())
        result.push_back(element.get());
    return result;
}

} // namespace

TEST(ValueSet, KeepsElementsInCompareOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto doubles = ValueSet::make(setOf(TypeDouble::instance()));
    // Eight numbers go in and six elements remain. 0.0 is added before -0.0, so the text below
    // shows "0.0"; in the opposite order the held zero would be the negative one.
    for (double x : {2.0, 0.0, inf, -nan, -0.0, -inf, nan, 1.0})
        doubles->add(ValueDouble::make(x));
    // NaN sorts below minus infinity; both NaNs and both zeros are one element
    // each, the first added staying.
    EXPECT_EQ(doubles->representation(), "{nan, -inf, 0.0, 1.0, 2.0, inf}");
    EXPECT_EQ(doubles->size(), 6u);
    // Lookup uses the same order as insertion, so -0.0 finds the stored 0.0.
    EXPECT_TRUE(doubles->contains(ValueDouble::make(-0.0)));
    EXPECT_EQ(doubles->index(ValueDouble::make(nan)), 0u);
    EXPECT_EQ(doubles->index(ValueDouble::make(1.0)), 3u);
    // An absent element gives nullopt, neither an error nor the place where it would be inserted,
    // which for 0.5 would be 3.
    EXPECT_EQ(doubles->index(ValueDouble::make(0.5)), std::nullopt);
    EXPECT_EQ(doubles->at(1)->representation(), "-inf");
    EXPECT_EQ(doubles->min()->representation(), "nan");
    EXPECT_EQ(doubles->max()->representation(), "inf");

    auto set = ints({5, -3, 9});
    // pop takes the smallest element and popMax the largest. From {-3, 5, 9} they return -3 and 9
    // and leave {5}.
    EXPECT_EQ(set->pop()->representation(), "-3");
    EXPECT_EQ(set->popMax()->representation(), "9");
    EXPECT_EQ(set->representation(), "{5}");
    // 7 is not in the set and discard ignores that. remove is the strict variant and raises for an
    // absent element.
    set->discard(i64(7));
    set->discard(i64(5));
    EXPECT_TRUE(set->empty());
    // On an empty set index still answers nullopt, whereas at, min, max and the pops raise there.
    EXPECT_EQ(set->index(i64(5)), std::nullopt);

    set = ints({3, 1, 2});
    set->remove(i64(2));
    EXPECT_EQ(set->representation(), "{1, 3}");
    // extend takes a vector in any order and puts its items in their sorted places. The 1 is
    // already held and is skipped, so {1, 3} with [4, 1, 0] becomes {0, 1, 3, 4}.
    set->extend(intVector({4, 1, 0}));
    EXPECT_EQ(set->representation(), "{0, 1, 3, 4}");
    set->clear();
    EXPECT_EQ(set->size(), 0u);
}

TEST(ValueSet, AddStoresCopiesAndKeepsHeldElements) {
    auto first = i64(5);
    auto set = ints({});
    set->add(first);
    // A second, equal object changes nothing: the size stays 1 and the address check below shows
    // that the first object is still the one held.
    set->add(i64(5));
    EXPECT_EQ(set->size(), 1u);
    EXPECT_EQ(set->min().get(), first.get()); // an immutable value is its own copy

    // A mutable element enters as a deep copy: later changes of the given
    // object do not reach the set.
    auto vectors = ValueSet::make(setOf(TypeVector::make(TypeInt64::instance())));
    auto given = intVector({1});
    vectors->add(given);
    // Had the set kept this very object, its element would now read [1, 2], altered without the
    // set placing it anew in its order.
    given->append(i64(2));
    EXPECT_EQ(vectors->representation(), "{[1]}");
    EXPECT_NE(vectors->min().get(), given.get());
    // A separately built vector is found because lookup goes by value, not by address.
    EXPECT_TRUE(vectors->contains(intVector({1})));

    // Keeps the stored copy alive and remembers its address, so the next lines can tell whether
    // adding an equal vector replaced it.
    auto held = vectors->min();
    vectors->add(intVector({1}));
    EXPECT_EQ(vectors->min().get(), held.get());
    // pop hands out the stored object.
    EXPECT_EQ(vectors->pop().get(), held.get());
}

TEST(ValueSet, Errors) {
    auto empty = ints({});
    auto set = ints({1, 2, 3});
    // Its element is the number 1, which the int64 set also holds, so the type errors below come
    // from the element type and not from the contents.
    auto other = ValueSet::make(setOf(TypeInt32::instance()));
    other->add(ValueInt32::make(1));
    // extend passes its items on to add, which is why the expected message for this vector ends in
    // [add] while a null vector is reported under [extend].
    auto strings = ValueVector::make(TypeVector::make(TypeString::instance()), false, nullptr);
    strings->append(str("a"));
    struct Case {
        std::string name;
        std::function<void()> call;
        std::string domain;
        // The codes expected here are 0 for a null argument, 110 for a wrong type, -1 for a
        // missing key and -2 for an empty container or an index out of range.
        int64_t code;
        std::string message;
    } cases[] = {
        {"add null", [&] { set->add(nullptr); }, "ContainerErrors", 0, "Unexpected null value [add]."},
        {"add string", [&] { set->add(str("x")); }, "TypeErrors", 110, "expected int64, got string [add]."},
        {"contains null", [&] { set->contains(nullptr); }, "ContainerErrors", 0, "Unexpected null value [contains]."},
        {"contains int32", [&] { set->contains(ValueInt32::make(1)); }, "TypeErrors", 110,
         "expected int64, got int32 [contains]."},
        {"remove null", [&] { set->remove(nullptr); }, "ContainerErrors", 0, "Unexpected null value [remove]."},
        {"remove string", [&] { set->remove(str("x")); }, "TypeErrors", 110, "expected int64, got string [remove]."},
        {"remove absent", [&] { set->remove(i64(9)); }, "ContainerErrors", -1, "Key 9 not found [remove]."},
        {"discard null", [&] { set->discard(nullptr); }, "ContainerErrors", 0, "Unexpected null value [discard]."},
        {"discard string", [&] { set->discard(str("x")); }, "TypeErrors", 110,
         "expected int64, got string [discard]."},
        {"extend null", [&] { set->extend(nullptr); }, "ContainerErrors", 0, "Unexpected null value [extend]."},
        {"extend strings", [&] { set->extend(strings); }, "TypeErrors", 110, "expected int64, got string [add]."},
        // An empty set reports emptiness before the index.
        {"at empty", [&] { empty->at(0); }, "ContainerErrors", -2, "container is empty [at]."},
        {"at size", [&] { set->at(3); }, "ContainerErrors", -2, "Index 3 is out of range [at]."},
        {"min empty", [&] { empty->min(); }, "ContainerErrors", -2, "container is empty [min]."},
        {"max empty", [&] { empty->max(); }, "ContainerErrors", -2, "container is empty [max]."},
        {"pop empty", [&] { empty->pop(); }, "ContainerErrors", -2, "container is empty [pop]."},
        {"popMax empty", [&] { empty->popMax(); }, "ContainerErrors", -2, "container is empty [popMax]."},
        {"checkNotEmpty", [&] { empty->checkNotEmpty("h"); }, "ContainerErrors", -2, "container is empty [h]."},
        {"checkIndex", [&] { ValueSet::checkIndex("f", 4, 4); }, "ContainerErrors", -2,
         "Index 4 is out of range [f]."},
        {"cast", [&] { ValueSet::cast(i64(1)); }, "TypeErrors", 110, "expected set, got int64 [cast]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(caught(c.call), kSet, c.domain, c.code, c.message);
    }
    // The failed calls above must leave the contents as they were, including the rejected add and
    // extend.
    EXPECT_EQ(set->representation(), "{1, 2, 3}");
    // Arguments are the index and then the size. Indices start at 0, so 3 is the last valid one
    // for size 4 and 4 is already outside.
    EXPECT_TRUE(ValueSet::isAValidIndex(3, 4));
    EXPECT_FALSE(ValueSet::isAValidIndex(4, 4));

    // Every two-set operation checks its operand before doing anything.
    using Operation = std::function<void(const std::shared_ptr<ValueSet>&)>;
    // The string serves as trace label and as the function name expected in the message, so it has
    // to match the method's reported name exactly, down to the underscore in union_.
    const std::vector<std::pair<std::string, Operation>> operations = {
        {"union_", [&](auto& o) { set->union_(o); }},
        {"intersection", [&](auto& o) { set->intersection(o); }},
        {"difference", [&](auto& o) { set->difference(o); }},
        {"symmetricDifference", [&](auto& o) { set->symmetricDifference(o); }},
        {"unionUpdate", [&](auto& o) { set->unionUpdate(o); }},
        {"intersectionUpdate", [&](auto& o) { set->intersectionUpdate(o); }},
        {"differenceUpdate", [&](auto& o) { set->differenceUpdate(o); }},
        {"symmetricDifferenceUpdate", [&](auto& o) { set->symmetricDifferenceUpdate(o); }},
        {"isSubset", [&](auto& o) { set->isSubset(o); }},
        {"isSuperset", [&](auto& o) { set->isSuperset(o); }},
        {"isDisjoint", [&](auto& o) { set->isDisjoint(o); }},
    };
    for (const auto& [function, operation] : operations) {
        SCOPED_TRACE(function);
        expectError(caught([&] { operation(nullptr); }), kSet, "ContainerErrors", 0,
                    "Unexpected null value [" + function + "].");
        // The message names the whole set types, unlike add, which reports the element types
        // "expected int64, got string".
        expectError(caught([&] { operation(other); }), kSet, "TypeErrors", 110,
                    "expected set<int64>, got set<int32> [" + function + "].");
        // The updating variants also have to leave the set alone when they refuse an operand, so
        // this is checked after every operation.
        EXPECT_EQ(set->representation(), "{1, 2, 3}");
    }
}

TEST(ValueSet, Merges) {
    // Pairs the two forms of one operation: make returns a new set and update changes its first
    // argument in place. Both have to give the same texts.
    struct Case {
        std::string name;
        std::function<std::shared_ptr<ValueSet>(const std::shared_ptr<ValueSet>&, const std::shared_ptr<ValueSet>&)>
            make;
        std::function<void(const std::shared_ptr<ValueSet>&, const std::shared_ptr<ValueSet>&)> update;
        // The first operand is {1, 2, 3, 5}. expected is the result with {2, 4, 5, 6}, withEmpty
        // the result with an empty set and withItself the result with the same object. For the
        // symmetric difference the shared 2 and 5 drop out, leaving {1, 3, 4, 6}.
        std::string expected, withEmpty, withItself;
    } cases[] = {
        {"union", [](auto& a, auto& b) { return a->union_(b); }, [](auto& a, auto& b) { a->unionUpdate(b); },
         "{1, 2, 3, 4, 5, 6}", "{1, 2, 3, 5}", "{1, 2, 3, 5}"},
        {"intersection", [](auto& a, auto& b) { return a->intersection(b); },
         [](auto& a, auto& b) { a->intersectionUpdate(b); }, "{2, 5}", "{}", "{1, 2, 3, 5}"},
        {"difference", [](auto& a, auto& b) { return a->difference(b); },
         [](auto& a, auto& b) { a->differenceUpdate(b); }, "{1, 3}", "{1, 2, 3, 5}", "{}"},
        {"symmetric difference", [](auto& a, auto& b) { return a->symmetricDifference(b); },
         [](auto& a, auto& b) { a->symmetricDifferenceUpdate(b); }, "{1, 3, 4, 6}", "{1, 2, 3, 5}", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = ints({1, 2, 3, 5});
        auto b = ints({2, 4, 5, 6});
        auto result = c.make(a, b);
        EXPECT_EQ(result->representation(), c.expected);
        // Compares pointers: the result carries the same type object as the first operand.
        EXPECT_EQ(result->typeSet(), a->typeSet());
        EXPECT_EQ(a->representation(), "{1, 2, 3, 5}");
        EXPECT_EQ(b->representation(), "{2, 4, 5, 6}");
        EXPECT_EQ(c.make(a, ints({}))->representation(), c.withEmpty);
        auto self = c.make(a, a);
        EXPECT_EQ(self->representation(), c.withItself);
        // Union and intersection with itself give the same contents, yet the result must be a new
        // set, or later changes to it would reach the operand.
        EXPECT_NE(self.get(), a.get());
        EXPECT_EQ(a->representation(), "{1, 2, 3, 5}");

        // Runs after the checks of the returning form because it changes a, which those checks
        // still need as {1, 2, 3, 5}.
        c.update(a, b);
        EXPECT_EQ(a->representation(), c.expected);
        EXPECT_EQ(b->representation(), "{2, 4, 5, 6}");
        auto s = ints({1, 2, 3, 5});
        // Operand and target are one object, so an update that read its operand while rewriting
        // the target could go wrong. A fresh set is used because a has already been changed.
        c.update(s, s);
        EXPECT_EQ(s->representation(), c.withItself);
    }
}

TEST(ValueSet, MergesShareTheOperandsElementObjects) {
    auto a = ints({1, 2});
    auto b = ints({2, 3});
    // a2 and b2 are separate objects that both hold 2. Their addresses show which operand an
    // element of a result came from.
    auto a1 = a->at(0).get(), a2 = a->at(1).get();
    auto b2 = b->at(0).get(), b3 = b->at(1).get();
    // Where two elements are equal, this set's object is taken.
    EXPECT_EQ(objects(*a->union_(b)), (std::vector<Value*>{a1, a2, b3}));
    EXPECT_EQ(objects(*a->intersection(b)), (std::vector<Value*>{a2}));
    // With the operands swapped the common element is b2, so the choice follows the set on which
    // the method is called.
    EXPECT_EQ(objects(*b->intersection(a)), (std::vector<Value*>{b2}));
    EXPECT_EQ(objects(*a->difference(b)), (std::vector<Value*>{a1}));
    EXPECT_EQ(objects(*a->symmetricDifference(b)), (std::vector<Value*>{a1, b3}));
    a->unionUpdate(b);
    // The update keeps the objects already held by a and takes b3 itself from the other set.
    EXPECT_EQ(objects(*a), (std::vector<Value*>{a1, a2, b3}));
}

TEST(ValueSet, InclusionTests) {
    // The flags describe a against b. An empty set is a subset of any set and disjoint from any
    // set, itself included, so the first row is true three times. {1, 4} with {2, 3} has
    // interleaved values but no common one.
    struct Case {
        std::shared_ptr<ValueSet> a, b;
        bool subset, superset, disjoint;
    } cases[] = {
        {ints({}), ints({}), true, true, true},
        {ints({}), ints({1}), true, false, true},
        {ints({1, 3}), ints({1, 2, 3}), true, false, false},
        {ints({1, 2, 3}), ints({2}), false, true, false},
        {ints({1, 4}), ints({2, 3}), false, false, true},
        {ints({1, 4}), ints({0, 4}), false, false, false},
        {ints({5}), ints({1, 2}), false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a->representation() + " with " + c.b->representation());
        EXPECT_EQ(c.a->isSubset(c.b), c.subset);
        EXPECT_EQ(c.a->isSuperset(c.b), c.superset);
        EXPECT_EQ(c.a->isDisjoint(c.b), c.disjoint);
        // The relations are also asked from the other side: b is a superset of a exactly when a is
        // a subset of b, and disjointness is symmetric.
        EXPECT_EQ(c.b->isSuperset(c.a), c.subset);
        EXPECT_EQ(c.b->isDisjoint(c.a), c.disjoint);
    }
    auto set = ints({1});
    auto empty = ints({});
    EXPECT_TRUE(set->isSubset(set));
    EXPECT_TRUE(set->isSuperset(set));
    // A set with elements shares them with itself and so is not disjoint from itself, unlike the
    // empty set two lines down.
    EXPECT_FALSE(set->isDisjoint(set));
    EXPECT_TRUE(empty->isDisjoint(empty));
}

TEST(ValueSet, EqualityOrderAndHash) {
    auto set = ints({1, 2});
    auto int32s = ValueSet::make(setOf(TypeInt32::instance()));
    // Sets of different element types are ordered by the runtime ids of their types. The test does
    // not assume which id comes first: it asks the ids, where 0 means that the int64 one precedes,
    // and derives the expected order from that.
    const bool int64IdsFirst =
        set->typeSet()->runtimeId().compare(int32s->typeSet()->runtimeId()) == 0;
    struct Case {
        std::string name;
        std::shared_ptr<Value> a, b;
        bool equal;
        // Size decides before contents, so {9} precedes {1, 2} although 9 is the larger number. At
        // equal size the first differing pair decides: {1, 3} against {1, 2} ties on 1 and then
        // gives 2 because 3 > 2. Against other kinds a set comes after a vector and before a map.
        int order;
    } cases[] = {
        {"same object", set, set, true, 1},
        {"same elements", set, ints({2, 1}), true, 1},
        {"fewer elements first", ints({9}), ints({1, 2}), false, 0},
        {"more elements last", ints({1, 2}), ints({9}), false, 2},
        {"first differing element", ints({1, 3}), ints({1, 2}), false, 2},
        {"empty sets of other element types", ints({}), int32s, false, int64IdsFirst ? 0 : 2},
        {"after a vector", set, intVector({1, 2}), false, 2},
        {"before a map", set, ValueMap::make(TypeMap::make(TypeInt64::instance(), TypeInt64::instance())), false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a->equal(c.b), c.equal);
        EXPECT_EQ(c.a->compare(c.b), c.order);
    }
    expectError(caught([&] { set->equal(nullptr); }), kSet, "ContainerErrors", 0, "Unexpected null value [equal].");
    expectError(caught([&] { set->compare(nullptr); }), kSet, "ContainerErrors", 0,
                "Unexpected null value [compare].");

    EXPECT_EQ(ints({})->hash(), 0u);
    // An int64 hashes to its own value, so this is 7 plus the golden constant, the outcome of
    // combining a start value of 0 with one element.
    EXPECT_EQ(ints({7})->hash(), i64(7)->hash() + ValueHash::golden);
    // The hash is folded from 0 over the elements in ascending order. Since the stored order does
    // not depend on the order of insertion, equal sets hash alike, as the next line checks with
    // {2, 1}.
    EXPECT_EQ(set->hash(), ValueHash::combine(ValueHash::combine(0, i64(1)->hash()), i64(2)->hash()));
    EXPECT_EQ(set->hash(), ints({2, 1})->hash());
}

TEST(ValueSet, Texts) {
    // Seen from this namespace a description drops the "geo::" prefix, so "geo::Shape" becomes
    // "Shape". The prefix goes inside nested element descriptions and inside the set's own type
    // name as well.
    const NameSpace geo(UUId::parse("9e000000-0000-0000-0000-0000000000aa"), "geo");
    // An immutable kind: add copies its elements.
    auto shape = namedValue(TypeCode::Enumeration, ".disc");
    auto anys = ValueSet::make(setOf(TypeAny::instance()));
    // The shape goes in first, but the texts below list Any(1) before it: the order comes from
    // comparing the values.
    anys->add(ValueAny::make(shape));
    anys->add(ValueAny::make(i64(1)));
    auto shapes = ValueSet::make(setOf(shape->type()));
    shapes->add(shape);
    struct Case {
        std::shared_ptr<Value> value;
        std::string representation, description, descriptionInGeo;
    } cases[] = {
        {ints({}), "{}", "{}:set<int64>", "{}:set<int64>"},
        {ints({-2, 1}), "{-2, 1}", "{-2, 1}:set<int64>", "{-2, 1}:set<int64>"},
        {anys, "{Any(1), Any(.disc)}", "{1:int64:any, .disc:geo::Shape:any}:set<any>",
         "{1:int64:any, .disc:Shape:any}:set<any>"},
        {shapes, "{.disc}", "{.disc}:set<geo::Shape>", "{.disc}:set<Shape>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.value->representation(), c.representation);
        EXPECT_EQ(c.value->description(), c.description);
        EXPECT_EQ(c.value->descriptionIn(geo), c.descriptionInGeo);
    }
}

TEST(ValueSet, CopiesAndDefaults) {
    auto set = ints({1, 2});
    auto copied = Value::copy(set);
    // Value::copy returns a general Value pointer, so cast is needed to reach the set methods.
    auto copy = ValueSet::cast(copied);
    EXPECT_NE(copy.get(), set.get());
    EXPECT_EQ(copy->typeSet(), set->typeSet());
    EXPECT_TRUE(copy->equal(set));
    // The copy has its own element list but holds the same objects, which is harmless for
    // immutable integers.
    EXPECT_EQ(objects(*copy), objects(*set));
    // Changing both sides, one by adding and one by removing, shows that neither set sees the
    // other's changes.
    copy->add(i64(3));
    set->remove(i64(1));
    EXPECT_EQ(set->representation(), "{2}");
    EXPECT_EQ(copy->representation(), "{1, 2, 3}");

    // The element vector holds deep copies, ascending.
    auto vectors = ValueSet::make(setOf(TypeVector::make(TypeInt64::instance())));
    vectors->add(intVector({2}));
    vectors->add(intVector({1, 0}));
    auto listed = vectors->elementVector();
    // The vector's type is the one that the set type names for its elements, here a vector of
    // vector<int64>.
    EXPECT_EQ(listed->type(), vectors->typeSet()->elementsType());
    // [2] comes before [1, 0] because the shorter vector sorts first, although its first number is
    // larger.
    EXPECT_EQ(listed->representation(), "[[2], [1, 0]]");
    // Because the listed vectors are copies, changing one cannot disturb the order inside the set.
    EXPECT_NE(listed->at(0).get(), vectors->min().get());

    auto type = setOf(TypeString::instance());
    auto a = Value::create(type);
    // A second default of the same type must be another object, since a shared empty set would
    // carry elements from one user to the next.
    auto b = Value::create(type);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->type(), type);
    EXPECT_EQ(a->representation(), "{}");
    a->checkType(kSet, "f", *type);
    // Both are sets, but the element type counts too, so the check raises and reports the full set
    // types under the caller's component.
    expectError(caught([&] { a->checkType("Caller", "f", *setOf(TypeInt64::instance())); }), "Caller", "TypeErrors",
                110, "expected set<int64>, got set<string> [f].");
}

TEST(ValueSet, ModificationsCountInsertionsAndRemovals) {
    // The steps run in the listed order on this one set and build on each other: the 5 that
    // unionUpdate brings in is what differenceUpdate later takes out. Moving or dropping a step
    // changes what the following ones find.
    auto set = ints({1, 2});
    // (operation, whether it inserts or removes an element)
    const std::vector<std::pair<std::function<void()>, bool>> steps = {
        {[&] { set->add(i64(1)); }, false},
        {[&] { set->add(i64(3)); }, true},
        {[&] { set->discard(i64(9)); }, false},
        {[&] { set->discard(i64(3)); }, true},
        {[&] { set->unionUpdate(ints({1})); }, false},
        {[&] { set->unionUpdate(ints({5})); }, true},
        {[&] { set->differenceUpdate(ints({9})); }, false},
        {[&] { set->differenceUpdate(ints({5})); }, true},
        {[&] { set->intersectionUpdate(set); }, false},
        {[&] { set->intersectionUpdate(ints({1, 2})); }, true},
        {[&] { set->symmetricDifferenceUpdate(ints({7})); }, true},
        {[&] { set->remove(i64(7)); }, true},
        {[&] { set->pop(); }, true},
        {[&] { set->popMax(); }, true},
        {[&] { set->clear(); }, true},
    };
    for (const auto& [step, counted] : steps) {
        const uint64_t before = set->modifications();
        step();
        // Looks at whether the counter moved and not by how much, so an operation that touches
        // several elements is free to count them in one step or in many.
        EXPECT_EQ(set->modifications() != before, counted);
    }
}

} // namespace KORVID_UNITY_ID
