// Tests of ValueWriter: the binary layout of scalars, containers, any, variants, keys and vectors.
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_ValueUInt64.h"
#include "test_value_stream_support.h"
#include "test_value_vector_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::binaryOf;
using KorvidTest::idOf;
using KorvidTest::spaced;

namespace {

// Counts are written as eight bytes with the lowest byte first, so 2 becomes 02 followed by seven
// zero bytes. Strings, blobs, vectors, sets and maps put such a count ahead of their content.
const std::string kCount0 = "00 00 00 00 00 00 00 00";
const std::string kCount1 = "01 00 00 00 00 00 00 00";
const std::string kCount2 = "02 00 00 00 00 00 00 00";
// Sixteen zero bytes, the nil id as it appears in the stream. The key and xarray tests below use
// it.
const std::string kNil = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// Encodes one value on its own and renders the bytes as spaced lower-case hex, so a mismatch shows
// up as readable text.
std::string bin(const std::shared_ptr<Value>& value) { return spaced(binaryOf(value)); }

} // namespace

TEST(ValueWriter, ScalarsInTheBinaryCodec) {
    const KorvidTest::StreamTypes t;
    struct Case {
        const char* name;
        std::shared_ptr<Value> value;
        std::string bytes;
    };
    // Numbers go lowest byte first: 0x1234 gives 34 12, and -3 as int32 is fffffffd, giving fd ff
    // ff ff. The float 1.0 has the bits 3f800000, and -2.0 as a double has c0 as its top byte,
    // which therefore comes last. Ids have a fixed length and go out in their own byte order
    // without a count, while strings and blobs need one. Void writes nothing, so its expected text
    // is empty.
    const std::vector<Case> cases{
        {"void", ValueVoid::make(), ""},
        {"true", ValueBool::True(), "01"},
        {"false", ValueBool::False(), "00"},
        {"uint8", ValueUInt8::make(200), "c8"},
        {"uint16", ValueUInt16::make(0x1234), "34 12"},
        {"uint32", ValueUInt32::make(0x12345678), "78 56 34 12"},
        {"uint64", ValueUInt64::make(0x0102030405060708), "08 07 06 05 04 03 02 01"},
        {"int8", ValueInt8::make(-1), "ff"},
        {"int16", ValueInt16::make(-2), "fe ff"},
        {"int32", ValueInt32::make(-3), "fd ff ff ff"},
        {"int64", ValueInt64::make(-4), "fc ff ff ff ff ff ff ff"},
        {"float", ValueFloat::make(1.0f), "00 00 80 3f"},
        {"double", ValueDouble::make(-2.0), "00 00 00 00 00 00 00 c0"},
        {"blob_id", ValueBlobId::make(KorvidTest::sampleBlobId()),
         "01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12 13 14"},
        {"commit_id", ValueCommitId::make(CommitId(KorvidTest::sequence20(0xa0))),
         "a0 a1 a2 a3 a4 a5 a6 a7 a8 a9 aa ab ac ad ae af b0 b1 b2 b3"},
        {"uuid", ValueUUId::make(idOf(5)), spaced(idOf(5))},
        {"string", ValueString::make("ab"), kCount2 + " 61 62"},
        {"empty string", ValueString::make(""), kCount0},
        {"blob", ValueBlob::make(Blob{1, 2, 3}), "03 00 00 00 00 00 00 00 01 02 03"},
        // The declared index of the case.
        {"enum", ValueEnumeration::make(t.color, std::string("Blue")), "02"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bin(c.value), c.bytes) << c.name;
}

// The type fixes the number of components, so a reader needs no count: three floats take exactly
// twelve bytes. A new vec starts with its components at zero.
TEST(ValueWriter, ComponentsOfVecAndMatCarryNoCount) {
    auto vec = ValueVec::make(TypeVec::make(TypeFloat::instance(), 3));
    EXPECT_EQ(bin(vec), "00 00 00 00 00 00 00 00 00 00 00 00");
    vec->set(1, ValueFloat::make(1.0f));
    EXPECT_EQ(bin(vec), "00 00 00 00 00 00 80 3f 00 00 00 00");

    // Column-major: column 0 rows 0..2, then column 1.
    auto mat = ValueMat::make(TypeMat::make(TypeUInt8::instance(), 2, 3));
    // Column times 16 plus row puts the column in the high hex digit and the row in the low one.
    // Column 1, row 2 holds 0x12, so a writer that went row by row would give 00 10 01 11 02 12
    // instead.
    for (uint64_t column = 0; column < 2; ++column)
        for (uint64_t row = 0; row < 3; ++row)
            mat->set(column, row, ValueUInt8::make(static_cast<uint8_t>(column * 16 + row)));
    EXPECT_EQ(bin(mat), "00 01 02 10 11 12");
}

TEST(ValueWriter, ContainersInTheBinaryCodec) {
    const KorvidTest::StreamTypes t;
    const auto i32 = TypeInt32::instance();

    // A tuple is its elements back to back with no count: int8 1 and true each give one byte 01.
    // The empty tuple therefore leaves no trace in the stream.
    EXPECT_EQ(bin(ValueTuple::make({ValueInt8::make(1), ValueBool::True()})), "01 01");
    EXPECT_EQ(bin(ValueTuple::make(ValueTuple::Values{})), "");

    // One presence byte comes first: 00 ends the value there, and 01 is followed by the held int32
    // in its usual four bytes.
    EXPECT_EQ(bin(ValueOptional::make(TypeOptional::make(i32))), "00");
    EXPECT_EQ(bin(ValueOptional::make(TypeOptional::make(i32), ValueInt32::make(5))), "01 05 00 00 00");

    auto vector = ValueVector::make(TypeVector::make(TypeInt8::instance()), false, nullptr);
    EXPECT_EQ(bin(vector), kCount0);
    vector->append(ValueInt8::make(7));
    vector->append(ValueInt8::make(-1));
    EXPECT_EQ(bin(vector), kCount2 + " 07 ff");

    // Ascending, whatever the order of insertion.
    auto set = ValueSet::make(TypeSet::make(TypeInt8::instance()));
    EXPECT_EQ(bin(set), kCount0);
    set->add(ValueInt8::make(3));
    set->add(ValueInt8::make(1));
    EXPECT_EQ(bin(set), kCount2 + " 01 03");

    auto map = ValueMap::make(TypeMap::make(TypeInt8::instance(), TypeString::instance()));
    EXPECT_EQ(bin(map), kCount0);
    // The entries go in as 2 then 1 but are expected as 1 then 2. Each one is the key byte
    // followed directly by its value, here a string with its own count: 01, count 1, 61 for the
    // key 1 holding "a".
    map->set(ValueInt8::make(2), ValueString::make("b"));
    map->set(ValueInt8::make(1), ValueString::make("a"));
    EXPECT_EQ(bin(map), kCount2 + " 01 " + kCount1 + " 61 02 " + kCount1 + " 62");

    // Fields in declaration order, no names, no count.
    EXPECT_EQ(bin(t.pointOf(1, -1)), "01 00 00 00 00 00 00 00 ff ff ff ff ff ff ff ff");
}

TEST(ValueWriter, AnyCarriesTheTypeOfWhatItHolds) {
    // An any starts with a presence byte, and a held value is preceded by its type code. For int64
    // 3 that is 01, code 09, then eight value bytes. An enumeration adds the runtime id of its
    // type after code 1b, since the code alone does not tell which enumeration it is, and ends
    // with the case index 01. An any inside an any gives 01, code 19, then the inner 00.
    EXPECT_EQ(bin(ValueAny::make(nullptr)), "00");
    EXPECT_EQ(bin(ValueAny::make(ValueInt64::make(3))), "01 09 03 00 00 00 00 00 00 00");
    const KorvidTest::StreamTypes t;
    EXPECT_EQ(bin(ValueAny::make(ValueEnumeration::make(t.color, uint8_t{1}))),
              "01 1b " + spaced(t.color->runtimeId()) + " 01");
    EXPECT_EQ(bin(ValueAny::make(ValueAny::make(nullptr))), "01 19 00");
}

TEST(ValueWriter, VariantIndexFollowsTheDeclaredOrder) {
    // Declared string then int64, sorted int64 then string.
    const auto type = TypeVariant::make({TypeString::instance(), TypeInt64::instance()});
    // The alternative is one index byte, with no type code behind it. Int64 is declared second and
    // so gets 01, although sorting would put it first. Writing the sorted index would swap the two
    // expected prefixes.
    EXPECT_EQ(bin(ValueVariant::make(type, ValueInt64::make(1))), "01 01 00 00 00 00 00 00 00");
    EXPECT_EQ(bin(ValueVariant::make(type, ValueString::make("s"))), "00 " + kCount1 + " 73");
}

TEST(ValueWriter, KeyWritesTheInstanceConcept) {
    const KorvidTest::StreamTypes t;
    // An Admin instance under key<User>: the Admin id, not User's.
    const auto key = ValueKey::make(TypeKey::make(t.user), t.admin, idOf(9));
    // Sixteen bytes of instance id come first, then the runtime id of the concept the instance
    // belongs to. The declared key type, key<User>, does not appear in the bytes.
    EXPECT_EQ(bin(key), spaced(idOf(9)) + " " + spaced(t.admin->runtimeId()));
    // The default key: the nil instance of the placeholder concept.
    EXPECT_EQ(bin(ValueKey::makeDefault(TypeKey::make(TypeConcept::invalid()))), kNil + " " + kNil);
}

TEST(ValueWriter, XArrayWritesItsThreeLists) {
    const auto type = TypeXArray::make(TypeInt8::instance());
    // The lists are the positions, the disabled positions, and the values keyed by position. Even
    // with nothing appended the first list has one entry, the nil id that closes it, so its count
    // is 1 while the other two are 0.
    EXPECT_EQ(bin(ValueXArray::make(type)), kCount1 + " " + kNil + " " + kCount0 + " " + kCount0);

    auto xarray = ValueXArray::make(type);
    const UUId first = xarray->append(ValueInt8::make(1));
    const UUId second = xarray->append(ValueInt8::make(2));
    const UUId third = xarray->append(ValueInt8::make(3));
    // A disabled position keeps its place in the list but no value; the
    // values go by ascending position.
    xarray->disablePosition(second);
    // The ids come from append and their relative order is not known beforehand, so the expected
    // value list is put together after comparing them. The position list, in contrast, keeps the
    // order of appending.
    const bool firstIsLow = first < third;
    const std::string values = firstIsLow ? spaced(first) + " 01 " + spaced(third) + " 03"
                                          : spaced(third) + " 03 " + spaced(first) + " 01";
    // The first count is 4: three appended positions plus the closing nil. Then comes one disabled
    // position, and last two values, each as its position id followed by the int8 byte.
    EXPECT_EQ(bin(xarray), "04 00 00 00 00 00 00 00 " + spaced(first) + " " + spaced(second) + " " +
                               spaced(third) + " " + kNil + " " + kCount1 + " " + spaced(second) + " " + kCount2 +
                               " " + values);
}

TEST(ValueWriter, CodecsDecideOnlyThePrimitiveBytes) {
    // Token-binary frames each primitive write; the layout stays the same.
    auto vector = ValueVector::make(TypeVector::make(TypeString::instance()), false, nullptr);
    vector->append(ValueString::make("a"));
    // The vector count is one primitive write, tagged 04. The string is another, tagged 0e, with
    // its own count and text together behind that single tag.
    EXPECT_EQ(spaced(KorvidTest::encodedWith(vector, StreamTokenBinaryCodec::instance())),
              "04 " + kCount1 + " 0e " + kCount1 + " 61");
    // The machine order of this host is the binary layout.
    const KorvidTest::StreamTypes t;
    // Raw output follows the byte order of the machine, so this equality holds on a little-endian
    // host and would not on a big-endian one.
    for (const auto& sample : KorvidTest::everyKind(t))
        EXPECT_EQ(KorvidTest::encodedWith(sample.value, StreamRawCodec::instance()), binaryOf(sample.value))
            << sample.name;
}

TEST(ValueWriter, WriteAppendsToTheGivenStream) {
    std::shared_ptr<StreamEncoding> encoder = StreamBinaryEncoder::make();
    // The marker byte ee is already in the stream when the first value arrives. Finding it in
    // front of the result shows that writing a value neither resets the stream nor adds a header.
    encoder->writeUInt8(0xee);
    ValueWriter::write(ValueInt8::make(1), *encoder);
    // Void in the middle adds no byte, so 02 directly follows 01.
    ValueWriter::write(ValueVoid::make(), *encoder);
    ValueWriter::write(ValueUInt8::make(2), *encoder);
    EXPECT_EQ(spaced(encoder->endEncoding()), "ee 01 02");
}

TEST(ValueWriter, ConceptLikeKindsHaveNoValueLayout) {
    // Only a stand-in can claim these codes; the writer refuses it, nested too.
    const auto stray = KorvidTest::namedValue(TypeCode::Concept, "stray");
    // Wrapping the stray in an any makes the refusal come from the nested write, after the any
    // itself has been accepted.
    const auto error = KorvidTest::caught([&] { binaryOf(ValueAny::make(stray)); });
    KorvidTest::expectError(error, "Korvid.ValueWriter", "PanicErrors", 0,
                            "Panic: unhandled type geo::Shape [writeValue].");
}

TEST(ValueWriter, VectorsWriteTheirElementsOneByOneWhateverTheStore) {
    // Long generic vectors of numbers go out in blocks and packed ones as
    // their stored bytes; either way the bytes are those of the count and
    // then each element written on its own, in every codec.
    const KorvidTest::StreamTypes t;
    struct Kind {
        const char* name;
        std::shared_ptr<Type> type;
        std::function<std::shared_ptr<Value>(int)> make;
    };
    // The makers aim at awkward bytes: int8 and uint16 wrap around for large i (700 * 94 = 65800
    // becomes 264), uint64 counts down from its maximum, and double yields -0.0 at multiples of 3,
    // where only a byte comparison sees the sign. Each uuid is new, which does no harm because the
    // expected bytes are taken from the finished vector.
    const std::vector<Kind> kinds{
        {"int8", TypeInt8::instance(), [](int i) { return ValueInt8::make(static_cast<int8_t>(i - 50)); }},
        {"uint16", TypeUInt16::instance(), [](int i) { return ValueUInt16::make(static_cast<uint16_t>(i * 700)); }},
        {"int32", TypeInt32::instance(), [](int i) { return ValueInt32::make(-i * 100000); }},
        {"uint64", TypeUInt64::instance(), [](int i) { return ValueUInt64::make(~uint64_t{0} - i); }},
        {"float", TypeFloat::instance(), [](int i) { return ValueFloat::make(i * 0.25f - 1); }},
        {"double", TypeDouble::instance(), [](int i) { return ValueDouble::make(i % 3 ? i / 7.0 : -0.0); }},
        {"bool", TypeBool::instance(), [](int i) { return i % 2 ? ValueBool::True() : ValueBool::False(); }},
        {"uuid", TypeUUId::instance(), [](int) { return ValueUUId::make(); }},
        {"point", t.point,
         [&](int i) {
             // Only x is set, so y keeps its default and still has to be written.
             auto point = ValueStructure::make(t.point);
             point->set("x", ValueInt64::make(i));
             return point;
         }},
    };
    const std::vector<std::shared_ptr<StreamCodecInstancing>> codecs{
        StreamBinaryCodec::instance(), StreamRawCodec::instance(), StreamTokenBinaryCodec::instance()};
    for (const Kind& kind : kinds) {
        for (const int count : {3, 40, 1500}) {
            SCOPED_TRACE(std::string(kind.name) + " x" + std::to_string(count));
            const auto type = TypeVector::make(kind.type);
            auto generic = ValueVector::make(type, false, nullptr);
            for (int i = 0; i < count; ++i)
                generic->append(kind.make(i));
            for (const auto& stream : codecs) {
                SCOPED_TRACE("written in " + stream->name());
                // The expected bytes avoid the vector path altogether: the count is written by
                // hand, and each element goes through its own call to the writer. A shortcut for
                // whole vectors must match this in the same codec.
                const auto oneByOne = stream->createEncoder();
                oneByOne->writeUInt64(static_cast<uint64_t>(count));
                for (int i = 0; i < count; ++i)
                    ValueWriter::write(generic->at(static_cast<uint64_t>(i)), *oneByOne);
                const Blob expected = oneByOne->endEncoding();
                EXPECT_EQ(KorvidTest::encodedWith(generic, stream), expected);
                // Each way of storing is paired with each way of writing. When the two codecs
                // differ, the stored bytes cannot simply be passed on: elements kept in
                // token-binary carry tags that must be gone from binary output.
                for (const auto& store : codecs) {
                    SCOPED_TRACE("kept in " + store->name());
                    auto packed = ValueVector::make(type, true, store);
                    // An assertion that stops the test, because a vector that is not packed this
                    // way would leave the comparison below without its subject.
                    ASSERT_TRUE(packed->isPackSized());
                    packed->extend(generic);
                    EXPECT_EQ(KorvidTest::encodedWith(packed, stream), expected);
                }
            }
        }
    }
}

} // namespace KORVID_UNITY_ID
