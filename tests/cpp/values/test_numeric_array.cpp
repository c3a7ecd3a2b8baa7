// Tests of NumericArray: scalars of every kind, checks, copies, order, hashes and binary runs.
#include "Korvid_NumericArray.h"
#include "Korvid_StreamBinaryDecoder.h"
#include "Korvid_StreamBinaryEncoder.h"
#include "Korvid_TestSupport.h"
#include "Korvid_Type.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

using ArrayPtr = std::shared_ptr<NumericArray>;

// Added at every step of the hash fold that the hash tests recompute by hand.
constexpr uint64_t kGolden = 0x9e3779b97f4a7c15ULL;
constexpr float kInfF = std::numeric_limits<float>::infinity();

// Fills the array through its raw pointer instead of `set`. The array is made with exactly as many
// elements as the list, so the pointer stays within bounds, and an empty list writes nothing.
ArrayPtr floats(std::initializer_list<float> xs) {
    ArrayPtr a = NumericArray::make(TypeFloat::instance(), xs.size());
    float* p = a->dataFloat("test");
    for (float x : xs)
        *p++ = x;
    return a;
}

// The int32 counterpart of `floats`, with the same rule: one element is allocated for each value
// written.
ArrayPtr int32s(std::initializer_list<int32_t> xs) {
    ArrayPtr a = NumericArray::make(TypeInt32::instance(), xs.size());
    int32_t* p = a->dataInt32("test");
    for (int32_t x : xs)
        *p++ = x;
    return a;
}

} // namespace

// Index 0 is left untouched and index 1 is set, so each representation shows the default beside
// the stored scalar. Many values sit at the edge of their range: a uint32 of 4000000000 would turn
// negative if it were read as signed, and an int8 of -128 would read as 128 if unsigned.
TEST(NumericArray, EveryKindStoresAndHandsOutItsScalars) {
    struct Case {
        std::shared_ptr<Type> type;
        std::shared_ptr<Value> value;
        std::string representation;
    };
    const std::vector<Case> cases{
        {TypeUInt8::instance(), ValueUInt8::make(255), "(0, 255)"},
        {TypeUInt16::instance(), ValueUInt16::make(65535), "(0, 65535)"},
        {TypeUInt32::instance(), ValueUInt32::make(4000000000u), "(0, 4000000000)"},
        {TypeUInt64::instance(), ValueUInt64::make(UINT64_MAX), "(0, 18446744073709551615)"},
        {TypeInt8::instance(), ValueInt8::make(-128), "(0, -128)"},
        {TypeInt16::instance(), ValueInt16::make(-2), "(0, -2)"},
        {TypeInt32::instance(), ValueInt32::make(-70000), "(0, -70000)"},
        {TypeInt64::instance(), ValueInt64::make(INT64_MIN), "(0, -9223372036854775808)"},
        {TypeFloat::instance(), ValueFloat::make(0.1f), "(0.0, 0.1)"},
        {TypeDouble::instance(), ValueDouble::make(-2.5), "(0.0, -2.5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type->representation());
        const ArrayPtr a = NumericArray::make(c.type, 2);
        // The string passed to these methods is the caller's name, which ends up in the error
        // text, as in "Index 0 is out of range [at].".
        EXPECT_EQ(a->size("size"), 2u);
        EXPECT_EQ(a->elementType(), c.type);
        a->set("set", 1, c.value);
        const auto zero = a->at("at", 0);
        const auto got = a->at("at", 1);
        EXPECT_EQ(got->typeCode(), c.type->typeCode());
        EXPECT_EQ(zero->typeCode(), c.type->typeCode());
        EXPECT_TRUE(got->equal(c.value));
        // `at` builds a new value, so the result equals the one that was set but is a different
        // object.
        EXPECT_NE(got.get(), c.value.get());
        EXPECT_EQ(a->representation("representation"), c.representation);
    }
}

TEST(NumericArray, EmptyArray) {
    const ArrayPtr a = NumericArray::make(TypeInt16::instance(), 0);
    EXPECT_EQ(a->size("size"), 0u);
    // With no components the hash keeps the fold's start value, 0.
    EXPECT_EQ(a->hash(), 0u);
    EXPECT_EQ(a->representation("f"), "()");
    EXPECT_FALSE(a->isAValidIndex("f", 0));
    expectError(caught([&] { a->at("at", 0); }), "Korvid.NumericArray", "ContainerErrors", -2,
                "Index 0 is out of range [at].");
    EXPECT_TRUE(a->equal("equal", NumericArray::make(TypeInt16::instance(), 0)));
}

TEST(NumericArray, MakeGivesZerosAndRefusesNonNumericTypes) {
    EXPECT_EQ(NumericArray::make(TypeFloat::instance(), 3)->representation("r"), "(0.0, 0.0, 0.0)");
    EXPECT_EQ(NumericArray::make(TypeUInt64::instance(), 2)->representation("r"), "(0, 0)");
    // The refusal comes from `make` itself, before an array exists, and names the offending type.
    expectError(caught([] { NumericArray::make(TypeString::instance(), 1); }), "Korvid.NumericArray", "PanicErrors",
                0, "Panic: unhandled type string [make].");
}

// Cases that break two rules at once reveal the order of the checks: a null with index 9 reports
// the null, and an int32 with index 9 reports the type. The index is looked at last.
TEST(NumericArray, SetChecksNullThenTypeThenIndexAndChangesNothingOnFailure) {
    const ArrayPtr a = NumericArray::make(TypeInt64::instance(), 2);
    // A nonzero first element makes a partial write visible, since the array must still read (7,
    // 0) after each refused call.
    a->set("set", 0, ValueInt64::make(7));
    struct Case {
        const char* label;
        uint64_t index;
        std::shared_ptr<Value> value;
        int64_t code;
        std::string domain;
        std::string message;
    };
    const std::vector<Case> cases{
        {"null before index", 9, nullptr, 0, "ContainerErrors", "Unexpected null value [set]."},
        {"null at a good index", 0, nullptr, 0, "ContainerErrors", "Unexpected null value [set]."},
        {"type before index", 9, ValueInt32::make(1), 110, "TypeErrors", "expected int64, got int32 [set]."},
        {"no numeric conversion", 0, ValueDouble::One(), 110, "TypeErrors", "expected int64, got double [set]."},
        {"index equal to size", 2, ValueInt64::make(1), -2, "ContainerErrors", "Index 2 is out of range [set]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectError(caught([&] { a->set("set", c.index, c.value); }), "Korvid.NumericArray", c.domain, c.code,
                    c.message);
        EXPECT_EQ(a->representation("r"), "(7, 0)");
    }
}

TEST(NumericArray, AtHandsOutAValueThatSharesNothing) {
    const ArrayPtr a = int32s({5, 6});
    const auto before = a->at("at", 0);
    // Writing to the raw storage after `at` shows that the earlier value holds its own copy: it
    // stays 5 while a new read gives 50.
    a->dataInt32("poke")[0] = 50;
    EXPECT_EQ(before->representation(), "5");
    EXPECT_EQ(a->at("at", 0)->representation(), "50");
    // The caller's name is repeated as given, so a qualified one such as "Vec.at" appears whole in
    // the brackets.
    expectError(caught([&] { a->at("Vec.at", 2); }), "Korvid.NumericArray", "ContainerErrors", -2,
                "Index 2 is out of range [Vec.at].");
    EXPECT_TRUE(a->isAValidIndex("f", 1));
    EXPECT_FALSE(a->isAValidIndex("f", 2));
}

TEST(NumericArray, CopyIsIndependent) {
    const ArrayPtr a = int32s({1, 2, 3});
    const ArrayPtr b = a->copy();
    EXPECT_EQ(b->elementType(), a->elementType());
    EXPECT_TRUE(a->equal("equal", b));
    // The original changes and the copy must not, so the two cannot share storage.
    a->set("set", 0, ValueInt32::make(9));
    EXPECT_EQ(b->representation("r"), "(1, 2, 3)");
    EXPECT_FALSE(a->equal("equal", b));
}

TEST(NumericArray, EqualityAndOrderOfComponents) {
    // Two NaNs that differ in sign bit and payload, to show that the order treats them as one
    // value.
    const float nanA = std::bit_cast<float>(uint32_t{0x7fc00000});
    const float nanB = std::bit_cast<float>(uint32_t{0xffc00123});
    struct Case {
        const char* label;
        ArrayPtr a;
        ArrayPtr b;
        int compare;
    };
    // The last column is the result of `compare`: 0 for less, 1 for equal, 2 for greater. Length
    // decides first, so {1, 2} is below {0, 0, 0} although 1 is above 0. At equal length the first
    // differing component decides, so {1.5, 0} is below {2.5, -1}. NaN ranks below negative
    // infinity, which gives floats a complete order.
    const std::vector<Case> cases{
        {"length first", int32s({1, 2}), int32s({0, 0, 0}), 0},
        {"longer greater", int32s({0, 0, 0}), int32s({9}), 2},
        {"first difference", int32s({1, 5}), int32s({1, 4}), 2},
        {"signed order", int32s({-1}), int32s({0}), 0},
        {"same components", int32s({3, 4}), int32s({3, 4}), 1},
        {"nan equals nan", floats({1, nanA}), floats({1, nanA}), 1},
        {"nan bits do not matter", floats({nanA}), floats({nanB}), 1},
        {"nan below -inf", floats({nanA}), floats({-kInfF}), 0},
        {"-inf above nan", floats({-kInfF}), floats({nanB}), 2},
        {"-0 equals +0", floats({-0.0f}), floats({0.0f}), 1},
        {"real order", floats({1.5f, 0}), floats({2.5f, -1}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.a->compare("compare", c.b), c.compare);
        EXPECT_EQ(c.a->equal("equal", c.b), c.compare == 1);
        // Arrays that compare equal must hash alike. That includes -0 with +0 and NaNs of
        // different bits, so the hash cannot be taken from the raw bytes.
        if (c.compare == 1) {
            EXPECT_EQ(c.a->hash(), c.b->hash());
        }
    }
    // Comparing an array with itself must give equality even for NaN, where the built-in == on
    // floats would say false.
    const ArrayPtr self = floats({nanA});
    EXPECT_TRUE(self->equal("equal", self));
    EXPECT_EQ(self->compare("compare", self), 1);

    // Both arrays hold a single zero, so the element type is all that differs. The message names
    // the argument's type as the expected one and the receiver's as the one it got.
    const ArrayPtr unsigned8 = NumericArray::make(TypeUInt8::instance(), 1);
    const ArrayPtr signed8 = NumericArray::make(TypeInt8::instance(), 1);
    expectError(caught([&] { unsigned8->equal("equal", signed8); }), "Korvid.NumericArray", "TypeErrors", 51,
                "expected element type int8, got uint8 for equal.");
    expectError(caught([&] { unsigned8->compare("Vec.compare", signed8); }), "Korvid.NumericArray", "TypeErrors",
                51, "expected element type int8, got uint8 for Vec.compare.");
}

TEST(NumericArray, HashFoldsComponentHashes) {
    // The fold starts at 0, so a single component gives its hash plus the constant. The int8 -1
    // hashes as 64 one bits, being sign-extended, and the sum wraps around; the uint8 255 has the
    // same byte but hashes as 255.
    const ArrayPtr minusOne = NumericArray::make(TypeInt8::instance(), 1);
    minusOne->set("set", 0, ValueInt8::make(-1));
    EXPECT_EQ(minusOne->hash(), 0xffffffffffffffffULL + kGolden);
    const ArrayPtr max8 = NumericArray::make(TypeUInt8::instance(), 1);
    max8->set("set", 0, ValueUInt8::make(255));
    EXPECT_EQ(max8->hash(), 255 + kGolden);

    // The state after the component 3. The next step mixes shifted copies of this state with the
    // 4, which makes the result depend on the order of the components.
    const uint64_t h1 = 3 + kGolden;
    EXPECT_EQ(int32s({3, 4})->hash(), h1 ^ (4 + kGolden + (h1 << 6) + (h1 >> 2)));

    // Components hash as the scalar values `at` hands out.
    const ArrayPtr reals = floats({2.5f, -0.0f, std::bit_cast<float>(uint32_t{0xffc00001})});
    // Repeats the fold from its start value over the hashes of the values read back, so array and
    // scalar hashing must agree for -0.0 and NaN too.
    uint64_t expected = 0;
    for (uint64_t i = 0; i < 3; ++i) {
        const uint64_t m = reals->at("at", i)->hash();
        expected = expected ^ (m + kGolden + (expected << 6) + (expected >> 2));
    }
    EXPECT_EQ(reals->hash(), expected);
    // The text keeps the sign of -0.0, although equality ignores it.
    EXPECT_EQ(reals->representation("r"), "(2.5, -0.0, nan)");
}

TEST(NumericArray, DataAccessorsMatchTheElementKind) {
    const ArrayPtr a = NumericArray::make(TypeFloat::instance(), 2);
    EXPECT_NE(a->dataFloat("data"), nullptr);
    // Here the array's own type is the expected one, and the type of the accessor is what it got.
    expectError(caught([&] { a->dataInt32("toTuple"); }), "Korvid.NumericArray", "TypeErrors", 51,
                "expected element type float, got int32 for toTuple.");
    expectError(caught([&] { a->dataDouble("toTuple"); }), "Korvid.NumericArray", "TypeErrors", 51,
                "expected element type float, got double for toTuple.");
    const ArrayPtr b = NumericArray::make(TypeUInt16::instance(), 1);
    EXPECT_NO_THROW(b->dataUInt16("f"));
    // Equal width is not enough: a uint16 array refuses the int16 accessor.
    expectError(caught([&] { b->dataInt16("f"); }), "Korvid.NumericArray", "TypeErrors", 51,
                "expected element type uint16, got int16 for f.");
}

TEST(NumericArray, WritesAndReadsOneRunWithoutACount) {
    const ArrayPtr a = NumericArray::make(TypeInt16::instance(), 3);
    a->set("set", 0, ValueInt16::make(1));
    a->set("set", 1, ValueInt16::make(-2));
    a->set("set", 2, ValueInt16::make(3));
    const auto encoder = StreamBinaryEncoder::make();
    a->write("write", *encoder);
    const Blob bytes = encoder->endEncoding();
    // Three int16 elements take six bytes with no count in front. Each is little-endian: 1 is 01
    // 00, and -2, which is 0xfffe, is fe ff.
    EXPECT_EQ(bytes, (Blob{0x01, 0x00, 0xfe, 0xff, 0x03, 0x00}));

    // The bytes carry no length, so the reader must first make an array of the right type and
    // size.
    const ArrayPtr b = NumericArray::make(TypeInt16::instance(), 3);
    b->read("read", *StreamBinaryDecoder::make(bytes));
    EXPECT_TRUE(a->equal("equal", b));

    // Four elements need 8 bytes and the run has 6. The error belongs to the stream's domain, not
    // to the array's.
    const ArrayPtr tooLong = NumericArray::make(TypeInt16::instance(), 4);
    const Error e = caught([&] { tooLong->read("read", *StreamBinaryDecoder::make(bytes)); });
    EXPECT_EQ(e.domain(), "StreamErrors");
    EXPECT_EQ(e.code(), 2);

    const ArrayPtr d = NumericArray::make(TypeDouble::instance(), 1);
    d->set("set", 0, ValueDouble::make(1.5));
    const auto doubleEncoder = StreamBinaryEncoder::make();
    d->write("write", *doubleEncoder);
    // 1.5 is 0x3ff8000000000000 as a double, so in little-endian order f8 3f comes last.
    EXPECT_EQ(doubleEncoder->endEncoding(), (Blob{0, 0, 0, 0, 0, 0, 0xf8, 0x3f}));
}

} // namespace KORVID_UNITY_ID
