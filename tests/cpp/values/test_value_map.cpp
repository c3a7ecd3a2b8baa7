// Tests of the map value: lookups, changes, sharing, errors, equality, order, hash, texts and copies.
#include "Korvid_TestSupport.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueVector.h"
#include "test_value_vector_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// The origin expected in errors raised by the map. It is also passed as the caller's name to
// checkType in the test of copies.
const std::string kMap = "Korvid.ValueMap";

// map<int64, string>
std::shared_ptr<TypeMap> intToString() {
    // Made once and shared, because the tests compare type pointers by address: the type of an
    // entry, for example, must be the very object that itemType returns here.
    static const auto type = TypeMap::make(TypeInt64::instance(), TypeString::instance());
    return type;
}

// Entries are set in the order listed, so a list out of key order shows that the map sorts, and a
// repeated key would replace the earlier value.
std::shared_ptr<ValueMap> mapOf(std::initializer_list<std::pair<int64_t, const char*>> entries) {
    auto map = ValueMap::make(intToString());
    for (const auto& [key, value] : entries)
        map->set(i64(key), str(value));
    return map;
}

// Each call builds a new vector, so two results with equal contents are different objects. The
// sharing tests need that to tell equality from identity.
std::shared_ptr<ValueVector> intVector(std::initializer_list<int64_t> xs) {
    auto vector = ValueVector::make(TypeVector::make(TypeInt64::instance()), false, nullptr);
    for (int64_t x : xs)
        vector->append(i64(x));
    return vector;
}

// map<vector<int64>, vector<int64>>: keys and values that can change in place.
std::shared_ptr<ValueMap> vectorMap() {
    // Keys and values have one type, so a vector can serve as either and be changed after it was
    // handed to the map.
    auto vectors = TypeVector::make(TypeInt64::instance());
    return ValueMap::make(TypeMap::make(vectors, vectors));
}

} // namespace

TEST(ValueMap, Lookups) {
    // Entered as 3, -1, 2 and printed as -1, 2, 3: the order is that of the keys, not of
    // insertion.
    auto map = mapOf({{3, "c"}, {-1, "a"}, {2, "b"}});
    EXPECT_EQ(map->representation(), "{-1: 'a', 2: 'b', 3: 'c'}");
    EXPECT_EQ(map->size(), 3u);
    EXPECT_FALSE(map->empty());
    EXPECT_TRUE(map->contains(i64(2)));
    EXPECT_FALSE(map->contains(i64(4)));
    EXPECT_EQ(map->at(i64(3))->representation(), "'c'");
    EXPECT_EQ(map->get(i64(3))->representation(), "'c'");
    // A missing key gives null here, while at raises an error for the same key. A caller of get
    // without a default has to test the result.
    EXPECT_EQ(map->get(i64(4)), nullptr);
    auto fallback = str("z");
    // Comparing shared pointers compares addresses, so this checks that the fallback itself comes
    // back. It is not entered into the map, which setDefault would do.
    EXPECT_EQ(map->get(i64(4), fallback), fallback);
    EXPECT_EQ(map->get(i64(2), fallback)->representation(), "'b'");
    // min and max are keys.
    EXPECT_EQ(map->min()->representation(), "-1");
    EXPECT_EQ(map->max()->representation(), "3");

    auto entry = map->entry(i64(2));
    EXPECT_EQ(entry->type(), intToString()->itemType());
    EXPECT_EQ(entry->representation(), "(2, 'b')");
    // The entry is a new tuple, but its second item is the value object held by the map, so
    // changing that value in place shows in both.
    EXPECT_EQ(entry->at(1), map->at(i64(2)));

    auto keys = map->keySet();
    EXPECT_EQ(keys->type(), intToString()->keysType());
    EXPECT_EQ(keys->representation(), "{-1, 2, 3}");
    // The three extractions run in key order, so position n in the items and in the values belongs
    // to the same key.
    auto items = map->itemVector();
    EXPECT_EQ(items->type(), intToString()->itemsType());
    EXPECT_EQ(items->representation(), "[(-1, 'a'), (2, 'b'), (3, 'c')]");
    auto values = map->valueVector();
    EXPECT_EQ(values->type(), intToString()->valuesType());
    EXPECT_EQ(values->representation(), "['a', 'b', 'c']");
    // Position 0 belongs to the smallest key, -1, and holds the map's own value object, not a
    // copy.
    EXPECT_EQ(values->at(0), map->at(i64(-1)));
}

TEST(ValueMap, Changes) {
    auto map = mapOf({{1, "a"}, {2, "b"}});
    // Setting a held key replaces its value and leaves the number of entries at two.
    map->set(i64(1), str("x"));
    EXPECT_EQ(map->representation(), "{1: 'x', 2: 'b'}");
    // Key 2 is held, so the offered 'y' is dropped and the old value returned. For the absent key
    // 3 below the given object is stored and returned itself, so the result is in both cases what
    // the map now holds.
    auto held = map->setDefault(i64(2), str("y"));
    EXPECT_EQ(held->representation(), "'b'");
    auto given = str("c");
    EXPECT_EQ(map->setDefault(i64(3), given), given);
    map->setItem(ValueTuple::make(intToString()->itemType(), {i64(0), str("z")}));
    EXPECT_EQ(map->representation(), "{0: 'z', 1: 'x', 2: 'b', 3: 'c'}");

    // popItem takes the entry with the smallest key, here 0, which was added last.
    auto item = map->popItem();
    EXPECT_EQ(item->representation(), "(0, 'z')");
    EXPECT_EQ(item->type(), intToString()->itemType());
    EXPECT_EQ(map->pop(i64(2))->representation(), "'b'");
    auto fallback = ValueInt32::make(7); // returned unchecked
    EXPECT_EQ(map->pop(i64(9), fallback), fallback);
    // Key 3 is held, so its value is returned and the default, null here, plays no part.
    EXPECT_EQ(map->pop(i64(3), nullptr)->representation(), "'c'");
    // discard accepts an absent key in silence, whereas remove would raise an error. By now 0, 2
    // and 3 have been popped, so removing 1 leaves the map empty.
    map->discard(i64(9));
    map->remove(i64(1));
    EXPECT_TRUE(map->empty());
    // With a default, pop works on an empty map too. Without one it raises the error for an empty
    // container.
    EXPECT_EQ(map->pop(i64(1), fallback), fallback);
    mapOf({{1, "a"}})->clear();

    map = mapOf({{1, "a"}, {2, "b"}, {3, "c"}});
    auto keys = ValueSet::make(intToString()->keysType());
    keys->add(i64(3));
    keys->add(i64(1));
    // Key 7 is not in the map and is passed over. Keys 1 and 3 go, which leaves 2.
    keys->add(i64(7));
    map->discardKeys(keys);
    EXPECT_EQ(map->representation(), "{2: 'b'}");
}

TEST(ValueMap, KeysAreCopiedValuesShared) {
    auto map = vectorMap();
    auto key = intVector({1});
    auto value = intVector({10});
    map->set(key, value);
    // Both objects are changed after they were handed over. If the key were shared, this would
    // alter a key already placed in the sorted map and could break its order, so the key must stay
    // [1] while the value grows to [10, 20].
    key->append(i64(2));
    value->append(i64(20));
    // The key entered as a copy; the value is the given object.
    EXPECT_EQ(map->representation(), "{[1]: [10, 20]}");
    EXPECT_EQ(map->at(intVector({1})).get(), value.get());

    // A held key stays when its value is replaced.
    auto heldKey = map->min();
    // Replacing goes through a second key vector equal to the held one. The entry is found by
    // value, its key object stays, and the object in other takes the place of the old value.
    auto other = intVector({30});
    map->set(intVector({1}), other);
    EXPECT_EQ(map->size(), 1u);
    EXPECT_EQ(map->min().get(), heldKey.get());
    EXPECT_EQ(map->at(intVector({1})).get(), other.get());

    // entry, popItem and keySet hand out copies of the keys.
    EXPECT_NE(map->entry(intVector({1}))->at(0).get(), heldKey.get());
    // A caller may change what it gets from these calls, so the keys are copies. The values beside
    // them remain the map's own objects.
    EXPECT_NE(map->keySet()->min().get(), heldKey.get());
    EXPECT_EQ(map->entry(intVector({1}))->at(1).get(), other.get());
    auto item = map->popItem();
    // The key is copied even though its entry has just left the map, while the value comes out as
    // the original object.
    EXPECT_NE(item->at(0).get(), heldKey.get());
    EXPECT_EQ(item->at(1).get(), other.get());
}

TEST(ValueMap, Errors) {
    // The two maps are shared by all the cases below. No call may change them, neither by a
    // partial update nor by a removal before the error, and the end of the test checks this.
    auto empty = ValueMap::make(intToString());
    auto map = mapOf({{1, "a"}, {2, "b"}});
    // Differs from the map's type in the keys alone, int32 against int64. It is empty, so update
    // must refuse it by type before looking at any entry.
    auto otherMap = ValueMap::make(TypeMap::make(TypeInt32::instance(), TypeString::instance()));
    // Also empty, for the same reason: discardKeys has to compare the element type even when there
    // is no key to discard.
    auto int32Keys = ValueSet::make(TypeSet::make(TypeInt32::instance()));
    struct Case {
        std::string name;
        std::function<void()> call;
        std::string domain;
        int64_t code;
        std::string message;
    } cases[] = {
        {"contains null", [&] { map->contains(nullptr); }, "ContainerErrors", 0, "Unexpected null value [contains]."},
        {"contains string", [&] { map->contains(str("k")); }, "TypeErrors", 110,
         "expected int64, got string [contains]."},
        {"at null", [&] { map->at(nullptr); }, "ContainerErrors", 0, "Unexpected null value [at]."},
        {"at absent", [&] { map->at(i64(5)); }, "ContainerErrors", -1, "Key 5 not found [at]."},
        {"get int32 key", [&] { map->get(ValueInt32::make(1)); }, "TypeErrors", 110,
         "expected int64, got int32 [get]."},
        // The default is checked even when the key is held.
        {"get int64 default", [&] { map->get(i64(1), i64(0)); }, "TypeErrors", 110,
         "expected string, got int64 [get]."},
        {"entry absent", [&] { map->entry(i64(5)); }, "ContainerErrors", -1, "Key 5 not found [entry]."},
        {"min empty", [&] { empty->min(); }, "ContainerErrors", -2, "container is empty [min]."},
        {"max empty", [&] { empty->max(); }, "ContainerErrors", -2, "container is empty [max]."},
        // Both nulls come before either type.
        {"set null key", [&] { map->set(nullptr, i64(1)); }, "ContainerErrors", 0, "Unexpected null value [set]."},
        {"set null value", [&] { map->set(str("k"), nullptr); }, "ContainerErrors", 0, "Unexpected null value [set]."},
        {"set string key", [&] { map->set(str("k"), i64(1)); }, "TypeErrors", 110, "expected int64, got string [set]."},
        {"set int64 value", [&] { map->set(i64(1), i64(1)); }, "TypeErrors", 110, "expected string, got int64 [set]."},
        {"setItem null", [&] { map->setItem(nullptr); }, "ContainerErrors", 0, "Unexpected null value [setItem]."},
        {"setItem int64 value", [&] { map->setItem(ValueTuple::make({i64(1), i64(2)})); }, "TypeErrors", 110,
         "expected string, got int64 [set]."},
        {"setDefault null value", [&] { map->setDefault(i64(1), nullptr); }, "ContainerErrors", 0,
         "Unexpected null value [setDefault]."},
        {"setDefault int64 value", [&] { map->setDefault(i64(9), i64(1)); }, "TypeErrors", 110,
         "expected string, got int64 [setDefault]."},
        {"remove absent", [&] { map->remove(i64(5)); }, "ContainerErrors", -1, "Key 5 not found [remove]."},
        {"remove string", [&] { map->remove(str("k")); }, "TypeErrors", 110, "expected int64, got string [remove]."},
        {"discard null", [&] { map->discard(nullptr); }, "ContainerErrors", 0, "Unexpected null value [discard]."},
        // On an empty map pop refuses first, whatever the key.
        {"pop empty", [&] { empty->pop(nullptr); }, "ContainerErrors", -2, "container is empty [pop]."},
        {"pop null", [&] { map->pop(nullptr); }, "ContainerErrors", 0, "Unexpected null value [pop]."},
        {"pop absent", [&] { map->pop(i64(5)); }, "ContainerErrors", -1, "Key 5 not found [pop]."},
        {"pop string with default", [&] { empty->pop(str("k"), str("d")); }, "TypeErrors", 110,
         "expected int64, got string [pop]."},
        {"popItem empty", [&] { empty->popItem(); }, "ContainerErrors", -2, "container is empty [popItem]."},
        {"checkNotEmpty", [&] { empty->checkNotEmpty("h"); }, "ContainerErrors", -2, "container is empty [h]."},
        {"update null", [&] { map->update(nullptr); }, "ContainerErrors", 0, "Unexpected null value [update]."},
        {"update other type", [&] { map->update(otherMap); }, "TypeErrors", 110,
         "expected map<int64, string>, got map<int32, string> [update]."},
        {"updateKeys null", [&] { map->updateKeys(nullptr); }, "ContainerErrors", 0,
         "Unexpected null value [updateKeys]."},
        {"updateKeys other type", [&] { map->updateKeys(otherMap); }, "TypeErrors", 110,
         "expected map<int64, string>, got map<int32, string> [updateKeys]."},
        {"discardKeys null", [&] { map->discardKeys(nullptr); }, "ContainerErrors", 0,
         "Unexpected null value [discardKeys]."},
        {"discardKeys int32", [&] { map->discardKeys(int32Keys); }, "TypeErrors", 110,
         "expected int64, got int32 [discardKeys]."},
        {"cast", [&] { ValueMap::cast(ValueSet::make(TypeSet::make(TypeInt64::instance()))); }, "TypeErrors", 110,
         "expected map, got set<int64> [cast]."},
    };
    // The last words in square brackets name the method that found the fault. For setItem with a
    // wrong value this is set, since the tuple's parts are passed on to it, while a null tuple is
    // reported by setItem itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(caught(c.call), kMap, c.domain, c.code, c.message);
    }
    // After all the refused calls the contents are as they were at the start.
    EXPECT_EQ(map->representation(), "{1: 'a', 2: 'b'}");
    EXPECT_TRUE(empty->empty());
}

TEST(ValueMap, UpdatesShareTheOperandsObjects) {
    auto map = mapOf({{1, "a"}, {3, "c"}});
    auto other = mapOf({{1, "x"}, {2, "y"}});
    // The addresses are taken before the update, to tell later which objects moved across. Raw
    // pointers suffice, as both maps live to the end of the test.
    auto otherKey2 = other->max().get();
    auto otherValue1 = other->at(i64(1)).get();
    auto heldKey1 = map->min().get();
    map->update(other);
    EXPECT_EQ(map->representation(), "{1: 'x', 2: 'y', 3: 'c'}");
    // Key 1 was in both maps: the map keeps its own key object and takes the other's value object.
    // Key 2 was new, so it enters as the operand's own key object, without the copy that set
    // makes.
    EXPECT_EQ(map->at(i64(1)).get(), otherValue1);
    EXPECT_EQ(map->min().get(), heldKey1);
    EXPECT_EQ(map->entries().find(i64(2))->first.get(), otherKey2);
    EXPECT_EQ(other->representation(), "{1: 'x', 2: 'y'}");

    map = mapOf({{1, "a"}, {3, "c"}});
    // updateKeys changes the values of keys already held and adds none: 3 takes 'z', and 4 is
    // ignored.
    map->updateKeys(mapOf({{3, "z"}, {4, "w"}}));
    EXPECT_EQ(map->representation(), "{1: 'a', 3: 'z'}");
    map->updateKeys(mapOf({{5, "v"}}));
    EXPECT_EQ(map->representation(), "{1: 'a', 3: 'z'}");
    // A map may be its own operand. Both calls must then leave it unchanged, although they read
    // the entries they are writing to.
    map->update(map);
    map->updateKeys(map);
    EXPECT_EQ(map->representation(), "{1: 'a', 3: 'z'}");
}

TEST(ValueMap, EqualityOrderAndHash) {
    auto map = mapOf({{1, "a"}, {2, "b"}});
    auto otherType = ValueMap::make(TypeMap::make(TypeInt32::instance(), TypeString::instance()));
    // Maps of different types and no entries are ordered by the runtime ids of their types. The
    // expected result is worked out from these ids here, so that it does not depend on their
    // actual values.
    const bool ownIdFirst = intToString()->runtimeId().compare(otherType->typeMap()->runtimeId()) == 0;
    struct Case {
        std::string name;
        std::shared_ptr<Value> a, b;
        bool equal;
        // As returned by compare: 0 if a comes before b, 1 if they are equal, 2 if a comes after.
        int order;
    } cases[] = {
        {"same object", map, map, true, 1},
        {"same entries", map, mapOf({{2, "b"}, {1, "a"}}), true, 1},
        {"fewer entries first", mapOf({{9, "z"}}), map, false, 0},
        {"more entries last", map, mapOf({{9, "z"}}), false, 2},
        {"first differing key", mapOf({{1, "z"}, {3, "a"}}), map, false, 2},
        {"first differing value", mapOf({{1, "a"}, {2, "a"}}), map, false, 0},
        {"empty maps of other types", ValueMap::make(intToString()), otherType, false, ownIdFirst ? 0 : 2},
        {"after a set", map, ValueSet::make(TypeSet::make(TypeInt64::instance())), false, 2},
        {"before an xarray", map, namedValue(TypeCode::XArray, "[]"), false, 0},
    };
    for (const Case& c : cases) {
        // The size is compared before the contents: {9: 'z'} sorts before {1: 'a', 2: 'b'}
        // although 9 is greater than 1. For equal sizes the first difference decides, so {1: 'a',
        // 2: 'a'} comes before {1: 'a', 2: 'b'}.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a->equal(c.b), c.equal);
        EXPECT_EQ(c.a->compare(c.b), c.order);
    }
    expectError(caught([&] { map->equal(nullptr); }), kMap, "ContainerErrors", 0, "Unexpected null value [equal].");
    expectError(caught([&] { map->compare(nullptr); }), kMap, "ContainerErrors", 0,
                "Unexpected null value [compare].");

    // No entries means nothing is mixed in, so the hash stays at its starting value of 0, which is
    // also where the sum below begins.
    EXPECT_EQ(ValueMap::make(intToString())->hash(), 0u);
    // Key, then value, per entry in key order.
    uint64_t h = 0;
    // Rebuilds the hash by hand. The pairs must be listed in key order, since combining the same
    // hashes in another order gives another result.
    for (const auto& [key, value] : std::vector<std::pair<int64_t, const char*>>{{1, "a"}, {2, "b"}}) {
        h = ValueHash::combine(h, i64(key)->hash());
        h = ValueHash::combine(h, str(value)->hash());
    }
    EXPECT_EQ(map->hash(), h);
}

TEST(ValueMap, Texts) {
    // The name space in which the type Shape is declared. From inside it descriptionIn drops the
    // prefix, so geo::Shape becomes Shape, while description keeps it.
    const NameSpace geo(UUId::parse("9e000000-0000-0000-0000-0000000000aa"), "geo");
    auto shape = namedValue(TypeCode::Structure, "{x=1}");
    auto anys = ValueMap::make(TypeMap::make(TypeInt64::instance(), TypeAny::instance()));
    // Key 2 goes in before key 1, and the texts still begin with 1.
    anys->set(i64(2), ValueAny::make(shape));
    anys->set(i64(1), ValueAny::make(str("s")));
    // Puts the any on the key side. The representation writes Any(1), while the description spells
    // out the contained type, 1:int64:any, for keys as well as for values. The map's own type
    // follows once, at the end.
    auto anyKeys = ValueMap::make(TypeMap::make(TypeAny::instance(), shape->type()));
    anyKeys->set(ValueAny::make(i64(1)), shape);
    struct Case {
        std::shared_ptr<Value> value;
        std::string representation, description, descriptionInGeo;
    } cases[] = {
        {ValueMap::make(intToString()), "{}", "{}:map<int64, string>", "{}:map<int64, string>"},
        {mapOf({{1, "a"}}), "{1: 'a'}", "{1: 'a'}:map<int64, string>", "{1: 'a'}:map<int64, string>"},
        {anys, "{1: Any('s'), 2: Any({x=1})}", "{1: 's':string:any, 2: {x=1}:geo::Shape:any}:map<int64, any>",
         "{1: 's':string:any, 2: {x=1}:Shape:any}:map<int64, any>"},
        {anyKeys, "{Any(1): {x=1}}", "{1:int64:any: {x=1}}:map<any, geo::Shape>",
         "{1:int64:any: {x=1}}:map<any, Shape>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.value->representation(), c.representation);
        EXPECT_EQ(c.value->description(), c.description);
        EXPECT_EQ(c.value->descriptionIn(geo), c.descriptionInGeo);
    }
}

TEST(ValueMap, CopiesAndDefaults) {
    auto map = vectorMap();
    map->set(intVector({1}), intVector({10}));
    map->set(intVector({2}), intVector({20}));
    auto copy = ValueMap::cast(Value::copy(map));
    // The copy is a separate map that shares the type object. It equals the source at first, and
    // the changes further down must not pass from one to the other.
    EXPECT_NE(copy.get(), map.get());
    EXPECT_EQ(copy->typeMap(), map->typeMap());
    EXPECT_TRUE(copy->equal(map));
    // The very key objects, copies of the values.
    EXPECT_EQ(copy->min().get(), map->min().get());
    EXPECT_NE(copy->at(intVector({1})).get(), map->at(intVector({1})).get());
    // Grows a value inside the copy to [10, 11]. The source still reads [10], which holds because
    // the values were copied too and not just the table of entries.
    ValueVector::cast(copy->at(intVector({1})))->append(i64(11));
    // The entries are independent as well: 3 is added to the copy and 2 removed from the source,
    // and neither map sees the other's change.
    copy->set(intVector({3}), intVector({30}));
    map->remove(intVector({2}));
    EXPECT_EQ(map->representation(), "{[1]: [10]}");
    EXPECT_EQ(copy->representation(), "{[1]: [10, 11], [2]: [20], [3]: [30]}");

    // Each call must give a new map. A shared default would let one holder's entries appear in
    // another's.
    auto a = Value::create(intToString());
    auto b = Value::create(intToString());
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->type(), intToString());
    EXPECT_EQ(a->representation(), "{}");
    a->checkType(kMap, "f", *intToString());
    // Shares the key type with the map and differs in the value type, so a check of the keys alone
    // would let it pass. The map is empty, so the declared types decide.
    auto intToInt = TypeMap::make(TypeInt64::instance(), TypeInt64::instance());
    expectError(caught([&] { a->checkType("Caller", "f", *intToInt); }), "Caller", "TypeErrors", 110,
                "expected map<int64, int64>, got map<int64, string> [f].");
}

TEST(ValueMap, ModificationsCountInsertionsAndRemovals) {
    auto map = mapOf({{1, "a"}});
    // Shares key 1 with the map and adds key 2. The same operand therefore leaves the counter
    // alone in updateKeys, which replaces the value of 1, and moves it in update, which inserts 2.
    const auto other = mapOf({{1, "b"}, {2, "c"}});
    // (operation, whether it inserts or removes an entry)
    const std::vector<std::pair<std::function<void()>, bool>> steps = {
        {[&] { map->set(i64(1), str("x")); }, false},
        {[&] { map->set(i64(3), str("y")); }, true},
        {[&] { map->setDefault(i64(3), str("z")); }, false},
        {[&] { map->setDefault(i64(4), str("z")); }, true},
        {[&] { map->discard(i64(9)); }, false},
        {[&] { map->discard(i64(4)); }, true},
        {[&] { map->remove(i64(3)); }, true},
        {[&] { map->updateKeys(other); }, false},
        {[&] { map->update(other); }, true},
        {[&] { map->pop(i64(9), str("d")); }, false},
        {[&] { map->pop(i64(2)); }, true},
        {[&] { map->popItem(); }, true},
        {[&] { map->clear(); }, true},
    };
    // The steps run on one map and depend on their order. The keys go from 1 to 1, 3, then 1, 3,
    // 4, back to 1, then 1, 2 after update, and to none after popItem. The map is thus already
    // empty when clear runs, and the counter moves even so.
    for (const auto& [step, counted] : steps) {
        const uint64_t before = map->modifications();
        step();
        // Tests whether the counter moved, not by how much, so an operation is free to count an
        // entry or a whole call.
        EXPECT_EQ(map->modifications() != before, counted);
    }
    const uint64_t before = map->modifications();
    // A removal that fails must not count. The map is empty at this point, so the key cannot be
    // found and the counter has to keep its value.
    EXPECT_THROW(map->remove(i64(9)), Error);
    EXPECT_EQ(map->modifications(), before);
}

} // namespace KORVID_UNITY_ID
