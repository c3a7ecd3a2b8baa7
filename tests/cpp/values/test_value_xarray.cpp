// Tests of the xarray value: positions, removal and disabling, errors, texts, equality, copies and walks.
#include "Korvid_TestSupport.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"
#include "test_value_vector_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

const std::string kXArray = "Korvid.ValueXArray";

std::shared_ptr<TypeXArray> xarrayOfInt() { return TypeXArray::make(TypeInt64::instance()); }

std::shared_ptr<ValueXArray> appended(std::initializer_list<int64_t> xs) {
    auto xarray = ValueXArray::make(xarrayOfInt());
    for (int64_t x : xs)
        xarray->append(i64(x));
    return xarray;
}

std::shared_ptr<ValueVector> vectorOf(std::initializer_list<int64_t> xs) {
    auto vector = ValueVector::make(TypeVector::make(TypeInt64::instance()), false, nullptr);
    for (int64_t x : xs)
        vector->append(i64(x));
    return vector;
}

UUId id(int n) { return UUId::parse("9e000000-0000-0000-0000-00000000000" + std::to_string(n)); }

} // namespace

TEST(ValueXArray, NewXArrayHoldsOnlyTheEndPosition) {
    auto xarray = ValueXArray::cast(Value::create(xarrayOfInt()));
    EXPECT_EQ(xarray->typeCode(), TypeCode::XArray);
    EXPECT_EQ(xarray->size(), 0u);
    ASSERT_EQ(xarray->positions().size(), 1u);
    EXPECT_EQ(xarray->positions()[0], UUId::Invalid());
    EXPECT_TRUE(xarray->hasPosition(UUId::Invalid()));
    EXPECT_EQ(xarray->index(UUId::Invalid()), 0u);
    EXPECT_EQ(xarray->at(UUId::Invalid()), nullptr);
    EXPECT_EQ(xarray->position(0), std::nullopt);
    EXPECT_EQ(xarray->hash(), 0u);
    EXPECT_EQ(xarray->description(), "[]:xarray<int64>");
    EXPECT_NE(Value::create(xarrayOfInt()).get(), xarray.get());
}

TEST(ValueXArray, AppendInsertAndPositions) {
    auto xarray = ValueXArray::make(xarrayOfInt());
    auto one = i64(1);
    const UUId a = xarray->append(one);
    const UUId b = xarray->append(i64(2));
    const UUId c = xarray->append(i64(3));
    ASSERT_EQ(xarray->items().size(), 3u);
    EXPECT_EQ(xarray->items()[0].first, a);
    EXPECT_EQ(xarray->items()[0].second.get(), one.get());
    EXPECT_EQ(xarray->items()[2].first, c);
    EXPECT_EQ(xarray->positions(), (std::vector<UUId>{a, b, c, UUId::Invalid()}));

    // insert returns the position it was given.
    const UUId n = id(1);
    EXPECT_EQ(xarray->insert(b, i64(9), n), n);
    EXPECT_EQ(xarray->index(n), 1u);
    EXPECT_EQ(xarray->representation(), "[1, 9, 2, 3]");
    const UUId generated = xarray->insert(a, i64(0));
    EXPECT_TRUE(generated.isValid());
    EXPECT_EQ(xarray->position(0), generated);
    EXPECT_EQ(xarray->at(uint64_t{2})->representation(), "9");
    EXPECT_EQ(xarray->at(n)->representation(), "9");
    EXPECT_EQ(xarray->size(), 5u);

    // A position alone is not live until it holds a value.
    const UUId bare = id(2);
    xarray->insertPosition(UUId::Invalid(), bare);
    EXPECT_EQ(xarray->size(), 5u);
    EXPECT_EQ(xarray->at(bare), nullptr);
    EXPECT_EQ(xarray->index(bare), 5u);
    xarray->set(bare, i64(4));
    EXPECT_EQ(xarray->representation(), "[0, 1, 9, 2, 3, 4]");

    // The end position takes a value like any other: the last element.
    xarray->set(UUId::Invalid(), i64(5));
    EXPECT_EQ(xarray->values().back()->representation(), "5");
    EXPECT_EQ(xarray->position(6), UUId::Invalid());

    auto extended = appended({1});
    extended->extend(vectorOf({7, 8, 9}));
    EXPECT_EQ(extended->representation(), "[1, 7, 8, 9]");
    EXPECT_EQ(extended->positions().size(), 5u);
}

TEST(ValueXArray, RemoveAndDisableKeepThePosition) {
    auto xarray = appended({1, 2, 3});
    const UUId second = xarray->positions()[1];
    xarray->remove(second);
    EXPECT_EQ(xarray->representation(), "[1, 3]");
    EXPECT_TRUE(xarray->hasPosition(second));
    EXPECT_FALSE(xarray->isDisabledPosition(second));
    xarray->remove(second);
    xarray->insert(second, i64(7));
    EXPECT_EQ(xarray->representation(), "[1, 7, 3]");

    const UUId first = xarray->positions()[0];
    xarray->disablePosition(first);
    EXPECT_TRUE(xarray->isDisabledPosition(first));
    EXPECT_EQ(xarray->at(first), nullptr);
    xarray->disablePosition(first);
    xarray->remove(first);
    // A value written later at a disabled position is stored but never live.
    xarray->set(first, i64(1));
    EXPECT_EQ(xarray->at(first)->representation(), "1");
    EXPECT_EQ(xarray->representation(), "[7, 3]");
    EXPECT_FALSE(xarray->contains(i64(1)));
    EXPECT_EQ(xarray->positionOf(i64(1)), std::nullopt);
    // A disabled position still anchors inserts.
    xarray->insert(first, i64(0));
    EXPECT_EQ(xarray->representation(), "[0, 7, 3]");
}

TEST(ValueXArray, PositionErrorsNameTheBracedPosition) {
    auto xarray = appended({1});
    const UUId held = xarray->positions()[0];
    const std::string heldText = held.bracedRepresentation();
    const UUId absent = id(3);
    const std::string absentText = "{9e000000-0000-0000-0000-000000000003}";
    const std::string end = "{00000000-0000-0000-0000-000000000000}";
    auto other = str("x");

    struct Case {
        std::string what;
        std::function<void()> run;
        std::string domain;
        int64_t code;
        std::string message;
    } cases[] = {
        {"at an absent position", [&] { xarray->at(absent); }, "ContainerErrors", 30,
         "Position " + absentText + " not found [at]."},
        {"insertPosition before an absent position", [&] { xarray->insertPosition(absent, id(4)); },
         "ContainerErrors", 30, "Position " + absentText + " not found [insertPosition]."},
        // The anchor is looked up before the new position.
        {"insertPosition both wrong", [&] { xarray->insertPosition(absent, held); }, "ContainerErrors", 30,
         "Position " + absentText + " not found [insertPosition]."},
        {"insertPosition of a held position", [&] { xarray->insertPosition(held, held); }, "ContainerErrors", 31,
         "Position " + heldText + " is ready defined [insertPosition]."},
        {"insert of a held position", [&] { xarray->insert(absent, i64(2), held); }, "ContainerErrors", 31,
         "Position " + heldText + " is ready defined [insert]."},
        {"insert before an absent position", [&] { xarray->insert(absent, i64(2), id(4)); }, "ContainerErrors", 30,
         "Position " + absentText + " not found [insertPosition]."},
        {"insert null", [&] { xarray->insert(absent, nullptr, held); }, "ContainerErrors", 0,
         "Unexpected null value [insert]."},
        {"insert a string", [&] { xarray->insert(absent, other, held); }, "TypeErrors", 110,
         "expected int64, got string [insert]."},
        {"set an absent position", [&] { xarray->set(absent, i64(2)); }, "ContainerErrors", 30,
         "Position " + absentText + " not found [set]."},
        // The value is checked before the position is looked up.
        {"set a string", [&] { xarray->set(absent, other); }, "TypeErrors", 110,
         "expected int64, got string [set]."},
        {"set null", [&] { xarray->set(absent, nullptr); }, "ContainerErrors", 0, "Unexpected null value [set]."},
        {"append a string", [&] { xarray->append(other); }, "TypeErrors", 110, "expected int64, got string [insert]."},
        {"remove an absent position", [&] { xarray->remove(absent); }, "ContainerErrors", 30,
         "Position " + absentText + " not found [remove]."},
        {"disable the end position", [&] { xarray->disablePosition(UUId::Invalid()); }, "ContainerErrors", 30,
         "Position " + end + " not found [disablePosition]."},
        {"disable an absent position", [&] { xarray->disablePosition(absent); }, "ContainerErrors", 30,
         "Position " + absentText + " not found [disablePosition]."},
        {"at an index past the live elements", [&] { xarray->at(uint64_t{1}); }, "ContainerErrors", -2,
         "Index 1 is out of range [at]."},
        {"contains null", [&] { xarray->contains(nullptr); }, "ContainerErrors", 0,
         "Unexpected null value [contains]."},
        {"contains a string", [&] { xarray->contains(other); }, "TypeErrors", 110,
         "expected int64, got string [contains]."},
        {"positionOf a string", [&] { xarray->positionOf(other); }, "TypeErrors", 110,
         "expected int64, got string [positionOf]."},
        {"extend with null", [&] { xarray->extend(nullptr); }, "ContainerErrors", 0,
         "Unexpected null value [extend]."},
        {"cast", [&] { ValueXArray::cast(other); }, "TypeErrors", 110, "expected xarray, got string [cast]."},
        {"equal null", [&] { xarray->equal(nullptr); }, "ContainerErrors", 0, "Unexpected null value [equal]."},
        {"compare null", [&] { xarray->compare(nullptr); }, "ContainerErrors", 0,
         "Unexpected null value [compare]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectError(caught(c.run), kXArray, c.domain, c.code, c.message);
    }
    // None of the failures changed the xarray.
    EXPECT_EQ(xarray->positions(), (std::vector<UUId>{held, UUId::Invalid()}));
    EXPECT_EQ(xarray->representation(), "[1]");
    EXPECT_EQ(xarray->position(1), std::nullopt);

    // extend tests each element as insert does.
    auto strings = ValueVector::make(TypeVector::make(TypeString::instance()), false, nullptr);
    strings->append(str("s"));
    auto mixed = ValueXArray::make(TypeXArray::make(TypeAny::instance()));
    auto anys = ValueVector::make(TypeVector::make(TypeAny::instance()), false, nullptr);
    anys->append(ValueAny::make(i64(1)));
    mixed->extend(anys);
    expectError(caught([&] { mixed->extend(strings); }), kXArray, "TypeErrors", 110,
                "expected any, got string [insert].");
    EXPECT_EQ(mixed->size(), 1u);
}

TEST(ValueXArray, SearchAndToVectorSeeLiveValuesOnly) {
    auto xarray = appended({5, 6, 5});
    EXPECT_TRUE(xarray->contains(i64(6)));
    EXPECT_FALSE(xarray->contains(i64(7)));
    EXPECT_EQ(xarray->positionOf(i64(5)), xarray->positions()[0]);
    xarray->remove(xarray->positions()[0]);
    EXPECT_EQ(xarray->positionOf(i64(5)), xarray->positions()[2]);

    auto vector = xarray->toVector();
    EXPECT_EQ(vector->description(), "[6, 5]:vector<int64>");
    EXPECT_EQ(vector->type().get(), xarray->typeXArray()->elementsType().get());
    EXPECT_FALSE(vector->isPackSized());
    EXPECT_EQ(vector->at(0).get(), xarray->at(uint64_t{0}).get());
    EXPECT_EQ(xarray->hash(), vector->hash());
}

TEST(ValueXArray, Texts) {
    const NameSpace geo(UUId::parse("9e000000-0000-0000-0000-0000000000aa"), "geo");
    auto shape = namedValue(TypeCode::Structure, "{x=1}");
    auto ofAny = ValueXArray::make(TypeXArray::make(TypeAny::instance()));
    ofAny->append(ValueAny::make(i64(1)));
    ofAny->append(ValueAny::make(shape));
    auto ofShape = ValueXArray::make(TypeXArray::make(shape->type()));
    ofShape->append(shape);
    auto withHoles = appended({1, 2, 3});
    withHoles->remove(withHoles->positions()[1]);

    struct Case {
        std::shared_ptr<Value> value;
        std::string representation, description, descriptionInGeo;
    } cases[] = {
        {appended({}), "[]", "[]:xarray<int64>", "[]:xarray<int64>"},
        {withHoles, "[1, 3]", "[1, 3]:xarray<int64>", "[1, 3]:xarray<int64>"},
        // Only a polymorphic element type writes the elements' own types.
        {ofAny, "[Any(1), Any({x=1})]", "[1:int64:any, {x=1}:geo::Shape:any]:xarray<any>",
         "[1:int64:any, {x=1}:Shape:any]:xarray<any>"},
        {ofShape, "[{x=1}]", "[{x=1}]:xarray<geo::Shape>", "[{x=1}]:xarray<Shape>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.value->representation(), c.representation);
        EXPECT_EQ(c.value->description(), c.description);
        EXPECT_EQ(c.value->descriptionIn(geo), c.descriptionInGeo);
    }
}

TEST(ValueXArray, EqualityComparesTheLayoutHashTheElements) {
    auto a = appended({1, 2});
    auto b = appended({1, 2});
    EXPECT_FALSE(a->equal(b));
    EXPECT_NE(a->compare(b), 1);
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_EQ(a->hash(), ValueHash::combine(ValueHash::combine(0, i64(1)->hash()), i64(2)->hash()));

    // Same positions and disabled positions, values at two positions against
    // the first of them only (in UUId order).
    auto layoutWith = [](std::initializer_list<std::pair<int, int64_t>> values) {
        ValueXArrayLayout layout{{id(2), id(1), UUId::Invalid()}, {}, {}};
        for (const auto& [n, x] : values)
            layout.values.emplace(id(n), i64(x));
        auto xarray = ValueXArray::make(xarrayOfInt());
        xarray->rebuild(std::move(layout));
        return xarray;
    };
    auto both = layoutWith({{1, 4}, {2, 5}});
    auto firstOnly = layoutWith({{1, 4}});
    EXPECT_FALSE(both->equal(firstOnly));
    EXPECT_FALSE(firstOnly->equal(both));
    EXPECT_EQ(firstOnly->compare(both), 0);
    EXPECT_EQ(both->compare(firstOnly), 2);

    auto disabled = layoutWith({{1, 4}});
    disabled->disablePosition(id(2));
    auto shorter = ValueXArray::make(xarrayOfInt());
    auto otherType = ValueXArray::make(TypeXArray::make(TypeString::instance()));
    const int byType = xarrayOfInt()->runtimeId().compare(otherType->type()->runtimeId());
    ASSERT_NE(byType, 1);

    struct Case {
        std::string what;
        std::shared_ptr<Value> a, b;
        bool equal;
        int order;
    } cases[] = {
        {"same layout", both, layoutWith({{1, 4}, {2, 5}}), true, 1},
        {"stored values differ", both, layoutWith({{1, 4}, {2, 6}}), false, 0},
        // The positions the values sit under are not compared, only the values in UUId order.
        {"values under other positions", layoutWith({{1, 4}}), layoutWith({{2, 4}}), true, 1},
        {"disabled positions", firstOnly, disabled, false, 0},
        // The first position list, id(2) first, orders after the nil end position.
        {"position lists", firstOnly, shorter, false, 2},
        {"by type id", shorter, otherType, false, byType},
        {"after the maps, before the anys", shorter, ValueAny::make(nullptr), false, 0},
        {"after the vectors", shorter, vectorOf({}), false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a->equal(c.b), c.equal);
        EXPECT_EQ(c.a->compare(c.b), c.order);
    }
    EXPECT_TRUE(a->equal(a));
    EXPECT_EQ(a->compare(a), 1);
}

TEST(ValueXArray, CopyIsDeepLayoutShares) {
    auto inner = ValueVector::make(TypeVector::make(TypeInt64::instance()), false, nullptr);
    auto xarray = ValueXArray::make(TypeXArray::make(inner->type()));
    const UUId live = xarray->append(inner);
    const UUId gone = xarray->append(vectorOf({2}));
    xarray->disablePosition(gone);
    xarray->set(gone, vectorOf({3}));

    auto copied = ValueXArray::cast(Value::copy(xarray));
    EXPECT_NE(copied.get(), xarray.get());
    EXPECT_EQ(copied->type().get(), xarray->type().get());
    EXPECT_TRUE(copied->equal(xarray));
    EXPECT_EQ(copied->positions(), xarray->positions());
    EXPECT_TRUE(copied->isDisabledPosition(gone));
    // Every stored value is copied, live or not.
    EXPECT_NE(copied->at(live).get(), inner.get());
    EXPECT_NE(copied->at(gone).get(), xarray->at(gone).get());
    EXPECT_EQ(copied->at(gone)->representation(), "[3]");
    inner->append(i64(1));
    EXPECT_EQ(copied->representation(), "[[]]");
    EXPECT_FALSE(copied->equal(xarray));

    // layout shares the stored objects; rebuild installs them as they are.
    ValueXArrayLayout layout = xarray->layout();
    EXPECT_EQ(layout.positions, xarray->positions());
    EXPECT_EQ(layout.disabledPositions.size(), 1u);
    EXPECT_EQ(layout.values.at(live).get(), inner.get());
    auto rebuilt = ValueXArray::make(xarray->typeXArray());
    rebuilt->rebuild(std::move(layout));
    EXPECT_TRUE(rebuilt->equal(xarray));
    EXPECT_EQ(rebuilt->at(live).get(), inner.get());
}

// Decoders install position lists unchecked: the end position may be
// missing or listed twice, and lookups must still see the list as it is.
TEST(ValueXArray, RebuiltListsAreSearchedAsTheyStand) {
    struct Case {
        const char* name;
        std::vector<UUId> positions;
        std::vector<UUId> afterInsertingBeforeTheEnd; // empty: refused with 30
    };
    const UUId end = UUId::Invalid();
    const std::vector<Case> cases{
        {"usual list", {id(1), end}, {id(1), id(9), end}},
        {"end position listed twice: the first is taken", {end, id(1), end}, {id(9), end, id(1), end}},
        {"no end position", {id(1), id(2)}, {}},
        {"empty list", {}, {}},
    };
    for (const auto& c : cases) {
        auto xarray = ValueXArray::make(xarrayOfInt());
        xarray->rebuild(ValueXArrayLayout{c.positions, {}, {}});
        for (const UUId& position : c.positions)
            EXPECT_TRUE(xarray->hasPosition(position)) << c.name;
        EXPECT_FALSE(xarray->hasPosition(id(9))) << c.name;
        if (c.afterInsertingBeforeTheEnd.empty()) {
            EXPECT_EQ(caught([&] { xarray->insertPosition(end, id(9)); }).code(), 30) << c.name;
            EXPECT_EQ(xarray->positions(), c.positions) << c.name;
            continue;
        }
        xarray->insertPosition(end, id(9));
        EXPECT_EQ(xarray->positions(), c.afterInsertingBeforeTheEnd) << c.name;
        EXPECT_TRUE(xarray->hasPosition(id(9))) << c.name;
        EXPECT_EQ(caught([&] { xarray->insertPosition(end, id(9)); }).code(), 31) << c.name;
    }
}

namespace {

// The live items by the rule itself, from the layout: the list in order,
// skipping disabled positions and positions without a value.
std::vector<ValueXArray::Item> liveByTheRule(const ValueXArray& xarray) {
    const ValueXArrayLayout layout = xarray.layout();
    std::vector<ValueXArray::Item> live;
    for (const UUId& position : layout.positions) {
        const auto found = layout.values.find(position);
        if (layout.disabledPositions.count(position) == 0 && found != layout.values.end())
            live.emplace_back(position, found->second);
    }
    return live;
}

void expectWalksFollowTheRule(const ValueXArray& xarray, const std::string& step) {
    SCOPED_TRACE(step);
    const auto expected = liveByTheRule(xarray);
    ASSERT_EQ(xarray.size(), expected.size());
    EXPECT_EQ(xarray.items(), expected);
    for (uint64_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(xarray.position(i), std::optional<UUId>(expected[i].first)) << i;
        EXPECT_EQ(xarray.at(i).get(), expected[i].second.get()) << i;
    }
    EXPECT_EQ(xarray.position(expected.size()), std::nullopt);
}

} // namespace

TEST(ValueXArray, WalksFollowEveryChangeOfTheLayout) {
    // Each change in turn, then a layout rebuilt with a position listed
    // twice, a value at a disabled position and a value of no listed
    // position, then its copy.
    auto xarray = ValueXArray::make(xarrayOfInt());
    const UUId end = UUId::Invalid();
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"append", [&] { xarray->insert(end, i64(1), id(1)); }},
        {"insert at the front", [&] { xarray->insert(id(1), i64(2), id(2)); }},
        {"position without a value", [&] { xarray->insertPosition(id(1), id(3)); }},
        {"set it", [&] { xarray->set(id(3), i64(3)); }},
        {"set again", [&] { xarray->set(id(3), i64(4)); }},
        {"remove", [&] { xarray->remove(id(2)); }},
        {"remove again", [&] { xarray->remove(id(2)); }},
        {"set the removed", [&] { xarray->set(id(2), i64(5)); }},
        {"disable", [&] { xarray->disablePosition(id(1)); }},
        {"set the disabled", [&] { xarray->set(id(1), i64(6)); }},
        {"value at the end position", [&] { xarray->set(end, i64(7)); }},
        {"refused insert", [&] { EXPECT_EQ(caught([&] { xarray->insert(id(9), i64(8), id(4)); }).code(), 30); }},
        {"extend", [&] { xarray->extend(vectorOf({9, 10})); }},
        {"rebuild",
         [&] {
             ValueXArrayLayout layout{{id(5), id(1), id(5), id(2), end}, {id(2)}, {}};
             layout.values = {{id(5), i64(11)}, {id(2), i64(12)}, {id(6), i64(13)}, {end, i64(14)}};
             xarray->rebuild(std::move(layout));
         }},
        {"set a position listed twice", [&] { xarray->set(id(5), i64(15)); }},
        {"insert after a rebuild", [&] { xarray->insert(id(1), i64(16), id(7)); }},
        {"copy", [&] { xarray = xarray->copy(); }},
        {"disable a position listed twice", [&] { xarray->disablePosition(id(5)); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        expectWalksFollowTheRule(*xarray, name);
    }
    EXPECT_EQ(xarray->representation(), "[16, 14]");
}

} // namespace KORVID_UNITY_ID
