// Tests of the vector value: list operations, errors, sharing, resize, texts, order, copies and create.
#include "Korvid_TestSupport.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueVector.h"
#include "test_value_vector_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

const std::string kVector = "Korvid.ValueVector";

std::shared_ptr<TypeVector> vectorOf(const std::shared_ptr<Type>& element) { return TypeVector::make(element); }

std::shared_ptr<ValueVector> ints(std::initializer_list<int64_t> xs) {
    auto vector = ValueVector::make(vectorOf(TypeInt64::instance()), false, nullptr);
    for (int64_t x : xs)
        vector->append(i64(x));
    return vector;
}

} // namespace

TEST(ValueVector, EmptyAndIndexErrors) {
    auto empty = ints({});
    auto one = ints({4});
    struct Case {
        std::string name;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        // An empty vector reports emptiness before the position.
        {"at empty", [&] { empty->at(0); }, "container is empty [at]."},
        {"pop empty", [&] { empty->pop(0); }, "container is empty [pop]."},
        {"set empty", [&] { empty->set(0, i64(1)); }, "container is empty [set]."},
        {"front empty", [&] { empty->front(); }, "container is empty [front]."},
        {"back empty", [&] { empty->back(); }, "container is empty [back]."},
        {"at size", [&] { one->at(1); }, "Index 1 is out of range [at]."},
        {"pop size", [&] { one->pop(1); }, "Index 1 is out of range [pop]."},
        {"set size", [&] { one->set(1, i64(1)); }, "Index 1 is out of range [set]."},
        {"set far, null", [&] { one->set(UINT64_MAX, nullptr); }, "Index 18446744073709551615 is out of range [set]."},
        {"insert past size", [&] { one->insert(2, i64(1)); }, "Index 2 is out of range [insert]."},
        {"insert past size, null", [&] { one->insert(2, nullptr); }, "Index 2 is out of range [insert]."},
        // exchange has no empty check; its first position is checked first.
        {"exchange empty", [&] { empty->exchange(0, 0); }, "Index 0 is out of range [exchange]."},
        {"exchange both out", [&] { one->exchange(3, 5); }, "Index 3 is out of range [exchange]."},
        {"exchange second out", [&] { one->exchange(0, 5); }, "Index 5 is out of range [exchange]."},
        {"checkIndex", [&] { ValueVector::checkIndex("f", 3, 3); }, "Index 3 is out of range [f]."},
        {"checkInsertIndex", [&] { ValueVector::checkInsertIndex("g", 4, 3); }, "Index 4 is out of range [g]."},
        {"checkNotEmpty", [&] { empty->checkNotEmpty("h"); }, "container is empty [h]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(caught(c.call), kVector, "ContainerErrors", -2, c.message);
    }
    EXPECT_EQ(one->representation(), "[4]");
    EXPECT_EQ(empty->size(), 0u);
    EXPECT_TRUE(ValueVector::isAValidInsertIndex(3, 3));
    EXPECT_FALSE(ValueVector::isAValidIndex(3, 3));
}

TEST(ValueVector, NullAndTypeErrors) {
    auto vector = ints({1, 2});
    auto other = ValueVector::make(vectorOf(TypeString::instance()), false, nullptr);
    struct Case {
        std::string name;
        std::function<void()> call;
        int64_t code;
        std::string domain, message;
    } cases[] = {
        {"set null", [&] { vector->set(0, nullptr); }, 0, "ContainerErrors", "Unexpected null value [set]."},
        {"insert null", [&] { vector->insert(0, nullptr); }, 0, "ContainerErrors", "Unexpected null value [insert]."},
        {"append null", [&] { vector->append(nullptr); }, 0, "ContainerErrors", "Unexpected null value [append]."},
        {"index null", [&] { vector->index(nullptr); }, 0, "ContainerErrors", "Unexpected null value [index]."},
        {"count null", [&] { vector->count(nullptr); }, 0, "ContainerErrors", "Unexpected null value [count]."},
        {"remove null", [&] { vector->remove(nullptr); }, 0, "ContainerErrors", "Unexpected null value [index]."},
        {"extend null", [&] { vector->extend(nullptr); }, 0, "ContainerErrors", "Unexpected null value [extend]."},
        {"equal null", [&] { vector->equal(nullptr); }, 0, "ContainerErrors", "Unexpected null value [equal]."},
        {"compare null", [&] { vector->compare(nullptr); }, 0, "ContainerErrors", "Unexpected null value [compare]."},
        {"set type", [&] { vector->set(0, str("x")); }, 110, "TypeErrors", "expected int64, got string [set]."},
        {"insert type", [&] { vector->insert(2, str("x")); }, 110, "TypeErrors", "expected int64, got string [insert]."},
        {"append type", [&] { vector->append(str("x")); }, 110, "TypeErrors", "expected int64, got string [append]."},
        {"index type", [&] { vector->index(str("x")); }, 110, "TypeErrors", "expected int64, got string [index]."},
        {"count type", [&] { vector->count(str("x")); }, 110, "TypeErrors", "expected int64, got string [count]."},
        // remove runs the checks of index, under its name.
        {"remove type", [&] { vector->remove(str("x")); }, 110, "TypeErrors", "expected int64, got string [index]."},
        {"remove absent", [&] { vector->remove(i64(7)); }, 20, "ContainerErrors", "7 not in container [remove]."},
        // Another vector type is refused even when it is empty.
        {"extend type", [&] { vector->extend(other); }, 110, "TypeErrors",
         "expected vector<int64>, got vector<string> [extend]."},
        {"cast", [&] { ValueVector::cast(i64(1)); }, 110, "TypeErrors", "expected vector, got int64 [cast]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(caught(c.call), kVector, c.domain, c.code, c.message);
    }
    EXPECT_EQ(vector->representation(), "[1, 2]");
}

TEST(ValueVector, ListOperations) {
    auto vector = ints({});
    vector->insert(0, i64(2));
    vector->insert(1, i64(4));
    vector->insert(0, i64(1));
    vector->insert(2, i64(3));
    EXPECT_EQ(vector->representation(), "[1, 2, 3, 4]");
    EXPECT_EQ(vector->front()->representation(), "1");
    EXPECT_EQ(vector->back()->representation(), "4");

    vector->exchange(0, 3);
    EXPECT_EQ(vector->representation(), "[4, 2, 3, 1]");
    vector->exchange(1, 1);
    EXPECT_EQ(vector->representation(), "[4, 2, 3, 1]");

    auto two = vector->at(1);
    EXPECT_EQ(vector->pop(1).get(), two.get());
    EXPECT_EQ(vector->representation(), "[4, 3, 1]");

    vector->append(i64(3));
    EXPECT_EQ(vector->index(i64(3)), 1u);
    EXPECT_EQ(vector->index(i64(9)), std::nullopt);
    EXPECT_EQ(vector->count(i64(3)), 2u);
    vector->remove(i64(3));
    EXPECT_EQ(vector->representation(), "[4, 1, 3]");

    vector->set(2, i64(8));
    EXPECT_EQ(vector->representation(), "[4, 1, 8]");
    vector->clear();
    EXPECT_TRUE(vector->empty());
    EXPECT_EQ(vector->count(i64(1)), 0u);
}

TEST(ValueVector, ElementsAreSharedNotCopied) {
    auto vectorType = vectorOf(vectorOf(TypeInt64::instance()));
    auto outer = ValueVector::make(vectorType, false, nullptr);
    auto inner = ints({1});
    outer->append(inner);
    inner->append(i64(2));
    EXPECT_EQ(outer->at(0).get(), inner.get());
    EXPECT_EQ(outer->representation(), "[[1, 2]]");

    auto other = ValueVector::make(vectorType, false, nullptr);
    other->extend(outer);
    EXPECT_EQ(other->at(0).get(), inner.get());
}

TEST(ValueVector, Extend) {
    auto vector = ints({1, 2});
    vector->extend(ints({}));
    EXPECT_EQ(vector->representation(), "[1, 2]");
    vector->extend(ints({3}));
    EXPECT_EQ(vector->representation(), "[1, 2, 3]");
    // With itself: every element once more, in order, the same objects.
    vector->extend(vector);
    EXPECT_EQ(vector->representation(), "[1, 2, 3, 1, 2, 3]");
    EXPECT_EQ(vector->at(0).get(), vector->at(3).get());
}

TEST(ValueVector, ResizeAndCapacity) {
    auto bytes = ValueVector::make(vectorOf(TypeUInt8::instance()), false, nullptr);
    bytes->resize(3);
    EXPECT_EQ(bytes->representation(), "[0, 0, 0]");
    // A primitive default is one object for every new slot.
    EXPECT_EQ(bytes->at(0).get(), bytes->at(2).get());
    bytes->resize(1);
    EXPECT_EQ(bytes->size(), 1u);
    bytes->resize(1);
    EXPECT_EQ(bytes->size(), 1u);

    // Any other default is made for each slot.
    auto tupleType = TypeTuple::make({TypeInt64::instance()});
    auto tuples = ValueVector::make(vectorOf(tupleType), false, nullptr);
    tuples->resize(3);
    EXPECT_EQ(tuples->representation(), "[(0), (0), (0)]");
    EXPECT_NE(tuples->at(0).get(), tuples->at(1).get());
    EXPECT_NE(tuples->at(1).get(), tuples->at(2).get());

    auto vector = ints({});
    vector->reserve(10);
    EXPECT_EQ(vector->capacity(), 10u);
    vector->reserve(4);
    EXPECT_EQ(vector->capacity(), 10u);
    vector->append(i64(1));
    vector->clear();
    EXPECT_EQ(vector->capacity(), 10u);
    vector->shrinkToFit();
    EXPECT_EQ(vector->capacity(), 0u);
    // Growth: size + max(size, 1) on insertion.
    for (int i = 0; i < 3; ++i)
        vector->append(i64(i));
    EXPECT_EQ(vector->capacity(), 4u);
}

TEST(ValueVector, Texts) {
    const NameSpace geo(UUId::parse("9e000000-0000-0000-0000-0000000000aa"), "geo");
    auto shape = namedValue(TypeCode::Structure, "{x=1}");
    auto anys = ValueVector::make(vectorOf(TypeAny::instance()), false, nullptr);
    anys->append(ValueAny::make(i64(1)));
    anys->append(ValueAny::make(shape));
    auto shapes = ValueVector::make(vectorOf(shape->type()), false, nullptr);
    shapes->append(shape);
    struct Case {
        std::shared_ptr<Value> value;
        std::string representation, description, descriptionInGeo;
    } cases[] = {
        {ints({}), "[]", "[]:vector<int64>", "[]:vector<int64>"},
        {ints({1, -2}), "[1, -2]", "[1, -2]:vector<int64>", "[1, -2]:vector<int64>"},
        {anys, "[Any(1), Any({x=1})]", "[1:int64:any, {x=1}:geo::Shape:any]:vector<any>",
         "[1:int64:any, {x=1}:Shape:any]:vector<any>"},
        {shapes, "[{x=1}]", "[{x=1}]:vector<geo::Shape>", "[{x=1}]:vector<Shape>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.value->representation(), c.representation);
        EXPECT_EQ(c.value->description(), c.description);
        EXPECT_EQ(c.value->descriptionIn(geo), c.descriptionInGeo);
    }
}

TEST(ValueVector, EqualityOrderAndHash) {
    auto strings = ValueVector::make(vectorOf(TypeString::instance()), false, nullptr);
    const int byType = ints({})->type()->runtimeId().compare(strings->type()->runtimeId());
    ASSERT_NE(byType, 1);
    auto vector = ints({1, 2});
    struct Case {
        std::string name;
        std::shared_ptr<Value> a, b;
        bool equal;
        int order;
    } cases[] = {
        {"same object", vector, vector, true, 1},
        {"equal elements", vector, ints({1, 2}), true, 1},
        {"both empty", ints({}), ints({}), true, 1},
        {"empty of other types", ints({}), strings, false, byType},
        // Size decides before the elements.
        {"shorter first", ints({5}), ints({1, 2}), false, 0},
        {"longer last", ints({1, 2}), ints({5}), false, 2},
        {"first differing element", ints({1, 2}), ints({1, 3}), false, 0},
        {"after a tuple", vector, ValueTuple::make({i64(1)}), false, 2},
        {"before a set", vector, namedValue(TypeCode::Set, "{}"), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a->equal(c.b), c.equal);
        EXPECT_EQ(c.a->compare(c.b), c.order);
    }

    EXPECT_EQ(ints({})->hash(), 0u);
    EXPECT_EQ(ints({7})->hash(), i64(7)->hash() + ValueHash::golden);
    EXPECT_EQ(vector->hash(), ints({1, 2})->hash());
}

TEST(ValueVector, FloatingElements) {
    auto doubles = [](std::initializer_list<double> xs) {
        auto vector = ValueVector::make(vectorOf(TypeDouble::instance()), false, nullptr);
        for (double x : xs)
            vector->append(ValueDouble::make(x));
        return vector;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN equals NaN and orders below minus infinity; the zeros are equal.
    EXPECT_TRUE(doubles({nan, 1.0})->equal(doubles({-nan, 1.0})));
    EXPECT_EQ(doubles({nan, 1.0})->compare(doubles({-nan, 1.0})), 1);
    EXPECT_EQ(doubles({nan})->compare(doubles({-inf})), 0);
    EXPECT_EQ(doubles({-inf})->compare(doubles({nan})), 2);
    EXPECT_EQ(doubles({nan})->hash(), doubles({-nan})->hash());
    EXPECT_TRUE(doubles({-0.0})->equal(doubles({0.0})));
    EXPECT_EQ(doubles({-0.0})->hash(), doubles({0.0})->hash());

    // The generic store searches with equal.
    auto zeros = doubles({-0.0, nan});
    EXPECT_EQ(zeros->count(ValueDouble::make(0.0)), 1u);
    EXPECT_EQ(zeros->index(ValueDouble::make(0.0)), 0u);
    EXPECT_EQ(zeros->index(ValueDouble::NaN()), 1u);
}

TEST(ValueVector, CopyIsDeep) {
    auto vectorType = vectorOf(vectorOf(TypeInt64::instance()));
    auto outer = ValueVector::make(vectorType, false, nullptr);
    auto inner = ints({1});
    outer->append(inner);
    auto text = str("t");
    auto strings = ValueVector::make(vectorOf(TypeString::instance()), false, nullptr);
    strings->append(text);

    auto copied = ValueVector::cast(Value::copy(outer));
    EXPECT_NE(copied.get(), outer.get());
    EXPECT_EQ(copied->type().get(), outer->type().get());
    EXPECT_FALSE(copied->isPackSized());
    EXPECT_TRUE(copied->equal(outer));
    EXPECT_NE(copied->at(0).get(), inner.get());
    inner->append(i64(2));
    outer->append(ints({}));
    EXPECT_EQ(copied->representation(), "[[1]]");
    ValueVector::cast(copied->at(0))->append(i64(5));
    EXPECT_EQ(outer->representation(), "[[1, 2], []]");

    // Immutable elements are shared.
    EXPECT_EQ(ValueVector::cast(Value::copy(strings))->at(0).get(), text.get());
}

TEST(ValueVector, CreateGivesANewEmptyGenericVector) {
    auto type = vectorOf(TypeInt64::instance());
    auto a = ValueVector::cast(Value::create(type));
    auto b = Value::create(type);
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(a->empty());
    EXPECT_FALSE(a->isPackSized());
    EXPECT_EQ(a->type().get(), type.get());
    EXPECT_EQ(ValueVector::cast(b).get(), b.get());

    a->checkType("Korvid.Caller", "f", *vectorOf(TypeInt64::instance()));
    expectError(caught([&] { a->checkType("Korvid.Caller", "f", *vectorOf(TypeString::instance())); }),
                "Korvid.Caller", "TypeErrors", 110, "expected vector<string>, got vector<int64> [f].");
}

} // namespace KORVID_UNITY_ID
