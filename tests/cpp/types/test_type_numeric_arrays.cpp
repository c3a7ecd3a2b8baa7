/*
 * Checks the fixed-size numeric arrays vec and mat: their texts, ids and counts, the elements and
 * sizes that make refuses, and the casts back from a plain Type. Both kinds follow the same rules,
 * so most tests run the two side by side and compare the component of the error to see which one
 * refused. The size checks sit right at the limit of 2^63 - 1 bytes, with one case on each side of
 * it.
 */
#include "Korvid_Error.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "test_type_stand_in.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;

TEST(TypeNumericArrays, TextsIdsAndCounts) {
    const auto vec = TypeVec::make(TypeFloat::instance(), 3);
    EXPECT_EQ(vec->typeCode(), TypeCode::Vec);
    EXPECT_EQ(vec->representation(), "vec<float, 3>");
    EXPECT_EQ(vec->description(), "vec<float, 3>");
    EXPECT_EQ(vec->size(), 3u);
    EXPECT_EQ(vec->runtimeId(), TypeHelper::vecRuntimeId(TypeFloat::instance(), 3));

    // A size of zero is valid and is printed like any other.
    const auto empty = TypeVec::make(TypeUInt8::instance(), 0);
    EXPECT_EQ(empty->representation(), "vec<uint8, 0>");
    // One byte per element makes this exactly 2^63 - 1 bytes, the largest size accepted.
    EXPECT_EQ(TypeVec::make(TypeInt8::instance(), INT64_MAX)->representation(), "vec<int8, 9223372036854775807>");
    EXPECT_EQ(TypeVec::make(TypeInt16::instance(), 8)->elementsType()->representation(), "vector<int16>");

    // Columns come first and rows second, both in make and in the text. The count is their
    // product, 4 * 3 = 12, and elementsType forgets the shape.
    const auto mat = TypeMat::make(TypeDouble::instance(), 4, 3);
    EXPECT_EQ(mat->typeCode(), TypeCode::Mat);
    EXPECT_EQ(mat->representation(), "mat<double, 4, 3>");
    EXPECT_EQ(mat->descriptionIn(NameSpace(UUId::create(), "x")), "mat<double, 4, 3>");
    EXPECT_EQ(mat->columns(), 4u);
    EXPECT_EQ(mat->rows(), 3u);
    EXPECT_EQ(mat->count(), 12u);
    EXPECT_EQ(mat->elementsType()->representation(), "vector<double>");
    EXPECT_EQ(mat->runtimeId(), TypeHelper::matRuntimeId(TypeDouble::instance(), 4, 3));
    EXPECT_NE(mat->runtimeId(), TypeMat::make(TypeDouble::instance(), 3, 4)->runtimeId());
}

TEST(TypeNumericArrays, NonNumericElementsAreRefused) {
    const NameSpace app(UUId::create(), "app");
    const auto color = Testing::standIn(TypeCode::Enumeration, app, "Color", "{.Red, .Green}:app::Color");
    // The last entry is a vec of float: its elements are numeric, but the vec is not, so numeric
    // arrays do not nest.
    const std::vector<std::shared_ptr<Type>> refused{TypeBool::instance(), TypeBlobId::instance(),
                                                     TypeString::instance(), color,
                                                     TypeVec::make(TypeFloat::instance(), 2)};
    for (const auto& element : refused) {
        // The message shows the element's description.
        const std::string expected = "the type " + element->description() + " is not a numeric type [make].";
        const Error vec = caught([&] { TypeVec::make(element, 3); });
        EXPECT_EQ(vec.component(), "Korvid.TypeVec");
        EXPECT_EQ(vec.code(), 50);
        EXPECT_EQ(vec.message(), expected);
        const Error mat = caught([&] { TypeMat::make(element, 2, 2); });
        EXPECT_EQ(mat.component(), "Korvid.TypeMat");
        EXPECT_EQ(mat.code(), 50);
        EXPECT_EQ(mat.message(), expected);
    }
    // Spelled out in full, because the loop above takes its expected text from the same
    // description() that the message is made with.
    EXPECT_EQ(caught([&] { TypeVec::make(color, 1); }).message(),
              "the type {.Red, .Green}:app::Color is not a numeric type [make].");
}

TEST(TypeNumericArrays, Cast) {
    const std::shared_ptr<Type> vec = TypeVec::make(TypeFloat::instance(), 3);
    const std::shared_ptr<Type> mat = TypeMat::make(TypeFloat::instance(), 2, 2);
    EXPECT_EQ(TypeVec::cast(vec).get(), vec.get());
    EXPECT_EQ(TypeMat::cast(mat).get(), mat.get());
    // Even between these two related kinds there is no conversion, and the message prints the full
    // type that was found.
    const Error toVec = caught([&] { TypeVec::cast(mat); });
    EXPECT_EQ(toVec.component(), "Korvid.TypeVec");
    EXPECT_EQ(toVec.message(), "expected vec, got mat<float, 2, 2> [cast].");
    const Error toMat = caught([&] { TypeMat::cast(vec); });
    EXPECT_EQ(toMat.component(), "Korvid.TypeMat");
    EXPECT_EQ(toMat.message(), "expected mat, got vec<float, 3> [cast].");
}

// Sizes come from outside (type streams), so counts whose bytes cannot be
// represented are refused before anything multiplies them.
TEST(TypeNumericArrays, SizesWhoseBytesOverflowAreRefused) {
    // The limit is on bytes, not on elements. For double, limit / 8 is 2^60 - 1 elements or 2^63 -
    // 8 bytes, which fits, and one element more makes 2^63, which does not.
    const uint64_t max = UINT64_MAX;
    const uint64_t limit = static_cast<uint64_t>(INT64_MAX);
    EXPECT_NO_THROW(TypeVec::make(TypeUInt8::instance(), limit));
    EXPECT_NO_THROW(TypeVec::make(TypeDouble::instance(), limit / 8));
    EXPECT_NO_THROW(TypeMat::make(TypeInt16::instance(), limit / 2, 1));
    // Zero rows make a matrix of zero bytes, so even the largest column count is accepted.
    EXPECT_NO_THROW(TypeMat::make(TypeDouble::instance(), max, 0));

    KorvidTest::expectError(caught([&] { TypeVec::make(TypeDouble::instance(), limit / 8 + 1); }), "Korvid.TypeVec",
                            "GeneralErrors", 0,
                            "the size of vec<double, 1152921504606846976> exceeds 2^63 - 1 bytes [make].");
    // This byte count still fits in a uint64_t, so it must be refused by the limit and not by a
    // test for wrap-around.
    EXPECT_EQ(caught([&] { TypeVec::make(TypeUInt8::instance(), max); }).component(), "Korvid.TypeVec");
    // The product itself wraps to a small number here.
    KorvidTest::expectError(caught([&] { TypeMat::make(TypeFloat::instance(), uint64_t(1) << 32, uint64_t(1) << 32); }),
                            "Korvid.TypeMat", "GeneralErrors", 0,
                            "the size of mat<float, 4294967296, 4294967296> exceeds 2^63 - 1 bytes [make].");
    // 2^62 elements of two bytes are 2^63 bytes, one past the limit; the accepted int16 matrix
    // above has one column fewer.
    EXPECT_EQ(caught([&] { TypeMat::make(TypeInt16::instance(), limit / 2 + 1, 1); }).component(), "Korvid.TypeMat");
}

} // namespace KORVID_UNITY_ID
