// Tests of the scalar values: texts, factories, hashes, order within and across kinds, cast and checks.
#include "Korvid_NameSpace.h"
#include "Korvid_TestSupport.h"
#include "Korvid_Type.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_ValueBool.h"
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
#include "Korvid_ValueVoid.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

using ValuePtr = std::shared_ptr<Value>;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kInfF = std::numeric_limits<float>::infinity();

// The representation is the bare value and the description adds a colon and the type name, as in
// "7" and "7:uint32". Void is the exception, since both of its texts are "void".
struct TextCase {
    const char* label;
    ValuePtr value;
    std::string representation;
    std::string description;
};

} // namespace

TEST(ValueScalars, RepresentationAndDescriptionTexts) {
    // Reals print with six significant digits, so 0.1 + 0.2 reads "0.3" and 1234567.5 reads
    // "1.23457e+06". A whole number is written out in full with ".0" added, as 1e20 shows. The
    // suffix therefore marks a whole value: 123456.7 rounds to "123457" and gets no ".0". These
    // texts can lose digits and do not always give the same number back.
    const std::vector<TextCase> cases{
        {"void", ValueVoid::make(), "void", "void"},
        {"true", ValueBool::True(), "true", "true:bool"},
        {"false", ValueBool::make(false), "false", "false:bool"},
        {"uint8 max", ValueUInt8::make(255), "255", "255:uint8"},
        {"uint16", ValueUInt16::make(65535), "65535", "65535:uint16"},
        {"uint32", ValueUInt32::make(7), "7", "7:uint32"},
        {"uint64 max", ValueUInt64::make(UINT64_MAX), "18446744073709551615", "18446744073709551615:uint64"},
        {"int8 min", ValueInt8::make(-128), "-128", "-128:int8"},
        {"int16", ValueInt16::make(-3), "-3", "-3:int16"},
        {"int32", ValueInt32::make(-7), "-7", "-7:int32"},
        {"int64 min", ValueInt64::make(INT64_MIN), "-9223372036854775808", "-9223372036854775808:int64"},
        {"int64 zero", ValueInt64::Zero(), "0", "0:int64"},
        {"float 0.1", ValueFloat::make(0.1f), "0.1", "0.1:float"},
        {"float 2^24", ValueFloat::make(16777216.0f), "16777216.0", "16777216.0:float"},
        {"float inf", ValueFloat::make(kInfF), "inf", "inf:float"},
        {"float -inf", ValueFloat::NegInf(), "-inf", "-inf:float"},
        {"float nan", ValueFloat::NaN(), "nan", "nan:float"},
        {"float zero", ValueFloat::Zero(), "0.0", "0.0:float"},
        {"float one", ValueFloat::One(), "1.0", "1.0:float"},
        {"double 3", ValueDouble::make(3.0), "3.0", "3.0:double"},
        {"double -3", ValueDouble::make(-3.0), "-3.0", "-3.0:double"},
        {"double 2.5", ValueDouble::make(2.5), "2.5", "2.5:double"},
        {"double -0.5", ValueDouble::make(-0.5), "-0.5", "-0.5:double"},
        {"double 3.14159265", ValueDouble::make(3.14159265), "3.14159", "3.14159:double"},
        {"double 1234567.5", ValueDouble::make(1234567.5), "1.23457e+06", "1.23457e+06:double"},
        {"double 123456.7", ValueDouble::make(123456.7), "123457", "123457:double"},
        {"double 1e-7", ValueDouble::make(0.0000001), "1e-07", "1e-07:double"},
        {"double 1e20", ValueDouble::make(1e20), "100000000000000000000.0", "100000000000000000000.0:double"},
        {"double 0.1+0.2", ValueDouble::make(0.1 + 0.2), "0.3", "0.3:double"},
        {"double -0.0", ValueDouble::make(-0.0), "-0.0", "-0.0:double"},
        {"double inf", ValueDouble::make(kInf), "inf", "inf:double"},
        {"double -inf", ValueDouble::make(-kInf), "-inf", "-inf:double"},
        {"double nan", ValueDouble::make(std::numeric_limits<double>::quiet_NaN()), "nan", "nan:double"},
    };
    // A namespace with a fresh id that has nothing to do with the scalar types. Their descriptions
    // carry no namespace prefix, so the text seen from here has to match the plain description.
    const NameSpace elsewhere(UUId::create(), "Elsewhere");
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value->representation(), c.representation);
        EXPECT_EQ(c.value->description(), c.description);
        EXPECT_EQ(c.value->descriptionIn(elsewhere), c.description);
    }
}

TEST(ValueScalars, RealFactoriesCanonicalise) {
    // Both patterns have the exponent bits all set and a non-zero fraction, which makes them NaNs.
    // The first has the sign bit set, the second has the quiet bit clear and carries the payload
    // 0x123. They are built from bits because an ordinary literal cannot spell them.
    const double negativeNaN = std::bit_cast<double>(uint64_t{0xfff8000000000001});
    const double payloadNaN = std::bit_cast<double>(uint64_t{0x7ff0000000000123});
    // EXPECT_EQ on two shared pointers compares addresses, so this demands the one shared NaN
    // object and not merely some NaN. Comparing the doubles themselves would fail, because a NaN
    // is unequal to itself.
    EXPECT_EQ(ValueDouble::make(negativeNaN), ValueDouble::NaN());
    EXPECT_EQ(ValueDouble::make(payloadNaN), ValueDouble::NaN());
    // The bits are compared because they fix the sign and payload of the shared NaN, which a
    // floating point comparison cannot see. The NaN hash expected further down is this same
    // pattern.
    EXPECT_EQ(std::bit_cast<uint64_t>(ValueDouble::NaN()->value()), 0x7ff8000000000000u);
    EXPECT_EQ(std::bit_cast<uint64_t>(ValueDouble::Inf()->value()), 0x7ff0000000000000u);
    EXPECT_EQ(std::bit_cast<uint64_t>(ValueDouble::NegInf()->value()), 0xfff0000000000000u);
    EXPECT_EQ(ValueDouble::make(kInf), ValueDouble::Inf());
    EXPECT_EQ(ValueDouble::make(-kInf), ValueDouble::NegInf());
    EXPECT_EQ(ValueDouble::make(0.0), ValueDouble::Zero());
    EXPECT_EQ(ValueDouble::make(1.0), ValueDouble::One());

    // The float counterpart of the negative NaN: sign bit set, quiet bit set, payload 1. It too
    // has to collapse into the shared object.
    const float negativeNaNF = std::bit_cast<float>(uint32_t{0xffc00001});
    EXPECT_EQ(ValueFloat::make(negativeNaNF), ValueFloat::NaN());
    EXPECT_EQ(std::bit_cast<uint32_t>(ValueFloat::NaN()->value()), 0x7fc00000u);
    EXPECT_EQ(std::bit_cast<uint32_t>(ValueFloat::Inf()->value()), 0x7f800000u);
    EXPECT_EQ(std::bit_cast<uint32_t>(ValueFloat::NegInf()->value()), 0xff800000u);
    EXPECT_EQ(ValueFloat::make(-kInfF), ValueFloat::NegInf());
    EXPECT_EQ(ValueFloat::make(0.0f), ValueFloat::Zero());
    EXPECT_EQ(ValueFloat::make(1.0f), ValueFloat::One());

    // -0.0 keeps its sign in a new object, yet is the same number as +0.0.
    const ValuePtr negativeZero = ValueDouble::make(-0.0);
    // In C++ -0.0 == 0.0 is true, so a factory that picked the shared zero by that test would lose
    // the sign. The different address and the sign bit together show that it is kept.
    EXPECT_NE(negativeZero, ValueDouble::Zero());
    EXPECT_TRUE(std::signbit(ValueDouble::cast(negativeZero)->value()));
    EXPECT_TRUE(negativeZero->equal(ValueDouble::Zero()));
    // compare answers 0 for less, 1 for equal and 2 for greater, so 1 here means the two zeros
    // tie. Reading the result as negative, zero or positive would be wrong.
    EXPECT_EQ(negativeZero->compare(ValueDouble::Zero()), 1);
    // Equal values need equal hashes, so the set sign bit of -0.0 must not reach the hash.
    EXPECT_EQ(negativeZero->hash(), 0u);
    EXPECT_NE(ValueFloat::make(-0.0f), ValueFloat::Zero());

    // Outside the special values two calls give two objects even for the same number. Code that
    // wants to know whether two values match has to call equal and not compare pointers.
    EXPECT_NE(ValueDouble::make(2.5), ValueDouble::make(2.5));
}

TEST(ValueScalars, IntegerFactoriesAlwaysAllocateAndBoolNever) {
    const ValuePtr zero = ValueInt32::make(0);
    // The inequality is about addresses: make(0) builds a new object although a shared zero
    // exists, and only equal sees them as the same number. This differs from the real factories,
    // which return their shared zero for +0.0.
    EXPECT_NE(zero, ValueInt32::Zero());
    EXPECT_TRUE(zero->equal(ValueInt32::Zero()));
    EXPECT_NE(ValueUInt8::make(1), ValueUInt8::One());
    // Zero() and One() hand out the same object on repeated calls, in contrast to make.
    EXPECT_EQ(ValueInt64::Zero(), ValueInt64::Zero());
    EXPECT_EQ(ValueUInt16::One(), ValueUInt16::One());

    // Bool has two shared objects and void has one, and make returns them, so for these kinds
    // pointer equality and value equality agree.
    EXPECT_EQ(ValueBool::make(true), ValueBool::make(true));
    EXPECT_EQ(ValueBool::make(true), ValueBool::True());
    EXPECT_EQ(ValueBool::make(false), ValueBool::False());
    EXPECT_EQ(ValueVoid::make(), ValueVoid::make());
}

TEST(ValueScalars, Hashes) {
    struct Case {
        const char* label;
        ValuePtr value;
        uint64_t hash;
    };
    // Integers hash to their own value widened to 64 bits with the sign extended. int8 -1 gives
    // 0xffffffffffffffff while uint8 255, the same byte, gives 255, and INT32_MIN gives
    // 0xffffffff80000000. NaN hashes to its canonical bits and both zeros hash to 0.
    const std::vector<Case> cases{
        {"false", ValueBool::False(), 0},
        {"true", ValueBool::True(), 1},
        {"uint8 255", ValueUInt8::make(255), 255},
        {"uint64 max", ValueUInt64::make(UINT64_MAX), UINT64_MAX},
        {"int8 -1", ValueInt8::make(-1), 0xffffffffffffffffu},
        {"int16 -2", ValueInt16::make(-2), 0xfffffffffffffffeu},
        {"int32 min", ValueInt32::make(INT32_MIN), 0xffffffff80000000u},
        {"int64 42", ValueInt64::make(42), 42},
        {"float nan", ValueFloat::NaN(), 0x7fc00000u},
        {"double nan", ValueDouble::NaN(), 0x7ff8000000000000u},
        {"float +0", ValueFloat::Zero(), 0},
        {"float -0", ValueFloat::make(-0.0f), 0},
        {"double +0", ValueDouble::Zero(), 0},
        {"double -0", ValueDouble::make(-0.0), 0},
        {"void", ValueVoid::make(), TypeVoid::instance()->runtimeId().hash()},
        // libstdc++ hashes non-zero reals with the same MurmurHash64A and seed.
        {"double 1.5", ValueDouble::make(1.5), std::hash<double>{}(1.5)},
        {"double -inf", ValueDouble::NegInf(), std::hash<double>{}(-kInf)},
        {"double 1e300", ValueDouble::make(1e300), std::hash<double>{}(1e300)},
        {"float 2.5", ValueFloat::make(2.5f), std::hash<float>{}(2.5f)},
        {"float inf", ValueFloat::Inf(), std::hash<float>{}(kInfF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value->hash(), c.hash);
    }
    // The void row above compares the hash with that of the type's runtime id, which would also
    // hold if both were 0. This line rules that out, so void does not share the hash of false or
    // of a numeric zero.
    EXPECT_NE(ValueVoid::make()->hash(), 0u);
}

TEST(ValueScalars, OrderWithinAndAcrossKinds) {
    struct Case {
        const char* label;
        ValuePtr a;
        ValuePtr b;
        // Expected result of a->compare(b): 0 when a comes first, 1 when they tie, 2 when b comes
        // first.
        int compare;
    };
    // NaN is given a fixed place below minus infinity and ties with any NaN, so reals have a total
    // order that sorted containers can use. Some rows catch a wrong signedness: uint8 200 read as
    // signed would be -56 and fall below 100, and uint64 2^63 would turn negative and fall below
    // 1.
    const std::vector<Case> cases{
        {"nan < -inf", ValueDouble::NaN(), ValueDouble::NegInf(), 0},
        {"-inf > nan", ValueDouble::NegInf(), ValueDouble::NaN(), 2},
        {"nan = nan", ValueDouble::NaN(), ValueDouble::make(std::bit_cast<double>(uint64_t{0xfff0000000000001})), 1},
        {"float nan < -inf", ValueFloat::NaN(), ValueFloat::NegInf(), 0},
        {"float nan < 0", ValueFloat::NaN(), ValueFloat::Zero(), 0},
        {"float 1 > nan", ValueFloat::One(), ValueFloat::NaN(), 2},
        {"-inf < -max", ValueDouble::NegInf(), ValueDouble::make(-std::numeric_limits<double>::max()), 0},
        {"max < inf", ValueDouble::make(std::numeric_limits<double>::max()), ValueDouble::Inf(), 0},
        {"-0 = +0", ValueDouble::make(-0.0), ValueDouble::Zero(), 1},
        {"float 1.5 < 2.5", ValueFloat::make(1.5f), ValueFloat::make(2.5f), 0},
        {"double 2.5 = 2.5", ValueDouble::make(2.5), ValueDouble::make(2.5), 1},
        {"int8 -1 < 0", ValueInt8::make(-1), ValueInt8::make(0), 0},
        {"int64 min < max", ValueInt64::make(INT64_MIN), ValueInt64::make(INT64_MAX), 0},
        {"uint64 2^63 > 1", ValueUInt64::make(9223372036854775808u), ValueUInt64::make(1), 2},
        {"uint8 200 > 100", ValueUInt8::make(200), ValueUInt8::make(100), 2},
        {"int32 7 = 7", ValueInt32::make(7), ValueInt32::make(7), 1},
        {"false < true", ValueBool::False(), ValueBool::True(), 0},
        {"true > false", ValueBool::True(), ValueBool::False(), 2},
        {"void = void", ValueVoid::make(), ValueVoid::make(), 1},
        // Across kinds the type code decides, whatever the payloads.
        {"int8 5 > uint8 200", ValueInt8::make(5), ValueUInt8::make(200), 2},
        {"uint8 200 < int8 5", ValueUInt8::make(200), ValueInt8::make(5), 0},
        {"true < int64 0", ValueBool::True(), ValueInt64::make(0), 0},
        {"void < false", ValueVoid::make(), ValueBool::False(), 0},
        {"void < double nan", ValueVoid::make(), ValueDouble::NaN(), 0},
        {"double -inf > int64 max", ValueDouble::NegInf(), ValueInt64::make(INT64_MAX), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.a->compare(c.b), c.compare);
        // equal has to hold exactly where compare gives 1. That includes the pairs on which the
        // C++ operators differ, such as NaN with NaN.
        EXPECT_EQ(c.a->equal(c.b), c.compare == 1);
    }
    // The same number in two integer kinds is not equal, because the kind is part of the value.
    EXPECT_FALSE(ValueInt8::make(1)->equal(ValueUInt8::make(1)));
}

TEST(ValueScalars, CastReturnsTheSameObjectOrRaises) {
    const ValuePtr five = ValueInt8::make(5);
    // Comparing raw addresses shows that cast gives another typed pointer to the same object and
    // makes no copy.
    EXPECT_EQ(ValueInt8::cast(five).get(), five.get());
    EXPECT_EQ(ValueVoid::cast(ValueVoid::make()), ValueVoid::make());
    EXPECT_EQ(ValueInt8::cast(five)->value(), 5);

    struct Case {
        const char* label;
        Error error;
        std::string component;
        std::string message;
    };
    // The caught calls run while this table is being built, so the loop below merely inspects the
    // stored errors. The component is the class whose cast was called, "expected" names its type
    // and "got" names the type of the argument.
    const std::vector<Case> cases{
        {"int64 as int32", caught([] { ValueInt32::cast(ValueInt64::make(1)); }), "Korvid.ValueInt32",
         "expected int32, got int64 [cast]."},
        {"int8 as bool", caught([&] { ValueBool::cast(five); }), "Korvid.ValueBool",
         "expected bool, got int8 [cast]."},
        {"bool as void", caught([] { ValueVoid::cast(ValueBool::True()); }), "Korvid.ValueVoid",
         "expected void, got bool [cast]."},
        {"float as double", caught([] { ValueDouble::cast(ValueFloat::One()); }), "Korvid.ValueDouble",
         "expected double, got float [cast]."},
        {"double as float", caught([] { ValueFloat::cast(ValueDouble::One()); }), "Korvid.ValueFloat",
         "expected float, got double [cast]."},
        {"uint64 as int64", caught([] { ValueInt64::cast(ValueUInt64::Zero()); }), "Korvid.ValueInt64",
         "expected int64, got uint64 [cast]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectError(c.error, c.component, "TypeErrors", 110, c.message);
    }
}

TEST(ValueScalars, CheckTypeLooksAtTheCodeAndNamesTheCaller) {
    // The arguments are the component to report, the function name shown in brackets and the
    // required type. A matching type passes silently.
    EXPECT_NO_THROW(ValueBool::True()->checkType("Test.Caller", "set", *TypeBool::instance()));
    EXPECT_NO_THROW(ValueVoid::make()->checkType("Test.Caller", "set", *TypeVoid::instance()));
    EXPECT_NO_THROW(ValueInt64::make(3)->checkType("Test.Caller", "set", *TypeInt64::instance()));

    // The error carries the component passed in, here "Test.Caller", and not that of the value's
    // own class. A container can thus report a bad element under its own name.
    expectError(caught([] { ValueBool::True()->checkType("Test.Caller", "append", *TypeInt8::instance()); }),
                "Test.Caller", "TypeErrors", 110, "expected int8, got bool [append].");
    // The number 1 would fit into an int16, yet the check raises: it compares types and does no
    // widening.
    expectError(caught([] { ValueUInt8::make(1)->checkType("Korvid.ValueVector", "set", *TypeInt16::instance()); }),
                "Korvid.ValueVector", "TypeErrors", 110, "expected int16, got uint8 [set].");
    expectError(caught([] { ValueVoid::make()->checkType("Test.Caller", "set", *TypeBool::instance()); }),
                "Test.Caller", "TypeErrors", 110, "expected bool, got void [set].");
}

TEST(ValueScalars, NullOtherRaisesUnderTheKindsComponent) {
    struct Case {
        ValuePtr value;
        std::string component;
    };
    // The two reals are represented by NaN, which has its own rule in comparisons, so the null
    // check has to hold on that path as well.
    const std::vector<Case> cases{
        {ValueVoid::make(), "Korvid.ValueVoid"},     {ValueBool::True(), "Korvid.ValueBool"},
        {ValueUInt8::Zero(), "Korvid.ValueUInt8"},   {ValueUInt16::Zero(), "Korvid.ValueUInt16"},
        {ValueUInt32::Zero(), "Korvid.ValueUInt32"}, {ValueUInt64::Zero(), "Korvid.ValueUInt64"},
        {ValueInt8::Zero(), "Korvid.ValueInt8"},     {ValueInt16::Zero(), "Korvid.ValueInt16"},
        {ValueInt32::Zero(), "Korvid.ValueInt32"},   {ValueInt64::Zero(), "Korvid.ValueInt64"},
        {ValueFloat::NaN(), "Korvid.ValueFloat"},    {ValueDouble::NaN(), "Korvid.ValueDouble"},
    };
    const ValuePtr null;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Here the error names the class of the value on which equal was called, since a null
        // argument has no type to report.
        expectError(caught([&] { c.value->equal(null); }), c.component, "ContainerErrors", 0,
                    "Unexpected null value [equal].");
        expectError(caught([&] { c.value->compare(null); }), c.component, "ContainerErrors", 0,
                    "Unexpected null value [compare].");
    }
}

} // namespace KORVID_UNITY_ID
