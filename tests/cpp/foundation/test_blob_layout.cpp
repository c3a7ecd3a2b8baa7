/*
 * Pins the numbers, names and byte sizes of the data types, the text form of a layout such as
 * float-3, the order of layouts and the exact errors of BlobLayout. Tables drive the cases; a
 * failing call is passed as a closure to expectError, which compares the four fields of the caught
 * Error with values built by layoutError, parserError or panic. A layout built from text is
 * validated, while one built from a DataType accepts a value outside the enumeration, which the
 * panic and order tests rely on. The tests share no state.
 */
#include "Korvid_BlobLayout.h"
#include "Korvid_Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using DataType = BlobLayout::DataType;

namespace {

// What a caught Error must match exactly. The message is compared whole, blanks and final full
// stop included.
struct Expected {
    std::string component;
    std::string domain;
    int64_t code;
    std::string message;
};

// ADD_FAILURE records a failure without leaving the function, so a call that throws nothing is
// reported with its label. The checks are EXPECT rather than ASSERT, so one run shows all the
// fields that differ. An exception of another type is not caught here and fails the whole test
// instead of one row.
void expectError(const std::function<void()>& action, const Expected& expected, const std::string& label) {
    try {
        action();
        ADD_FAILURE() << label << ": expected an Error";
    } catch (const Error& e) {
        EXPECT_EQ(e.component(), expected.component) << label;
        EXPECT_EQ(e.domain(), expected.domain) << label;
        EXPECT_EQ(e.code(), expected.code) << label;
        EXPECT_EQ(e.message(), expected.message) << label;
    }
}

Expected layoutError(int64_t code, const std::string& message) {
    return {"Korvid.BlobLayout", "BlobLayoutErrors", code, message};
}

// A count that cannot be read keeps the domain of the number reader but carries the component of
// BlobLayout. A code has a meaning only within its domain: 10 is a range error here and a panic in
// PanicErrors.
Expected parserError(int64_t code, const std::string& message) {
    return {"Korvid.BlobLayout", "NumericParserErrors", code, message};
}

// The context names the function that met the unknown value, which need not be the one called:
// byteCount reports sizeOf and representation reports to_string.
Expected panic(const std::string& context) {
    return {"Korvid.BlobLayout", "PanicErrors", 10, "Panic: unhandled DataType [" + context + "]."};
}

} // namespace

TEST(BlobLayout, DataTypeTable) {
    struct Row {
        DataType dataType;
        int32_t value;
        const char* text;
        uint64_t size;
    };
    const std::vector<Row> rows = {
        {DataType::UChar, 0, "uchar", 1}, {DataType::UShort, 1, "ushort", 2}, {DataType::UInt, 2, "uint", 4},
        {DataType::ULong, 3, "ulong", 8}, {DataType::Char, 4, "char", 1},     {DataType::Short, 5, "short", 2},
        {DataType::Int, 6, "int", 4},     {DataType::Long, 7, "long", 8},     {DataType::Half, 8, "half", 2},
        {DataType::Float, 9, "float", 4}, {DataType::Double, 10, "double", 8},
    };
    for (const auto& row : rows) {
        // These numbers decide the order of layouts and are hashed into a BlobId, so renumbering a
        // type would change both.
        EXPECT_EQ(static_cast<int32_t>(row.dataType), row.value) << row.text;
        EXPECT_EQ(BlobLayout::to_string(row.dataType), row.text);
        EXPECT_EQ(BlobLayout::sizeOf(row.dataType), row.size) << row.text;
        EXPECT_EQ(BlobLayout::parseDataType(row.text), row.dataType) << row.text;
        // Two components make byteCount multiply: for double it must give 16, where a result that
        // ignored the count would give 8.
        const BlobLayout layout(row.dataType, 2);
        EXPECT_EQ(layout.dataTypeRepresentation(), row.text);
        EXPECT_EQ(layout.dataTypeByteCount(), row.size) << row.text;
        EXPECT_EQ(layout.byteCount(), 2 * row.size) << row.text;
        EXPECT_EQ(layout.representation(), std::string(row.text) + "-2");
    }
}

TEST(BlobLayout, DefaultIsOneUnsignedByte) {
    const BlobLayout layout;
    EXPECT_EQ(layout.dataType, DataType::UChar);
    EXPECT_EQ(layout.components, 1);
    EXPECT_EQ(layout.representation(), "uchar-1");
    EXPECT_EQ(layout.byteCount(), 1u);
}

TEST(BlobLayout, ParseReadsDataTypeAndCount) {
    struct Case {
        const char* text;
        DataType dataType;
        uint8_t components;
        const char* representation;
        uint64_t byteCount;
    };
    // The largest count with an eight-byte type gives 255 * 8 = 2040, which does not fit the
    // uint8_t that holds the count, so the product needs a wider type.
    const std::vector<Case> cases = {
        {"float-3", DataType::Float, 3, "float-3", 12},
        {"double-16", DataType::Double, 16, "double-16", 128},
        {"half-1", DataType::Half, 1, "half-1", 2},
        {"ulong-255", DataType::ULong, 255, "ulong-255", 2040},
        {"uchar-1", DataType::UChar, 1, "uchar-1", 1},
        // A trailing "-" adds no part.
        {"float-3-", DataType::Float, 3, "float-3", 12},
        // The count reader skips leading blanks and "+", ignores what follows the digits.
        {"uchar-7x", DataType::UChar, 7, "uchar-7", 7},
        {"short- 4", DataType::Short, 4, "short-4", 8},
        {"int-+5", DataType::Int, 5, "int-5", 20},
        {"char-007", DataType::Char, 7, "char-7", 7},
    };
    for (const auto& c : cases) {
        const BlobLayout layout = BlobLayout::parse(c.text);
        EXPECT_EQ(layout.dataType, c.dataType) << c.text;
        EXPECT_EQ(layout.components, c.components) << c.text;
        EXPECT_EQ(layout.representation(), c.representation) << c.text;
        EXPECT_EQ(layout.byteCount(), c.byteCount) << c.text;
        // Loosely written text comes back in one plain form, int-+5 as int-5. Reading that form
        // again must give an equal layout.
        EXPECT_EQ(BlobLayout::parse(layout.representation()), layout) << c.text;
    }
}

// A bad count can be refused in two places: 256 does not fit uint8_t and fails in the number
// reader, while 0 is read without error and fails the range check of the layout.
TEST(BlobLayout, ParseFailures) {
    struct Case {
        const char* text;
        Expected expected;
    };
    // The text must split at "-" into exactly two parts, a trailing empty part being dropped. So
    // float- has one part and float--3 has three, and both fail on the component specifier. The
    // text uchar-- has two, the second empty, and fails in the number reader; -3 also has two,
    // with an empty data type, and fails on the type.
    const std::vector<Case> cases = {
        {"float", layoutError(1, "the component specifier is missing in float.")},
        {"float-", layoutError(1, "the component specifier is missing in float-.")},
        {"float-3-4", layoutError(1, "the component specifier is missing in float-3-4.")},
        {"float--3", layoutError(1, "the component specifier is missing in float--3.")},
        {"", layoutError(1, "the component specifier is missing in .")},
        {"-3", layoutError(2, "the data type  is unknown.")},
        {"Float-3", layoutError(2, "the data type Float is unknown.")},
        {"uchar -3", layoutError(2, "the data type uchar  is unknown.")},
        // The data type is checked before the count.
        {"Float-0", layoutError(2, "the data type Float is unknown.")},
        {"Float-x", layoutError(2, "the data type Float is unknown.")},
        {"uchar-0", layoutError(3, "the layout component must be in range [1, 255].")},
        {"uchar-256", parserError(10, "256 is not in the range of uint8_t [parse].")},
        {"uchar-x", parserError(0, "x is not in a unsigned integer [parse].")},
        {"uchar--", parserError(0, " is not in a unsigned integer [parse].")},
        {"uchar--7", layoutError(1, "the component specifier is missing in uchar--7.")},
    };
    for (const auto& c : cases)
        expectError([&] { BlobLayout::parse(c.text); }, c.expected, std::string("parse \"") + c.text + "\"");
}

// This constructor takes the data type as text and checks both arguments with the same errors as
// parse.
TEST(BlobLayout, CheckedConstructor) {
    const BlobLayout half("half", 2);
    EXPECT_EQ(half.dataType, DataType::Half);
    EXPECT_EQ(half.components, 2);
    EXPECT_EQ(half.byteCount(), 4u);
    EXPECT_EQ(half.dataTypeByteCount(), 2u);

    expectError([] { BlobLayout("Half", 2); }, layoutError(2, "the data type Half is unknown."), "Half-2");
    expectError([] { BlobLayout("half", 0); }, layoutError(3, "the layout component must be in range [1, 255]."),
                "half-0");
    // With both arguments bad, the data type is the one reported.
    expectError([] { BlobLayout("Half", 0); }, layoutError(2, "the data type Half is unknown."), "Half-0");
    // Names are not trimmed. The message shows two blanks, one from the name and one from the
    // sentence around it.
    expectError([] { BlobLayout::parseDataType("float "); }, layoutError(2, "the data type float  is unknown."),
                "float blank");
}

TEST(BlobLayout, UnknownDataTypePanics) {
    // The known types run from 0 to 10, so -1 and 11 are the nearest values outside on either
    // side.
    for (int32_t value : {-1, 11, 1000}) {
        const auto dataType = static_cast<DataType>(value);
        // Construction must succeed here: the unknown value is refused only when a size or a name
        // is asked for.
        const BlobLayout layout(dataType, 1);
        const std::string label = std::to_string(value);
        expectError([&] { BlobLayout::sizeOf(dataType); }, panic("sizeOf"), label);
        expectError([&] { BlobLayout::to_string(dataType); }, panic("to_string"), label);
        expectError([&] { layout.byteCount(); }, panic("sizeOf"), label);
        expectError([&] { layout.dataTypeByteCount(); }, panic("sizeOf"), label);
        expectError([&] { layout.representation(); }, panic("to_string"), label);
    }
}

TEST(BlobLayout, EqualityAndOrder) {
    const BlobLayout float2(DataType::Float, 2), float3(DataType::Float, 3);
    // The numbers decide, 1 before 2. By spelling, uint would come before ushort.
    EXPECT_TRUE(BlobLayout::parse("ushort-1") < BlobLayout::parse("uint-1"));
    EXPECT_TRUE(float2 < float3);
    EXPECT_FALSE(float3 < float2);
    EXPECT_FALSE(float3 < float3);
    // The data type decides before the count.
    EXPECT_TRUE(BlobLayout(DataType::UInt, 200) < BlobLayout(DataType::Float, 1));
    // Data types compare as signed numbers.
    EXPECT_TRUE(BlobLayout(static_cast<DataType>(-1), 255) < BlobLayout());
    // Counts compare as unsigned: read as a signed byte, 200 would be -56 and come before 100.
    EXPECT_TRUE(BlobLayout(DataType::Float, 100) < BlobLayout(DataType::Float, 200));

    EXPECT_EQ(float3, BlobLayout::parse("float-3"));
    EXPECT_NE(float2, float3);
    // Both layouts take one byte, yet they differ, since equality looks at the data type and not
    // at the size.
    EXPECT_NE(BlobLayout(DataType::UChar, 1), BlobLayout(DataType::Char, 1));
}

} // namespace KORVID_UNITY_ID
