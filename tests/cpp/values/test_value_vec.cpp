// Tests of the vec value: defaults, texts, checks in the array, NaN rules of order, copies and cast.
#include "Korvid_NumericArray.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

const std::string kVec = "Korvid.ValueVec";
const std::string kArray = "Korvid.NumericArray";

std::shared_ptr<ValueVec> int32Vec(uint64_t size) { return ValueVec::make(TypeVec::make(TypeInt32::instance(), size)); }

std::shared_ptr<ValueVec> floatVec(float a, float b) {
    auto vec = ValueVec::make(TypeVec::make(TypeFloat::instance(), 2));
    vec->set(0, ValueFloat::make(a));
    vec->set(1, ValueFloat::make(b));
    return vec;
}

} // namespace

TEST(ValueVec, DefaultsAndTexts) {
    const NameSpace geo(UUId::parse("9e000000-0000-0000-0000-0000000000aa"), "geo");
    auto mixed = int32Vec(3);
    mixed->set(1, ValueInt32::make(-7));
    struct Case {
        std::shared_ptr<Value> value;
        std::string representation, description;
    } cases[] = {
        {Value::create(TypeVec::make(TypeInt32::instance(), 3)), "(0, 0, 0)", "(0, 0, 0):vec<int32, 3>"},
        {int32Vec(0), "()", "():vec<int32, 0>"},
        {mixed, "(0, -7, 0)", "(0, -7, 0):vec<int32, 3>"},
        {floatVec(0.5f, -0.0f), "(0.5, -0.0)", "(0.5, -0.0):vec<float, 2>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.value->typeCode(), TypeCode::Vec);
        EXPECT_EQ(c.value->representation(), c.representation);
        EXPECT_EQ(c.value->description(), c.description);
        EXPECT_EQ(c.value->descriptionIn(geo), c.description);
    }
    auto type = TypeVec::make(TypeInt32::instance(), 3);
    EXPECT_NE(Value::create(type).get(), Value::create(type).get());
    EXPECT_EQ(Value::create(type)->type().get(), type.get());
}

TEST(ValueVec, AtAndSetCheckInTheArray) {
    auto vec = int32Vec(2);
    vec->set(1, ValueInt32::make(5));
    EXPECT_EQ(vec->size(), 2u);
    EXPECT_TRUE(vec->isAValidIndex(1));
    EXPECT_FALSE(vec->isAValidIndex(2));
    auto first = vec->at(1);
    EXPECT_EQ(first->description(), "5:int32");
    // at makes a new scalar per call, detached from the array.
    EXPECT_NE(vec->at(1).get(), first.get());
    vec->set(1, ValueInt32::make(6));
    EXPECT_EQ(first->representation(), "5");

    struct Case {
        std::string what;
        std::function<void()> run;
        std::string domain;
        int64_t code;
        std::string message;
    } cases[] = {
        {"at past the end", [&] { vec->at(2); }, "ContainerErrors", -2, "Index 2 is out of range [at]."},
        {"set past the end", [&] { vec->set(2, ValueInt32::make(1)); }, "ContainerErrors", -2,
         "Index 2 is out of range [set]."},
        {"set null", [&] { vec->set(9, nullptr); }, "ContainerErrors", 0, "Unexpected null value [set]."},
        // No numeric conversion; the type is checked before the index.
        {"set int64", [&] { vec->set(9, ValueInt64::make(1)); }, "TypeErrors", 110,
         "expected int32, got int64 [set]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectError(caught(c.run), kArray, c.domain, c.code, c.message);
    }
    EXPECT_EQ(vec->representation(), "(0, 6)");
}

TEST(ValueVec, EqualityOrderAndHashKeepTheNaNRules) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto withNaN = floatVec(nan, 1.0f);
    auto doubles = ValueVec::make(TypeVec::make(TypeDouble::instance(), 2));
    auto int3 = int32Vec(3);
    auto int2 = int32Vec(2);
    const int floatVsDouble = withNaN->type()->runtimeId().compare(doubles->type()->runtimeId());
    const int int2VsInt3 = int2->type()->runtimeId().compare(int3->type()->runtimeId());
    ASSERT_NE(floatVsDouble, 1);
    ASSERT_NE(int2VsInt3, 1);

    struct Case {
        std::string what;
        std::shared_ptr<Value> a, b;
        bool equal;
        int order;
    } cases[] = {
        {"NaN equals NaN", withNaN, Value::copy(withNaN), true, 1},
        {"zeros of both signs", floatVec(0.0f, 1.0f), floatVec(-0.0f, 1.0f), true, 1},
        {"NaN below -inf", floatVec(nan, 0.0f), floatVec(-inf, 0.0f), false, 0},
        {"first differing component", floatVec(1.0f, 3.0f), floatVec(1.0f, 2.0f), false, 2},
        {"float and double vecs order by type id", withNaN, doubles, false, floatVsDouble},
        // Sizes do not decide: the types' ids do.
        {"sizes order by type id", int2, int3, false, int2VsInt3},
        {"after the scalars", int2, ValueInt32::make(0), false, 2},
        {"before the vectors", int2, Value::create(TypeVector::make(TypeInt32::instance())), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a->equal(c.b), c.equal);
        EXPECT_EQ(c.a->compare(c.b), c.order);
        if (c.equal) {
            EXPECT_EQ(c.a->hash(), c.b->hash());
        }
    }

    // The type does not enter the hash.
    auto minusOne = ValueVec::make(TypeVec::make(TypeInt8::instance(), 1));
    minusOne->set(0, ValueInt8::make(-1));
    EXPECT_EQ(minusOne->hash(), ValueHash::combine(0, 0xffffffffffffffffULL));
    EXPECT_EQ(int32Vec(0)->hash(), 0u);
    EXPECT_EQ(int2->hash(), int2->numericArray()->hash());

    expectError(caught([&] { int2->equal(nullptr); }), kVec, "ContainerErrors", 0, "Unexpected null value [equal].");
    expectError(caught([&] { int2->compare(nullptr); }), kVec, "ContainerErrors", 0,
                "Unexpected null value [compare].");
}

TEST(ValueVec, CopyIsIndependent) {
    auto vec = int32Vec(2);
    vec->set(0, ValueInt32::make(4));
    auto copied = ValueVec::cast(Value::copy(vec));
    EXPECT_NE(copied.get(), vec.get());
    EXPECT_NE(copied->numericArray().get(), vec->numericArray().get());
    EXPECT_EQ(copied->type().get(), vec->type().get());
    EXPECT_TRUE(copied->equal(vec));
    vec->set(0, ValueInt32::make(5));
    EXPECT_EQ(copied->representation(), "(4, 0)");
}

TEST(ValueVec, ToVectorCastAndCheckType) {
    auto vec = int32Vec(3);
    vec->set(2, ValueInt32::make(9));
    auto vector = vec->toVector();
    EXPECT_EQ(vector->description(), "[0, 0, 9]:vector<int32>");
    EXPECT_EQ(vector->type().get(), vec->typeVec()->elementsType().get());
    EXPECT_FALSE(vector->isPackSized());
    EXPECT_EQ(int32Vec(0)->toVector()->size(), 0u);

    std::shared_ptr<Value> asValue = vec;
    EXPECT_EQ(ValueVec::cast(asValue).get(), vec.get());
    expectError(caught([] { ValueVec::cast(ValueInt32::make(1)); }), kVec, "TypeErrors", 110,
                "expected vec, got int32 [cast].");

    vec->checkType("Korvid.Caller", "use", *TypeVec::make(TypeInt32::instance(), 3));
    expectError(caught([&] { vec->checkType("Korvid.Caller", "use", *TypeVec::make(TypeInt32::instance(), 2)); }),
                "Korvid.Caller", "TypeErrors", 110, "expected vec<int32, 2>, got vec<int32, 3> [use].");
}

TEST(ValueVec, MakeOverAGivenArray) {
    auto array = NumericArray::make(TypeDouble::instance(), 2);
    array->set("fill", 1, ValueDouble::make(2.5));
    auto vec = ValueVec::make(TypeVec::make(TypeDouble::instance(), 2), array);
    EXPECT_EQ(vec->numericArray().get(), array.get());
    EXPECT_EQ(vec->representation(), "(0.0, 2.5)");
}

} // namespace KORVID_UNITY_ID
