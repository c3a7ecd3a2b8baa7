/*
 * Pins down the JSON text and BSON bytes that JsonValueEncoder makes from Korvid values.
 * Expectations come in two kinds: exact literals, mostly in the compact layout, and the output of
 * nlohmann's dump for the same data, taken either from the plain C++ value or from the tree that
 * encodeValue builds. The second kind holds the direct writer and the tree to the same text, so a
 * change to one of them must keep the other in step. The tests share only the small helpers at the
 * top; each builds its own values, with JsonWorld supplying the named types where they are needed.
 */
#include "Korvid_JsonValueEncoder.h"

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_Error.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"
#include "test_json_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::JsonWorld;

namespace {

// An indent of -1 selects the compact layout, with no line breaks and no space after a colon or
// comma, so an expected text fits in one literal.
std::string oneLine(const std::shared_ptr<Value>& value) { return JsonValueEncoder::json_encode(value, -1); }

// Expected texts take runtime ids from the type itself, so they hold whatever id a type has.
std::string id(const std::shared_ptr<Type>& type) { return type->runtimeId().encoded(); }

// The text of a default-constructed UUId. In the XArray test it closes the list of positions.
const std::string kNil = "00000000-0000-0000-0000-000000000000";

} // namespace

TEST(JsonValueEncoder, ScalarForms) {
    // NaN and the infinities have no JSON form and become null. A float is written as the double
    // it widens to, hence 0.10000000149011612 for 0.1f, and a whole double keeps its ".0". Blobs
    // are base64: bytes 1, 2, 3 split into the six-bit groups 0, 16, 8, 3, which are A, Q, I, D.
    // Blob ids come out in lower case even when parsed from upper case.
    const std::vector<std::pair<std::shared_ptr<Value>, std::string>> cases = {
        {ValueVoid::make(), "null"},
        {ValueBool::make(true), "true"},
        {ValueUInt8::make(255), "255"},
        {ValueInt8::make(-5), "-5"},
        {ValueUInt64::make(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {ValueInt64::make(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {ValueFloat::make(0.1f), "0.10000000149011612"},
        {ValueFloat::make(std::nanf("")), "null"},
        {ValueDouble::make(2.0), "2.0"},
        {ValueDouble::make(-std::numeric_limits<double>::infinity()), "null"},
        {ValueUUId::make(KorvidTest::idOf(1)), "\"00000000-0000-0000-0000-000000000001\""},
        {ValueBlobId::make(BlobId::parse("00112233445566778899AABBCCDDEEFF00112233")),
         "\"00112233445566778899aabbccddeeff00112233\""},
        {ValueString::make("a\"\\\n\xc3\xa9"), "\"a\\\"\\\\\\n\xc3\xa9\""},
        {ValueBlob::make(Blob{1, 2, 3}), "\"AQID\""},
        {ValueBlob::make(Blob{}), "\"\""},
    };
    // The value's description goes with a failure, because the loop gives each case the same
    // source line.
    for (const auto& [value, text] : cases)
        EXPECT_EQ(oneLine(value), text) << value->description();
}

// Numbers with few binary fraction digits take a short way to their digits;
// on both sides of where it ends (fraction digits, 2^53, the switch to
// exponents at 10^15 and below 10^-4) the text is the library's.
TEST(JsonValueEncoder, NumbersAsTheLibraryWritesThem) {
    // Neighbours on each side of the limits: 2^-13 is 0.0001220703125, just above 10^-4, while
    // 2^-14 falls below it. 1e15 - 0.5 is still under the switch at 10^15. 4503599627370495.5 and
    // 2251799813685247.75 are 2^53 - 1 divided by 2 and by 4, the largest significand with one and
    // two fraction bits.
    std::vector<double> numbers = {0.5, -0.5, 1.0, -1.0, 0.25, 12345.5, 100.0, 1e15, 1e15 - 0.5, 1e16, 1e21, 1e22,
                                   123456789012345.0, 999999999999999.9, 1e-4, 1e-5, 0.0001220703125,
                                   std::ldexp(1.0, -10), std::ldexp(3.0, -10), std::ldexp(1.0, -11),
                                   std::ldexp(1.0, -14), 9007199254740991.0, 9007199254740992.0, 4503599627370495.5,
                                   2251799813685247.75, 1099511627775.875, 0.0, -0.0, 5e-324, 0.1, 1.0 / 3, 2.5e-5,
                                   std::numeric_limits<double>::max(), std::numeric_limits<double>::min()};
    // Small numbers of both signs over 2^0 to 2^12. The odd step mixes odd and even k, so some
    // fractions reduce: -2000 over 2^4 is plainly -125.0.
    for (int fraction = 0; fraction <= 12; ++fraction)
        for (int64_t k = -2000; k <= 2000; k += 7)
            numbers.push_back(std::ldexp(static_cast<double>(k), -fraction));
    // The fixed seed makes each run test the same numbers, so a failure can be repeated.
    std::mt19937_64 random(15);
    for (int i = 0; i < 100000; ++i) {
        // Widths run from 0 to 54 bits, one more than a double's significand holds, so some values
        // are rounded by the cast below.
        const int width = static_cast<int>(random() % 55);
        // Width 0 is handled apart because shifting a 64-bit value by 64 is undefined. Otherwise
        // the top bits of the draw are kept, giving a number of at most that many bits.
        const uint64_t significand = width == 0 ? 0 : random() >> (64 - width);
        numbers.push_back(std::ldexp(static_cast<double>(significand), -static_cast<int>(random() % 13)));
    }
    // An assertion rather than an expectation: the first mismatch ends the test instead of
    // printing up to a hundred thousand of them.
    for (const double number : numbers)
        ASSERT_EQ(oneLine(ValueDouble::make(number)), nlohmann::json(number).dump()) << number;
}

// Strings are scanned eight bytes at a time: whatever byte needs an escape
// or starts a multi-byte sequence, wherever it falls against those words
// and the end, the text is the library's, in both layouts.
TEST(JsonValueEncoder, StringsAsTheLibraryWritesThem) {
    // Quote, backslash and the bytes below 0x20 need an escape; 0x7f, the space and the slash do
    // not, and must pass through unchanged. The others are sequences of two, three and four bytes.
    const std::vector<std::string> odd{"\"", "\\", "\n", "\t", "\x01", "\x1f", "\x7f", " ",
                                       "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "/"};
    // Pieces are three bytes long except the single newlines, which shift what follows, so the
    // euro signs start at changing offsets within the eight-byte words.
    std::string long_;
    for (int i = 0; i < 3000; ++i)
        long_ += i % 7 == 0 ? "\xe2\x82\xac" : (i % 11 == 0 ? "\n" : "abc");
    std::vector<std::string> texts{"", std::string(64, '\x1f'), "plain text of more than eight bytes", long_,
                                   std::string(9000, '"')};
    // Lengths up to 19 span two whole words and a tail of three, with the odd piece at each
    // offset. A multi-byte piece counts as one here, so length 10 with four bytes at offset 8 is
    // really 13 bytes.
    for (size_t length = 1; length <= 19; ++length)
        for (size_t at = 0; at < length; ++at)
            for (const std::string& o : odd)
                texts.push_back(std::string(at, 'x') + o + std::string(length - at - 1, 'y'));
    for (const std::string& text : texts) {
        const auto value = ValueString::make(std::string(text));
        ASSERT_EQ(oneLine(value), nlohmann::json(text).dump()) << text;
        // The same string serves as key and as element, so both places are checked in the indented
        // layout, against the tree's dump.
        const auto map = ValueMap::make(TypeMap::make(TypeString::instance(), TypeString::instance()));
        map->set(value, value);
        ASSERT_EQ(JsonValueEncoder::json_encode(map, 2), JsonValueEncoder::encodeValue(map).dump(2)) << text;
    }
}

// Vectors of one plain kind are written from their payloads, without a
// dispatch per element: the text is the library's tree written out.
TEST(JsonValueEncoder, VectorsOfPlainKindsAsTheLibraryWritesThem) {
    // Includes the ends of the 64-bit ranges, a float that must be widened, a double that needs an
    // exponent and a string that needs an escape.
    const std::vector<std::shared_ptr<Value>> samples{
        ValueBool::make(true),        ValueInt8::make(-8),         ValueInt32::make(-2000000000),
        ValueInt64::make(INT64_MIN),  ValueUInt64::make(UINT64_MAX), ValueFloat::make(0.1f),
        ValueDouble::make(-1e300),    ValueDouble::make(12345.5),  ValueString::make(std::string("a\"b")),
    };
    for (const auto& sample : samples) {
        // Unpacked, and therefore made without a codec; the packed form is covered in
        // ContainerForms.
        const auto vector = ValueVector::make(TypeVector::make(sample->type()), false, nullptr);
        for (int i = 0; i < 20; ++i)
            vector->append(sample);
        // Three layouts: -1 is compact, 0 breaks lines without indenting them, and 3 indents each
        // level by three spaces.
        for (const int indent : {-1, 0, 3})
            EXPECT_EQ(JsonValueEncoder::json_encode(vector, indent),
                      JsonValueEncoder::encodeValue(vector).dump(indent < 0 ? -1 : indent))
                << sample->description() << " indent " << indent;
    }
}

// An any or a variant could hold various types, so its value is wrapped in an object with "type"
// and "value". An optional's type is already fixed, so it writes the bare value or null.
TEST(JsonValueEncoder, HeldValuesCarryTheirType) {
    const auto any = ValueAny::make(ValueInt64::make(7));
    EXPECT_EQ(oneLine(any), "{\"type\":{\"class_name\":\"primitive\",\"name\":\"int64\",\"runtime_id\":\"" +
                                id(TypeInt64::instance()) + "\"},\"value\":7}");
    // An any that holds nothing is a bare null, without the wrapper.
    EXPECT_EQ(oneLine(ValueAny::make(nullptr)), "null");

    // The type written is that of the value held, here string, not the variant's list of
    // alternatives.
    const auto variantType = TypeVariant::make({TypeString::instance(), TypeInt64::instance()});
    const auto variant = ValueVariant::make(variantType, ValueString::make("x"));
    EXPECT_EQ(oneLine(variant), "{\"type\":{\"class_name\":\"primitive\",\"name\":\"string\",\"runtime_id\":\"" +
                                    id(TypeString::instance()) + "\"},\"value\":\"x\"}");

    // An empty outer optional and an outer one holding an empty inner one both write null, so the
    // text alone does not tell them apart.
    const auto optionalType = TypeOptional::make(TypeOptional::make(TypeInt64::instance()));
    EXPECT_EQ(oneLine(ValueOptional::make(optionalType)), "null");
    EXPECT_EQ(oneLine(ValueOptional::make(optionalType, ValueOptional::make(TypeOptional::make(TypeInt64::instance())))),
              "null");
    EXPECT_EQ(oneLine(ValueOptional::make(TypeOptional::make(TypeInt64::instance()), ValueInt64::make(3))), "3");
}

TEST(JsonValueEncoder, StructureMembersSortedInBothLayouts) {
    JsonWorld world;
    // Set in the order zeta, alpha, so the expected texts show that members are sorted by name and
    // not kept in the order of assignment.
    const auto pair = ValueStructure::make(world.pair);
    pair->set("zeta", ValueInt32::make(1));
    pair->set("alpha", ValueBool::make(true));
    EXPECT_EQ(oneLine(pair), "{\"alpha\":true,\"zeta\":1}");
    EXPECT_EQ(JsonValueEncoder::json_encode(pair, 2), "{\n  \"alpha\": true,\n  \"zeta\": 1\n}");
    // Indent 0 still breaks lines and puts a space after the colon, unlike -1.
    EXPECT_EQ(JsonValueEncoder::json_encode(pair, 0), "{\n\"alpha\": true,\n\"zeta\": 1\n}");
}

TEST(JsonValueEncoder, ContainerForms) {
    JsonWorld world;
    const auto set = ValueSet::make(TypeSet::make(TypeString::instance()));
    set->add(ValueString::make("b"));
    set->add(ValueString::make("a"));
    EXPECT_EQ(oneLine(set), "[\"a\",\"b\"]");

    // A map is an array of [key, element] pairs rather than a JSON object, even when its keys are
    // strings.
    const auto map = ValueMap::make(TypeMap::make(TypeString::instance(), TypeInt32::instance()));
    map->set(ValueString::make("x"), ValueInt32::make(1));
    EXPECT_EQ(oneLine(map), "[[\"x\",1]]");

    // Two columns of three rows, stored column by column: at(1, 0) is index 1 * 3 + 0 = 3, which
    // holds 10 + 3 = 13. The text follows the same linear order, as one flat array.
    const auto mat = ValueMat::make(TypeMat::make(TypeInt32::instance(), 2, 3));
    for (uint64_t i = 0; i < 6; ++i)
        mat->set(i, ValueInt32::make(static_cast<int32_t>(10 + i)));
    EXPECT_EQ(oneLine(mat), "[10,11,12,13,14,15]");
    EXPECT_EQ(mat->at(1, 0)->representation(), "13");

    EXPECT_EQ(oneLine(ValueVec::make(TypeVec::make(TypeFloat::instance(), 2))), "[0.0,0.0]");
    EXPECT_EQ(oneLine(ValueEnumeration::make(world.colour, "red")), "\".red\"");
    EXPECT_EQ(oneLine(ValueSet::make(TypeSet::make(TypeString::instance()))), "[]");
    // An empty container stays on one line in the indented layout too.
    EXPECT_EQ(JsonValueEncoder::json_encode(ValueSet::make(TypeSet::make(TypeString::instance())), 2), "[]");

    // The instance id comes first, then the runtime id of the concept given to the key, dog, not
    // that of the key type's element, animal.
    const auto key = ValueKey::make(TypeKey::make(world.animal), world.dog, KorvidTest::idOf(9));
    EXPECT_EQ(oneLine(key), "[\"00000000-0000-0000-0000-000000000009\",\"" + id(world.dog) + "\"]");

    // A packed vector decodes each element to write it, a generic one
    // writes the objects it keeps: the texts agree, empty ones too.
    for (const bool packed : {false, true}) {
        const auto vector = ValueVector::make(TypeVector::make(TypeDouble::instance()), packed,
                                              StreamBinaryCodec::instance());
        // Stops here if the vector is not of the intended kind, since the texts below would agree
        // and hide it.
        ASSERT_EQ(vector->isPackSized(), packed);
        EXPECT_EQ(oneLine(vector), "[]");
        for (const double number : {1.5, -0.1, 7.0})
            vector->append(ValueDouble::make(number));
        EXPECT_EQ(oneLine(vector), "[1.5,-0.1,7.0]");
    }
}

TEST(JsonValueEncoder, XArrayWritesItsWholeLayout) {
    const auto type = TypeXArray::make(TypeString::instance());
    // Three parts: positions in order, ending with the nil id; disabled positions; and an object
    // from position to element. An empty array still lists the nil id.
    EXPECT_EQ(oneLine(ValueXArray::make(type)), "[[\"" + kNil + "\"],[],{}]");

    const auto xarray = ValueXArray::make(type);
    // The ids fall in the order in which they are inserted, c1, b3, a2, so insertion order and
    // sorted order give different texts.
    const UUId p1 = KorvidTest::idOf(0xc1), p2 = KorvidTest::idOf(0xa2), p3 = KorvidTest::idOf(0xb3);
    // Inserting at the nil id puts a position just before the end, so the order becomes p1, p3,
    // p2.
    xarray->insertPosition(UUId(), p1);
    xarray->insertPosition(UUId(), p3);
    xarray->insertPosition(UUId(), p2);
    xarray->set(p1, ValueString::make("a"));
    xarray->set(p2, ValueString::make("b"));
    // A disabled position keeps its place in the first list and is repeated in the second. The
    // object's members are sorted by id, so p2's element precedes p1's although it was set later.
    xarray->disablePosition(p3);
    EXPECT_EQ(oneLine(xarray), "[[\"" + p1.encoded() + "\",\"" + p3.encoded() + "\",\"" + p2.encoded() + "\",\"" +
                                   kNil + "\"],[\"" + p3.encoded() + "\"],{\"" + p2.encoded() + "\":\"b\",\"" +
                                   p1.encoded() + "\":\"a\"}]");
}

TEST(JsonValueEncoder, TypeForms) {
    JsonWorld world;
    const std::string i32 = "{\"class_name\":\"primitive\",\"name\":\"int32\",\"runtime_id\":\"" +
                            id(TypeInt32::instance()) + "\"}";
    const std::string s = "{\"class_name\":\"primitive\",\"name\":\"string\",\"runtime_id\":\"" +
                          id(TypeString::instance()) + "\"}";
    // Members appear in alphabetical order. Composite types spell out their element types in full,
    // while named ones are given by name and runtime id, without their members.
    const std::vector<std::pair<std::shared_ptr<Type>, std::string>> cases = {
        {TypeMat::make(TypeInt32::instance(), 2, 3),
         "{\"class_name\":\"mat\",\"columns\":2,\"element_type\":" + i32 + ",\"rows\":3}"},
        {TypeVec::make(TypeInt32::instance(), 4), "{\"class_name\":\"vec\",\"element_type\":" + i32 + ",\"size\":4}"},
        {TypeMap::make(TypeString::instance(), TypeInt32::instance()),
         "{\"class_name\":\"map\",\"element_type\":" + i32 + ",\"key_type\":" + s + "}"},
        {TypeVariant::make({TypeString::instance(), TypeInt32::instance()}),
         "{\"class_name\":\"variant\",\"types\":[" + s + "," + i32 + "]}"},
        {TypeAny::instance(),
         "{\"class_name\":\"any\",\"name\":\"any\",\"runtime_id\":\"" + id(TypeAny::instance()) + "\"}"},
        {TypeKey::make(TypeAnyConcept::instance()),
         "{\"class_name\":\"key\",\"element_type\":{\"class_name\":\"any_concept\",\"name\":\"any_concept\","
         "\"runtime_id\":\"" + id(TypeAnyConcept::instance()) + "\"}}"},
        {world.pair, "{\"class_name\":\"structure\",\"name\":\"" + world.pair->representation() +
                         "\",\"runtime_id\":\"" + id(world.pair) + "\"}"},
        {world.colour, "{\"class_name\":\"enumeration\",\"name\":\"" + world.colour->representation() +
                           "\",\"runtime_id\":\"" + id(world.colour) + "\"}"},
        {TypeKey::make(world.pets), "{\"class_name\":\"key\",\"element_type\":{\"class_name\":\"club\",\"name\":\"" +
                                        world.pets->representation() + "\",\"runtime_id\":\"" + id(world.pets) +
                                        "\"}}"},
    };
    // Written as the type of an any's held default value.
    for (const auto& [type, text] : cases) {
        // The opening {"type": is eight characters long, so the comparison covers it and the
        // type's text and leaves out the default value that follows.
        const std::string written = oneLine(ValueAny::make(Value::create(type)));
        EXPECT_EQ(written.substr(0, 8 + text.size()), "{\"type\":" + text) << type->representation();
    }
}

TEST(JsonValueEncoder, BsonNeedsAnObjectAndInt64Range) {
    JsonWorld world;
    try {
        // A BSON document is an object at its top level, so a bare number has to be refused.
        JsonValueEncoder::bson_encode(ValueInt32::make(1));
        FAIL() << "no error";
    } catch (const std::exception& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("to serialize to BSON, top-level type must be object, but is number"), std::string::npos);
    }

    // BSON's integers are signed, so the largest uint64 has no int64 to be written as.
    const auto big = KorvidTest::createStructure(*world.definitions, KorvidTest::kApp, "Big", {{"n", TypeUInt64::instance()}});
    const auto value = ValueStructure::make(big);
    value->set("n", ValueUInt64::make(std::numeric_limits<uint64_t>::max()));
    try {
        JsonValueEncoder::bson_encode(value);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(" cannot be represented by BSON as it does not fit int64"), std::string::npos) << text;
    }

    // The same structure is used again after the refusal; with 5 in place it encodes.
    value->set("n", ValueUInt64::make(5));
    const Blob bytes = JsonValueEncoder::bson_encode(value);
    ASSERT_GE(bytes.size(), 4u);
    // A document opens with its own total length as a little-endian int32, these four bytes
    // included. The top byte is made unsigned before the shift, because 128 or more shifted by 24
    // would not fit an int.
    const uint32_t length = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t(bytes[3]) << 24);
    EXPECT_EQ(length, bytes.size());
}

} // namespace KORVID_UNITY_ID
