// Tests of the mat value: identity defaults, texts, column-major indexes, errors, copies and order.
#include "Korvid_NumericArray.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeVec.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// The component name that the error cases below must report, including the one raised by the
// static cast.
const std::string kMat = "Korvid.ValueMat";

// Columns come first, then rows: int32Mat(3, 2) has three columns of two rows. Swapping the two
// would still build a mat, but with another shape.
std::shared_ptr<TypeMat> int32Mat(uint64_t columns, uint64_t rows) {
    return TypeMat::make(TypeInt32::instance(), columns, rows);
}

// A mat whose flat component i holds i.
std::shared_ptr<ValueMat> counting(uint64_t columns, uint64_t rows) {
    // A new mat starts as the identity, so the loop has to overwrite the diagonal as well. For 2
    // by 2 the result is [(0, 1), (2, 3)]: a component's value tells its flat index.
    auto mat = ValueMat::make(int32Mat(columns, rows));
    for (uint64_t i = 0; i < mat->size(); ++i)
        mat->set(i, ValueInt32::make(static_cast<int32_t>(i)));
    return mat;
}

} // namespace

TEST(ValueMat, IdentityDefaultsAndTexts) {
    // The texts hold no namespaced type name, so descriptionIn(geo) has nothing to shorten and
    // must equal description().
    const NameSpace geo(UUId::parse("9e000000-0000-0000-0000-0000000000aa"), "geo");
    // The description also serves as the trace text, so a failure shows which shape it belongs to.
    // In a mat that is not square the ones stand where column equals row: of 3 columns by 2 rows,
    // the last column stays (0, 0).
    struct Case {
        std::shared_ptr<Value> value;
        std::string description;
    } cases[] = {
        {Value::create(int32Mat(2, 2)), "[(1, 0), (0, 1)]:mat<int32, 2, 2>"},
        // Columns first: three columns of two rows.
        {ValueMat::make(int32Mat(3, 2)), "[(1, 0), (0, 1), (0, 0)]:mat<int32, 3, 2>"},
        {ValueMat::make(int32Mat(2, 3)), "[(1, 0, 0), (0, 1, 0)]:mat<int32, 2, 3>"},
        {ValueMat::make(int32Mat(2, 0)), "[(), ()]:mat<int32, 2, 0>"},
        {ValueMat::make(int32Mat(0, 2)), "[]:mat<int32, 0, 2>"},
        {ValueMat::make(TypeMat::make(TypeFloat::instance(), 2, 2)), "[(1.0, 0.0), (0.0, 1.0)]:mat<float, 2, 2>"},
        {counting(2, 3), "[(0, 1, 2), (3, 4, 5)]:mat<int32, 2, 3>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.value->typeCode(), TypeCode::Mat);
        EXPECT_EQ(c.value->description(), c.description);
        EXPECT_EQ(c.value->descriptionIn(geo), c.description);
        EXPECT_EQ(c.value->representation() + ":" + c.value->type()->representation(), c.description);
    }
    // A mat can be changed through set, so two defaults of one type must be separate objects; a
    // shared one would show one holder's changes to the other.
    EXPECT_NE(Value::create(int32Mat(2, 2)).get(), Value::create(int32Mat(2, 2)).get());
}

TEST(ValueMat, ColumnMajorIndexes) {
    // The flat index is column * rows + row. With two rows, (1, 0) is 1 * 2 + 0 = 2 and (0, 1) is
    // 1; a row-major layout would swap these two.
    auto mat = counting(2, 2);
    EXPECT_EQ(mat->at(1, 0)->representation(), "2");
    EXPECT_EQ(mat->at(3)->representation(), "3");
    EXPECT_EQ(mat->at(0, 1)->representation(), "1");
    // Written by column and row, read back flat: 1 * 2 + 1 = 3, so both forms reach the same
    // component.
    mat->set(1, 1, ValueInt32::make(40));
    EXPECT_EQ(mat->at(3)->representation(), "40");
    EXPECT_TRUE(mat->isAValidIndex(3));
    EXPECT_FALSE(mat->isAValidIndex(4));
    EXPECT_TRUE(mat->isAValidIndex(1, 1));
    EXPECT_FALSE(mat->isAValidIndex(2, 0));
    // Column 0, row 2 would compute to flat index 2, which is within the size of 4. The row
    // therefore has to be tested against its own bound, not just the computed index.
    EXPECT_FALSE(mat->isAValidIndex(0, 2));
    EXPECT_EQ(counting(3, 2)->toVector()->description(), "[0, 1, 2, 3, 4, 5]:vector<int32>");
    EXPECT_EQ(ValueMat::make(int32Mat(2, 2))->toVector()->representation(), "[1, 0, 0, 1]");
}

TEST(ValueMat, IndexAndValueErrors) {
    auto mat = counting(2, 2);
    // Three columns of no rows hold 3 * 0 = 0 components. With zero rows a flat index cannot be
    // divided into column and row, so the error for at(7) below reports it as (0, 7).
    auto noRows = ValueMat::make(int32Mat(3, 0));
    EXPECT_EQ(noRows->size(), 0u);
    EXPECT_FALSE(noRows->isAValidIndex(0));
    EXPECT_FALSE(noRows->isAValidIndex(0, 0));

    // An int32 is valid for this mat, so the cases that pass it can fail on the range alone.
    auto one = ValueInt32::make(1);
    // Flat indexes in the messages are split by the two rows: 5 gives column 5 / 2 = 2 and row 5 %
    // 2 = 1, and 4 gives (2, 0). UINT64_MAX gives 9223372036854775807 with remainder 1, so the
    // full unsigned range must survive into the text. The lambdas capture by reference and run
    // later, in the loop, on the same mat.
    struct Case {
        std::string what;
        std::function<void()> run;
        std::string domain;
        int64_t code;
        std::string message;
    } cases[] = {
        {"column past the end", [&] { mat->at(2, 0); }, "ContainerErrors", -2, "Index (2, 0) is out of range [at]."},
        {"row past the end", [&] { mat->at(0, 2); }, "ContainerErrors", -2, "Index (0, 2) is out of range [at]."},
        // A flat index reports the column and row it names.
        {"flat past the end", [&] { mat->at(5); }, "ContainerErrors", -2, "Index (2, 1) is out of range [at]."},
        {"flat without rows", [&] { noRows->at(7); }, "ContainerErrors", -2, "Index (0, 7) is out of range [at]."},
        {"set past the end", [&] { mat->set(1, 2, one); }, "ContainerErrors", -2,
         "Index (1, 2) is out of range [set]."},
        {"set flat past the end", [&] { mat->set(4, one); }, "ContainerErrors", -2,
         "Index (2, 0) is out of range [set]."},
        {"huge flat index", [&] { mat->at(UINT64_MAX); }, "ContainerErrors", -2,
         "Index (9223372036854775807, 1) is out of range [at]."},
        // Null, then the type, then the range.
        {"set null out of range", [&] { mat->set(9, 9, nullptr); }, "ContainerErrors", 0,
         "Unexpected null value [set]."},
        {"set int64 out of range", [&] { mat->set(9, 9, ValueInt64::make(1)); }, "TypeErrors", 110,
         "expected int32, got int64 [set]."},
        {"set flat int64", [&] { mat->set(0, ValueInt64::make(1)); }, "TypeErrors", 110,
         "expected int32, got int64 [set]."},
        {"cast", [] { ValueMat::cast(ValueInt32::make(1)); }, "TypeErrors", 110, "expected mat, got int32 [cast]."},
        {"element type", [&] { mat->checkElementType("toBlob", TypeCode::Float); }, "TypeErrors", 51,
         "expected element type int32, got float for toBlob."},
        {"equal null", [&] { mat->equal(nullptr); }, "ContainerErrors", 0, "Unexpected null value [equal]."},
        {"compare null", [&] { mat->compare(nullptr); }, "ContainerErrors", 0, "Unexpected null value [compare]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectError(caught(c.run), kMat, c.domain, c.code, c.message);
    }
    // The refused sets changed nothing. This matters most for the int64 set at flat index 0, where
    // the index was valid and just the type was wrong.
    EXPECT_EQ(mat->representation(), "[(0, 1), (2, 3)]");
    mat->checkElementType("toBlob", TypeCode::Int32);
    EXPECT_EQ(mat->elementTypeCode(), TypeCode::Int32);
}

TEST(ValueMat, CopyKeepsTheComponentsAsTheyAre) {
    auto mat = ValueMat::make(int32Mat(2, 2));
    // A 7 on the diagonal tells a true copy from a fresh default, which would have 1 there.
    mat->set(0, 0, ValueInt32::make(7));
    auto copied = ValueMat::cast(Value::copy(mat));
    EXPECT_NE(copied.get(), mat.get());
    EXPECT_EQ(copied->type().get(), mat->type().get());
    // No identity is written over the copied diagonal.
    EXPECT_EQ(copied->representation(), "[(7, 0), (0, 1)]");
    EXPECT_TRUE(copied->equal(mat));
    // The source changes after the copy was made; the copy still showing 1 at (1, 1) proves that
    // the two share no component storage.
    mat->set(1, 1, ValueInt32::make(8));
    EXPECT_EQ(copied->representation(), "[(7, 0), (0, 1)]");

    // The last argument of make decides whether the identity is written into the given array. The
    // order of the two calls counts: with false the zeros are still seen, while with true the same
    // array is filled with the identity. The mat holds the array itself, so the ones are visible
    // through it afterwards.
    auto array = NumericArray::make(TypeInt32::instance(), 4);
    EXPECT_EQ(ValueMat::make(int32Mat(2, 2), array, false)->representation(), "[(0, 0), (0, 0)]");
    EXPECT_EQ(ValueMat::make(int32Mat(2, 2), array, true)->numericArray().get(), array.get());
    EXPECT_EQ(array->representation("check"), "(1, 0, 0, 1)");
}

TEST(ValueMat, EqualityOrderAndHash) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One column of one row, so a comparison of two such mats rests on a single double.
    auto doubles = [&](double x) {
        auto mat = ValueMat::make(TypeMat::make(TypeDouble::instance(), 1, 1));
        mat->set(0, ValueDouble::make(x));
        return mat;
    };
    auto square = ValueMat::make(int32Mat(2, 2));
    auto wide = ValueMat::make(int32Mat(4, 1));
    // compare gives 0 for below, 1 for same and 2 for above. Mats of different types follow their
    // runtime ids, so the expected order is computed here, not written as a constant. The
    // assertion makes sure the two ids really differ.
    const int squareVsWide = square->type()->runtimeId().compare(wide->type()->runtimeId());
    ASSERT_NE(squareVsWide, 1);
    auto vec = ValueVec::make(TypeVec::make(TypeInt32::instance(), 4));

    // In the components case 0, 1, 2, 3 meets the identity's 1, 0, 0, 1: the first component
    // already differs, 0 < 1, and gives 0 although a later one, 3 against 1, points the other way.
    struct Case {
        std::string what;
        std::shared_ptr<Value> a, b;
        bool equal;
        int order;
    } cases[] = {
        {"NaN equals NaN", doubles(nan), doubles(nan), true, 1},
        {"zeros of both signs", doubles(0.0), doubles(-0.0), true, 1},
        {"NaN below -inf", doubles(nan), doubles(-std::numeric_limits<double>::infinity()), false, 0},
        {"components", counting(2, 2), square, false, 0},
        {"same count, other shape", square, wide, false, squareVsWide},
        {"after the vecs", square, vec, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a->equal(c.b), c.equal);
        EXPECT_EQ(c.a->compare(c.b), c.order);
        // Equal values must hash alike, also where their bits differ, as with 0.0 and -0.0.
        // Unequal values may collide, so nothing is asked of their hashes.
        if (c.equal) {
            EXPECT_EQ(c.a->hash(), c.b->hash());
        }
    }
    // The type does not enter the hash: a vec of the same components hashes alike.
    vec->set(0, ValueInt32::make(1));
    // The vec now holds 1, 0, 0, 1, the flat components of the 2 by 2 identity.
    vec->set(3, ValueInt32::make(1));
    EXPECT_EQ(square->hash(), vec->hash());
}

} // namespace KORVID_UNITY_ID
