/*
 * Checks the StreamBinary byte format and its failure behaviour by running the in-memory encoder
 * and decoder and the sink and source based writer and reader over the same data. Values lie back
 * to back without tags: scalars in the chosen byte order, ids as raw bytes, strings and blobs
 * behind an 8-byte count. One table of cases drives both directions, writing through StreamWriting
 * and reading back through StreamReading. The other tests cut streams short, give them impossible
 * counts or end them early, then check the error and the state left behind. Expectations that rely
 * on make() or the codec assume a little-endian host.
 */
#include "Korvid_StreamBinaryByteOrder.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamBinaryDecoder.h"
#include "Korvid_StreamBinaryEncoder.h"
#include "Korvid_StreamBinaryReader.h"
#include "Korvid_StreamBinarySizer.h"
#include "Korvid_StreamBinaryWriter.h"
#include "Korvid_StreamErrors.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// Reads three elements through whichever array method is passed in, with T deduced from that
// method's pointer type. The values are dropped; callers look at the error and the offset.
template <class T>
void readThree(StreamReading& reader, void (StreamReading::*readArray)(T*, uint64_t)) {
    T values[3] = {};
    (reader.*readArray)(values, 3);
}

// Exposes the bit pattern, because a NaN never compares equal to itself. memcpy is the defined way
// to reinterpret the bytes; a pointer cast would break the aliasing rules.
uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Needed for negative zero, which compares equal to positive zero: only the bits show whether the
// sign survived.
uint64_t doubleBits(double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    return u;
}

// These arrays are at namespace scope so that the lambdas in the case table can use them without a
// capture and after layoutCases() has returned.
const uint16_t kUInt16s[] = {1, 2};
const uint8_t kUInt8s[] = {0xAB, 0x01};
// Two elements tell swapping within an element from reversing the whole array: swapped, this is 01
// 02 03 04 00 00 00 05, not 05 00 00 00 and then the first value.
const uint32_t kUInt32s[] = {0x01020304, 5};
const uint64_t kUInt64s[] = {0x0102030405060708ULL};
const int8_t kInt8s[] = {-1, 2};
const int16_t kInt16s[] = {-2, 3};
// -2 is FE FF FF FF in little-endian order, so its byte order is visible. -1 would be FF
// throughout and look the same either way.
const int32_t kInt32s[] = {-2};
const int64_t kInt64s[] = {-2};
const float kFloats[] = {1.0f, -2.0f};
const double kDoubles[] = {1.0};

struct LayoutCase {
    const char* name;
    std::function<void(StreamWriting&)> write;
    // Has to consume exactly the bytes that write produced, since the decoder and reader test
    // expects nothing to be left after it.
    std::function<void(StreamReading&)> check;
    Blob little;  // swap = false
    Blob swapped; // swap = true
};

// One write per case, with its exact bytes in either byte order and the read that takes it back.
std::vector<LayoutCase> layoutCases() {
    const BlobId blobId(sequence20(0));
    const CommitId commitId(sequence20(20));
    // The uuid's bytes are expected in the order of its text, whatever the swap flag: uuids and
    // the two kinds of id are byte sequences, not integers.
    const UUId uuid = UUId::parse("00112233-4455-6677-8899-aabbccddeeff");
    const Blob uuidBytes = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                            0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    // The ids and the uuid are captured by value because the lambdas outlive this function's
    // locals. In the string and blob cases only the 8-byte count changes with the byte order; the
    // content stays as it is.
    return {
        {"bool true", [](StreamWriting& w) { w.writeBool(true); },
         [](StreamReading& r) { EXPECT_TRUE(r.readBool()); }, {0x01}, {0x01}},
        {"bool false", [](StreamWriting& w) { w.writeBool(false); },
         [](StreamReading& r) { EXPECT_FALSE(r.readBool()); }, {0x00}, {0x00}},
        {"uint8", [](StreamWriting& w) { w.writeUInt8(0xAB); },
         [](StreamReading& r) { EXPECT_EQ(r.readUInt8(), 0xAB); }, {0xAB}, {0xAB}},
        {"uint16", [](StreamWriting& w) { w.writeUInt16(0x0102); },
         [](StreamReading& r) { EXPECT_EQ(r.readUInt16(), 0x0102); }, {0x02, 0x01}, {0x01, 0x02}},
        {"uint32", [](StreamWriting& w) { w.writeUInt32(0x01020304); },
         [](StreamReading& r) { EXPECT_EQ(r.readUInt32(), 0x01020304u); }, {0x04, 0x03, 0x02, 0x01},
         {0x01, 0x02, 0x03, 0x04}},
        {"uint64", [](StreamWriting& w) { w.writeUInt64(0x0102030405060708ULL); },
         [](StreamReading& r) { EXPECT_EQ(r.readUInt64(), 0x0102030405060708ULL); },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}},
        {"int8", [](StreamWriting& w) { w.writeInt8(-1); },
         [](StreamReading& r) { EXPECT_EQ(r.readInt8(), -1); }, {0xFF}, {0xFF}},
        {"int16", [](StreamWriting& w) { w.writeInt16(-2); },
         [](StreamReading& r) { EXPECT_EQ(r.readInt16(), -2); }, {0xFE, 0xFF}, {0xFF, 0xFE}},
        {"int32", [](StreamWriting& w) { w.writeInt32(-2); },
         [](StreamReading& r) { EXPECT_EQ(r.readInt32(), -2); }, {0xFE, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"int64", [](StreamWriting& w) { w.writeInt64(-2); },
         [](StreamReading& r) { EXPECT_EQ(r.readInt64(), -2); }, concat({{0xFE}, repeat(0xFF, 7)}),
         concat({repeat(0xFF, 7), {0xFE}})},
        {"float", [](StreamWriting& w) { w.writeFloat(1.0f); },
         [](StreamReading& r) { EXPECT_EQ(r.readFloat(), 1.0f); }, {0x00, 0x00, 0x80, 0x3F}, {0x3F, 0x80, 0x00, 0x00}},
        {"float NaN payload",
         [](StreamWriting& w) {
             // Built from its bits so that the lowest payload bit is set. A codec that replaced
             // NaNs with a standard one would give 0x7FC00000 and fail.
             float f;
             uint32_t bits = 0x7FC00001;
             std::memcpy(&f, &bits, 4);
             w.writeFloat(f);
         },
         [](StreamReading& r) { EXPECT_EQ(floatBits(r.readFloat()), 0x7FC00001u); }, {0x01, 0x00, 0xC0, 0x7F},
         {0x7F, 0xC0, 0x00, 0x01}},
        {"double", [](StreamWriting& w) { w.writeDouble(1.0); },
         [](StreamReading& r) { EXPECT_EQ(r.readDouble(), 1.0); }, concat({repeat(0, 6), {0xF0, 0x3F}}),
         concat({{0x3F, 0xF0}, repeat(0, 6)})},
        {"double negative zero", [](StreamWriting& w) { w.writeDouble(-0.0); },
         [](StreamReading& r) { EXPECT_EQ(doubleBits(r.readDouble()), 0x8000000000000000ULL); },
         concat({repeat(0, 7), {0x80}}), concat({{0x80}, repeat(0, 7)})},
        {"blob_id", [blobId](StreamWriting& w) { w.writeBlobId(blobId); },
         [blobId](StreamReading& r) { EXPECT_EQ(r.readBlobId(), blobId); }, asBlob(sequence20(0)),
         asBlob(sequence20(0))},
        {"commit_id", [commitId](StreamWriting& w) { w.writeCommitId(commitId); },
         [commitId](StreamReading& r) { EXPECT_EQ(r.readCommitId(), commitId); }, asBlob(sequence20(20)),
         asBlob(sequence20(20))},
        {"uuid", [uuid](StreamWriting& w) { w.writeUUId(uuid); },
         [uuid](StreamReading& r) { EXPECT_EQ(r.readUUId(), uuid); }, uuidBytes, uuidBytes},
        {"string abc", [](StreamWriting& w) { w.writeString("abc"); },
         [](StreamReading& r) { EXPECT_EQ(r.readString(), "abc"); }, concat({{0x03}, repeat(0, 7), {0x61, 0x62, 0x63}}),
         concat({repeat(0, 7), {0x03, 0x61, 0x62, 0x63}})},
        {"string empty", [](StreamWriting& w) { w.writeString(""); },
         [](StreamReading& r) { EXPECT_EQ(r.readString(), ""); }, repeat(0, 8), repeat(0, 8)},
        {"blob", [](StreamWriting& w) { w.writeBlob({1, 2, 3}); },
         [](StreamReading& r) { EXPECT_EQ(r.readBlob(), (Blob{1, 2, 3})); }, concat({{0x03}, repeat(0, 7), {1, 2, 3}}),
         concat({repeat(0, 7), {0x03, 1, 2, 3}})},
        {"blob empty", [](StreamWriting& w) { w.writeBlob({}); },
         [](StreamReading& r) { EXPECT_EQ(r.readBlob(), Blob()); }, repeat(0, 8), repeat(0, 8)},
        {"uint8s", [](StreamWriting& w) { w.writeUInt8s(kUInt8s, 2); },
         [](StreamReading& r) {
             // Arrays are written without a count: two elements take two bytes here, where a blob
             // of two would take ten. The reader has to know the number and pass it in.
             uint8_t v[2];
             r.readUInt8s(v, 2);
             EXPECT_TRUE(std::equal(v, v + 2, kUInt8s));
         },
         {0xAB, 0x01}, {0xAB, 0x01}},
        {"uint16s", [](StreamWriting& w) { w.writeUInt16s(kUInt16s, 2); },
         [](StreamReading& r) {
             // Swapped, the elements keep their order and only the bytes inside them turn: 00 01,
             // then 00 02.
             uint16_t v[2];
             r.readUInt16s(v, 2);
             EXPECT_TRUE(std::equal(v, v + 2, kUInt16s));
         },
         {0x01, 0x00, 0x02, 0x00}, {0x00, 0x01, 0x00, 0x02}},
        {"uint32s", [](StreamWriting& w) { w.writeUInt32s(kUInt32s, 2); },
         [](StreamReading& r) {
             uint32_t v[2];
             r.readUInt32s(v, 2);
             EXPECT_TRUE(std::equal(v, v + 2, kUInt32s));
         },
         {0x04, 0x03, 0x02, 0x01, 0x05, 0x00, 0x00, 0x00}, {0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00, 0x05}},
        {"uint64s", [](StreamWriting& w) { w.writeUInt64s(kUInt64s, 1); },
         [](StreamReading& r) {
             // A single element gives the same bytes as the scalar write of that value.
             uint64_t v[1];
             r.readUInt64s(v, 1);
             EXPECT_EQ(v[0], kUInt64s[0]);
         },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}},
        {"int8s", [](StreamWriting& w) { w.writeInt8s(kInt8s, 2); },
         [](StreamReading& r) {
             int8_t v[2];
             r.readInt8s(v, 2);
             EXPECT_TRUE(std::equal(v, v + 2, kInt8s));
         },
         {0xFF, 0x02}, {0xFF, 0x02}},
        {"int16s", [](StreamWriting& w) { w.writeInt16s(kInt16s, 2); },
         [](StreamReading& r) {
             // -2 becomes FE FF and 3 becomes 03 00, so both a sign-filled and a zero-filled high
             // byte are covered.
             int16_t v[2];
             r.readInt16s(v, 2);
             EXPECT_TRUE(std::equal(v, v + 2, kInt16s));
         },
         {0xFE, 0xFF, 0x03, 0x00}, {0xFF, 0xFE, 0x00, 0x03}},
        {"int32s", [](StreamWriting& w) { w.writeInt32s(kInt32s, 1); },
         [](StreamReading& r) {
             int32_t v[1];
             r.readInt32s(v, 1);
             EXPECT_EQ(v[0], -2);
         },
         {0xFE, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"int64s", [](StreamWriting& w) { w.writeInt64s(kInt64s, 1); },
         [](StreamReading& r) {
             int64_t v[1];
             r.readInt64s(v, 1);
             EXPECT_EQ(v[0], -2);
         },
         concat({{0xFE}, repeat(0xFF, 7)}), concat({repeat(0xFF, 7), {0xFE}})},
        {"floats", [](StreamWriting& w) { w.writeFloats(kFloats, 2); },
         [](StreamReading& r) {
             // The bits of 1.0f are 0x3F800000 and those of -2.0f are 0xC0000000, which puts the
             // sign byte last in little-endian order.
             float v[2];
             r.readFloats(v, 2);
             EXPECT_TRUE(std::equal(v, v + 2, kFloats));
         },
         {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0}, {0x3F, 0x80, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00}},
        {"doubles", [](StreamWriting& w) { w.writeDoubles(kDoubles, 1); },
         [](StreamReading& r) {
             double v[1];
             r.readDoubles(v, 1);
             EXPECT_EQ(v[0], 1.0);
         },
         concat({repeat(0, 6), {0xF0, 0x3F}}), concat({{0x3F, 0xF0}, repeat(0, 6)})},
    };
}

} // namespace

TEST(StreamBinary, HostFlagIsFalseOnThisLittleEndianHost) {
    // The stored format is little-endian, so nothing is swapped on this host. On a big-endian host
    // this expectation would fail, although the bytes that make() produces are meant to be the
    // same.
    EXPECT_FALSE(StreamBinaryByteOrder::hostSwaps);
    // make() passes the host flag: the little-endian bytes come out.
    auto encoder = StreamBinaryEncoder::make();
    encoder->writeUInt16(0x0102);
    EXPECT_EQ(encoder->endEncoding(), (Blob{0x02, 0x01}));
}

TEST(StreamBinary, LayoutPerKindThroughEncoderAndWriter) {
    // The flag is passed explicitly so that the swapping path runs too; through make() it would
    // never be reached on this host.
    for (bool swap : {false, true}) {
        // The table is a temporary that the range-for keeps alive for the whole loop, so
        // references into a case stay valid within the body.
        for (const LayoutCase& c : layoutCases()) {
            SCOPED_TRACE(std::string(c.name) + (swap ? " swapped" : ""));
            const Blob& expected = swap ? c.swapped : c.little;

            StreamBinaryEncoder encoder(swap);
            c.write(encoder);
            EXPECT_EQ(encoder.endEncoding(), expected);

            // A new sink for each case, since its bytes pile up over the writes.
            auto sink = std::make_shared<FakeSink>();
            StreamBinaryWriter writer(sink, swap);
            c.write(writer);
            EXPECT_EQ(sink->bytes, expected);
        }
    }
}

TEST(StreamBinary, LayoutPerKindThroughDecoderAndReader) {
    for (bool swap : {false, true}) {
        for (const LayoutCase& c : layoutCases()) {
            SCOPED_TRACE(std::string(c.name) + (swap ? " swapped" : ""));
            const Blob& bytes = swap ? c.swapped : c.little;

            // The decoder reads the blob where it lies, so bytes must outlive it; here it belongs
            // to the case being run.
            StreamBinaryDecoder decoder(bytes, swap);
            c.check(decoder);
            // Reaching the end exactly shows that the read took neither too few bytes nor too
            // many, which a comparison of the value alone would miss.
            EXPECT_EQ(decoder.offset(), bytes.size());
            EXPECT_FALSE(decoder.hasMore());

            auto source = std::make_shared<FakeSource>(bytes);
            StreamBinaryReader reader(source, swap);
            c.check(reader);
            EXPECT_EQ(source->offset(), bytes.size());
            EXPECT_EQ(reader.remaining(), 0u);
        }
    }
}

TEST(StreamBinary, BoolReadTakesEveryNonzeroByteAsTrue) {
    // The writers emit only 0x00 and 0x01, but a stream may hold other values. 0x02 and 0xFF rule
    // out a test for exactly 1 or for the top bit alone.
    const Blob bytes = {0x02, 0x00, 0xFF};
    auto decoder = StreamBinaryDecoder::make(bytes);
    EXPECT_TRUE(decoder->readBool());
    EXPECT_FALSE(decoder->readBool());
    EXPECT_TRUE(decoder->readBool());

    auto reader = StreamBinaryReader::make(std::make_shared<FakeSource>(bytes));
    EXPECT_TRUE(reader->readBool());
    EXPECT_FALSE(reader->readBool());
    EXPECT_TRUE(reader->readBool());
}

TEST(StreamBinary, SequenceIsBackToBackAndSameFromEncoderAndWriter) {
    auto write = [](StreamWriting& w) {
        w.writeUInt8(7);
        w.writeString("hi");
        w.writeInt16s(kInt16s, 2);
        w.writeDouble(-1.5);
        w.writeBlob({9});
    };
    auto encoder = StreamBinaryEncoder::make();
    write(*encoder);
    Blob encoded = encoder->endEncoding();
    // The parts are the uint8, a count of 8 plus 2 characters, two int16s, the double, and a count
    // of 8 plus 1 byte: 32 bytes with no padding between them.
    EXPECT_EQ(encoded.size(), 1u + 10u + 4u + 8u + 9u);

    auto sink = std::make_shared<FakeSink>();
    auto writer = StreamBinaryWriter::make(sink);
    write(*writer);
    EXPECT_EQ(sink->bytes, encoded);
    // One sink call per scalar and per element; count then bytes for a string and a blob.
    EXPECT_EQ(sink->calls, (std::vector<uint64_t>{1, 8, 2, 2, 2, 8, 8, 1}));

    auto decoder = StreamBinaryDecoder::make(encoded);
    EXPECT_EQ(decoder->readUInt8(), 7);
    // 31 of the 32 bytes are left.
    EXPECT_EQ(decoder->remaining(), encoded.size() - 1);
    EXPECT_EQ(decoder->readString(), "hi");
    int16_t shorts[2];
    // The 2 has to be repeated by the reader, because the stream holds no count for the array. A
    // wrong number would shift the reads that follow.
    decoder->readInt16s(shorts, 2);
    EXPECT_EQ(shorts[0], -2);
    EXPECT_EQ(shorts[1], 3);
    EXPECT_EQ(decoder->readDouble(), -1.5);
    EXPECT_EQ(decoder->readBlob(), Blob{9});
    EXPECT_EQ(decoder->remaining(), 0u);
}

TEST(StreamBinary, WriterMakesNoSecondCallForEmptyStringOrBlob) {
    auto sink = std::make_shared<FakeSink>();
    auto writer = StreamBinaryWriter::make(sink);
    writer->writeString("");
    writer->writeBlob({});
    // Only the two 8-byte counts reach the sink; a zero-length call would appear as a 0 in this
    // list.
    EXPECT_EQ(sink->calls, (std::vector<uint64_t>{8, 8}));
    EXPECT_EQ(sink->bytes, repeat(0, 16));
}

TEST(StreamBinary, WriterPassesTheSinkErrorThrough) {
    // The sink takes three bytes: the first uint16 leaves room for one, so the second does not
    // fit. The error keeps the sink's own name and operation, with no mention of writeUInt16.
    auto sink = std::make_shared<FakeSink>(3);
    auto writer = StreamBinaryWriter::make(sink);
    writer->writeUInt16(1);
    expectStreamError(caught([&] { writer->writeUInt16(2); }), "Test.FakeSink", 2, premature("write"));
}

TEST(StreamBinaryDecoder, EmptyBlob) {
    // A named blob, not a temporary, because the decoder refers to it for as long as it is used.
    const Blob empty;
    auto decoder = StreamBinaryDecoder::make(empty);
    EXPECT_FALSE(decoder->hasMore());
    EXPECT_EQ(decoder->remaining(), 0u);
    EXPECT_EQ(decoder->offset(), 0u);
    EXPECT_EQ(decoder->codecName(), "StreamBinary");
    // Rewinding is allowed on an empty blob, even though setOffset(0) is refused there.
    decoder->rewind();
    expectStreamError(caught([&] { decoder->readUInt8(); }), "Korvid.StreamBinaryDecoder", 2, premature("readUInt8"));
    // An array cannot have length zero, so this one has an element that is never written. Reading
    // no bytes succeeds even at the end of the stream.
    uint8_t none[1];
    EXPECT_EQ(decoder->read(none, 0), 0u);
}

// Every scalar read one byte short: refused under its own name, the offset unchanged.
TEST(StreamBinaryDecoder, ShortScalarLeavesOffset) {
    struct Case {
        const char* operation;
        // The encoded width in bytes, from which both the short input and the final offset are
        // derived.
        std::size_t size;
        std::function<void(StreamReading&)> read;
    };
    const std::vector<Case> cases = {
        {"readBool", 1, [](StreamReading& r) { r.readBool(); }},
        {"readUInt8", 1, [](StreamReading& r) { r.readUInt8(); }},
        {"readUInt16", 2, [](StreamReading& r) { r.readUInt16(); }},
        {"readUInt32", 4, [](StreamReading& r) { r.readUInt32(); }},
        {"readUInt64", 8, [](StreamReading& r) { r.readUInt64(); }},
        {"readInt8", 1, [](StreamReading& r) { r.readInt8(); }},
        {"readInt16", 2, [](StreamReading& r) { r.readInt16(); }},
        {"readInt32", 4, [](StreamReading& r) { r.readInt32(); }},
        {"readInt64", 8, [](StreamReading& r) { r.readInt64(); }},
        {"readFloat", 4, [](StreamReading& r) { r.readFloat(); }},
        {"readDouble", 8, [](StreamReading& r) { r.readDouble(); }},
        {"readBlobId", 20, [](StreamReading& r) { r.readBlobId(); }},
        {"readCommitId", 20, [](StreamReading& r) { r.readCommitId(); }},
        {"readUUId", 16, [](StreamReading& r) { r.readUUId(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // One byte already consumed, then one byte short of the value.
        const Blob bytes = repeat(0x5A, c.size);
        auto decoder = StreamBinaryDecoder::make(bytes);
        // Leaves size - 1 bytes: none for a bool, 7 of the 8 for a uint64. The failing read
        // therefore starts at offset 1, and a reset to 0 would be noticed.
        decoder->readUInt8();
        expectStreamError(caught([&] { c.read(*decoder); }), "Korvid.StreamBinaryDecoder", 2, premature(c.operation));
        EXPECT_EQ(decoder->offset(), 1u);
        // Still usable after a rewind.
        decoder->rewind();
        // From the start the blob holds exactly one value, so the same read now succeeds and ends
        // at its size.
        c.read(*decoder);
        EXPECT_EQ(decoder->offset(), c.size);
    }
}

TEST(StreamBinaryDecoder, StringAndBlobFailures) {
    struct Case {
        const char* name;
        Blob bytes;
        bool blob;
        // The name expected in the error. It is readUInt64 when the count itself is cut short,
        // because the count is read through that method.
        std::string operation;
        // 0 when the count could not be read, 8 when it was read but the content did not fit. A
        // failed string or blob read does not go back to before its count.
        uint64_t offsetAfter;
    };
    // Builds the 8-byte prefix without swapping, which matches what make() reads on this host.
    auto count = [](uint64_t n) {
        Blob b(8);
        StreamBinaryByteOrder::store(b.data(), n, false);
        return b;
    };
    // The limit must be compared with the bytes remaining, not with a sum. For a count of 2^64 - 8
    // at offset 8, offset + count wraps to 0, which would look as if it lay within the 13 bytes.
    const std::vector<Case> cases = {
        {"count missing", repeat(0, 7), false, "readUInt64", 0},
        {"bytes missing", concat({count(10), repeat(0x61, 5)}), false, "readString", 8},
        {"blob count missing", repeat(0, 7), true, "readUInt64", 0},
        {"blob bytes missing", concat({count(10), repeat(0x61, 5)}), true, "readBlob", 8},
        // Counts whose sum with the offset would wrap past 2^64: refused, nothing allocated.
        {"count 2^64-1", concat({count(~0ULL), repeat(0x61, 5)}), false, "readString", 8},
        {"count 2^64-8", concat({count(~0ULL - 7), repeat(0x61, 5)}), false, "readString", 8},
        {"count 2^63", concat({count(1ULL << 63), repeat(0x61, 5)}), false, "readString", 8},
        {"blob count 2^64-1", concat({count(~0ULL), repeat(0x61, 5)}), true, "readBlob", 8},
        {"blob count 2^64-8", concat({count(~0ULL - 7)}), true, "readBlob", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoder = StreamBinaryDecoder::make(c.bytes);
        Error e = caught([&] {
            if (c.blob)
                decoder->readBlob();
            else
                decoder->readString();
        });
        expectStreamError(e, "Korvid.StreamBinaryDecoder", 2, premature(c.operation));
        EXPECT_EQ(decoder->offset(), c.offsetAfter);
    }
}

// An array read stops at the first element that does not fit, keeping those before it.
TEST(StreamBinaryDecoder, ShortArrayKeepsElementsBeforeTheShortfall) {
    struct Case {
        // The scalar method's name, since the error comes from the element that did not fit and
        // not from the array call.
        const char* operation;
        std::size_t width;
        std::function<void(StreamReading&)> readThree;
    };
    const std::vector<Case> cases = {
        {"readUInt8", 1, [](StreamReading& r) { readThree(r, &StreamReading::readUInt8s); }},
        {"readUInt16", 2, [](StreamReading& r) { readThree(r, &StreamReading::readUInt16s); }},
        {"readUInt32", 4, [](StreamReading& r) { readThree(r, &StreamReading::readUInt32s); }},
        {"readUInt64", 8, [](StreamReading& r) { readThree(r, &StreamReading::readUInt64s); }},
        {"readInt8", 1, [](StreamReading& r) { readThree(r, &StreamReading::readInt8s); }},
        {"readInt16", 2, [](StreamReading& r) { readThree(r, &StreamReading::readInt16s); }},
        {"readInt32", 4, [](StreamReading& r) { readThree(r, &StreamReading::readInt32s); }},
        {"readInt64", 8, [](StreamReading& r) { readThree(r, &StreamReading::readInt64s); }},
        {"readFloat", 4, [](StreamReading& r) { readThree(r, &StreamReading::readFloats); }},
        {"readDouble", 8, [](StreamReading& r) { readThree(r, &StreamReading::readDoubles); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Two whole elements and all but one byte of the third.
        const Blob bytes = repeat(0, 3 * c.width - 1);
        auto decoder = StreamBinaryDecoder::make(bytes);
        expectStreamError(caught([&] { c.readThree(*decoder); }), "Korvid.StreamBinaryDecoder", 2,
                          premature(c.operation));
        // For readUInt64s the input is 23 bytes: two elements are consumed, the offset stops at
        // 16, and the last 7 bytes stay unread.
        EXPECT_EQ(decoder->offset(), 2 * c.width);
    }
}

TEST(StreamBinaryDecoder, ShortArrayStoresTheElementsRead) {
    const Blob bytes = {0x01, 0x00, 0x02, 0x00, 0x03};
    auto decoder = StreamBinaryDecoder::make(bytes);
    // The 77 is a marker: it must still be there afterwards, showing that the element that failed
    // was not written, not even with its one available byte.
    uint16_t v[3] = {0, 0, 77};
    expectStreamError(caught([&] { decoder->readUInt16s(v, 3); }), "Korvid.StreamBinaryDecoder", 2,
                      premature("readUInt16"));
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 77);
    EXPECT_EQ(decoder->offset(), 4u);
    // A count of zero is accepted even though one stray byte is left, and it moves nothing.
    decoder->readUInt16s(v, 0);
    EXPECT_EQ(decoder->offset(), 4u);
}

TEST(StreamBinaryDecoder, RawReadReturnsNewOffsetAndNeverWraps) {
    const Blob bytes = {1, 2, 3, 4, 5};
    auto decoder = StreamBinaryDecoder::make(bytes);
    uint8_t buffer[5] = {};
    // The result is the new offset, not the number of bytes read. The two agree only because this
    // read starts at 0; the later read of 3 bytes returns 5.
    EXPECT_EQ(decoder->read(buffer, 2), 2u);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 2);
    // Three bytes remain, so 4 is the smallest request to fail. The other two would wrap in a sum:
    // 2 + (2^64 - 1) gives 1 and 2 + (2^64 - 2) gives 0, both seemingly inside the blob. The
    // refusal has to come before any copying, as the buffer holds five bytes.
    for (uint64_t n : std::initializer_list<uint64_t>{uint64_t(4), ~0ULL, ~0ULL - 1}) {
        SCOPED_TRACE(n);
        expectStreamError(caught([&] { decoder->read(buffer, n); }), "Korvid.StreamBinaryDecoder", 2, premature("read"));
        EXPECT_EQ(decoder->offset(), 2u);
    }
    EXPECT_EQ(decoder->read(buffer, 3), 5u);
    EXPECT_EQ(buffer[2], 5);
}

TEST(StreamBinaryDecoder, SetOffsetBounds) {
    const Blob bytes = repeat(0, 10);
    auto decoder = StreamBinaryDecoder::make(bytes);
    decoder->readUInt16();
    EXPECT_EQ(decoder->remaining(), 8u);
    // 9 is the last offset accepted for ten bytes. The end position itself, 10, is refused below,
    // although reading can reach it.
    decoder->setOffset(9);
    EXPECT_EQ(decoder->offset(), 9u);
    EXPECT_TRUE(decoder->hasMore());
    EXPECT_EQ(decoder->remaining(), 1u);
    // The list's type is spelled out because uint64_t and unsigned long long can be different
    // types, and then the element type could not be deduced.
    for (uint64_t n : std::initializer_list<uint64_t>{uint64_t(10), uint64_t(11), ~0ULL}) {
        SCOPED_TRACE(n);
        expectStreamError(caught([&] { decoder->setOffset(n); }), "Korvid.StreamBinaryDecoder", 2,
                          premature("setOffset"));
        EXPECT_EQ(decoder->offset(), 9u);
    }
    decoder->setOffset(0);
    EXPECT_EQ(decoder->offset(), 0u);

    // With no bytes there is no valid offset, so even 0 is refused. rewind is the way back to the
    // start that works for any blob.
    const Blob empty;
    auto onEmpty = StreamBinaryDecoder::make(empty);
    expectStreamError(caught([&] { onEmpty->setOffset(0); }), "Korvid.StreamBinaryDecoder", 2, premature("setOffset"));
    onEmpty->rewind();
    EXPECT_EQ(onEmpty->offset(), 0u);
}

TEST(StreamBinaryDecoder, ReadsTheCallersBlobInPlace) {
    const Blob bytes = {1, 2};
    auto decoder = StreamBinaryDecoder::make(bytes);
    // Equal addresses show that no copy is made, so the caller must keep the blob alive and
    // unchanged while decoding.
    EXPECT_EQ(&decoder->blob(), &bytes);
}

TEST(StreamBinaryEncoder, EndedEncoderRefusesEveryWrite) {
    struct Case {
        const char* operation;
        std::function<void(StreamWriting&)> write;
    };
    // Two elements each, so that an array write reaches at least one scalar write. The lambdas
    // capture these arrays by reference, which holds because the cases are run before this
    // function returns.
    const uint8_t u8[2] = {};
    const uint16_t u16[2] = {};
    const uint32_t u32[2] = {};
    const uint64_t u64[2] = {};
    const int8_t i8[2] = {};
    const int16_t i16[2] = {};
    const int32_t i32[2] = {};
    const int64_t i64[2] = {};
    const float f[2] = {};
    const double d[2] = {};
    // Array writes name their scalar write.
    const std::vector<Case> cases = {
        {"writeBool", [](StreamWriting& w) { w.writeBool(true); }},
        {"writeUInt8", [](StreamWriting& w) { w.writeUInt8(1); }},
        {"writeUInt16", [](StreamWriting& w) { w.writeUInt16(1); }},
        {"writeUInt32", [](StreamWriting& w) { w.writeUInt32(1); }},
        {"writeUInt64", [](StreamWriting& w) { w.writeUInt64(1); }},
        {"writeInt8", [](StreamWriting& w) { w.writeInt8(1); }},
        {"writeInt16", [](StreamWriting& w) { w.writeInt16(1); }},
        {"writeInt32", [](StreamWriting& w) { w.writeInt32(1); }},
        {"writeInt64", [](StreamWriting& w) { w.writeInt64(1); }},
        {"writeFloat", [](StreamWriting& w) { w.writeFloat(1); }},
        {"writeDouble", [](StreamWriting& w) { w.writeDouble(1); }},
        {"writeBlobId", [](StreamWriting& w) { w.writeBlobId(BlobId()); }},
        {"writeCommitId", [](StreamWriting& w) { w.writeCommitId(CommitId()); }},
        {"writeUUId", [](StreamWriting& w) { w.writeUUId(UUId()); }},
        {"writeString", [](StreamWriting& w) { w.writeString("abc"); }},
        {"writeBlob", [](StreamWriting& w) { w.writeBlob({1}); }},
        {"writeUInt8", [&](StreamWriting& w) { w.writeUInt8s(u8, 2); }},
        {"writeUInt16", [&](StreamWriting& w) { w.writeUInt16s(u16, 2); }},
        {"writeUInt32", [&](StreamWriting& w) { w.writeUInt32s(u32, 2); }},
        {"writeUInt64", [&](StreamWriting& w) { w.writeUInt64s(u64, 2); }},
        {"writeInt8", [&](StreamWriting& w) { w.writeInt8s(i8, 2); }},
        {"writeInt16", [&](StreamWriting& w) { w.writeInt16s(i16, 2); }},
        {"writeInt32", [&](StreamWriting& w) { w.writeInt32s(i32, 2); }},
        {"writeInt64", [&](StreamWriting& w) { w.writeInt64s(i64, 2); }},
        {"writeFloat", [&](StreamWriting& w) { w.writeFloats(f, 2); }},
        {"writeDouble", [&](StreamWriting& w) { w.writeDoubles(d, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        auto encoder = StreamBinaryEncoder::make();
        // One byte goes in first, so that endEncoding has something to hand over and a later
        // change to it could be seen.
        encoder->writeUInt8(42);
        EXPECT_FALSE(encoder->isEnded());
        Blob handed = encoder->endEncoding();
        EXPECT_TRUE(encoder->isEnded());
        // Writing after the end is error 1, distinct from the 2 that reading past the end gives.
        expectStreamError(caught([&] { c.write(*encoder); }), "Korvid.StreamBinaryEncoder", 1,
                          "Stream is ended [" + std::string(c.operation) + "].");
        // The bytes already handed over belong to the caller, and the refused write leaves them
        // alone.
        EXPECT_EQ(handed, Blob{42});
        // Nothing was appended: a second end is refused, not handed anything.
        expectStreamError(caught([&] { encoder->endEncoding(); }), "Korvid.StreamBinaryEncoder", 1,
                          "Stream is ended [endEncoding].");
    }
}

TEST(StreamBinaryEncoder, EmptyArrayAfterEndDoesNothing) {
    auto encoder = StreamBinaryEncoder::make();
    encoder->endEncoding();
    // With no elements there is no scalar write to refuse, so the ended state raises nothing and
    // the null pointer is never read.
    encoder->writeUInt16s(nullptr, 0);
    encoder->writeDoubles(nullptr, 0);
    EXPECT_TRUE(encoder->isEnded());
}

TEST(StreamBinaryEncoder, EndEncodingMovesTheBytesOut) {
    auto encoder = StreamBinaryEncoder::make();
    EXPECT_EQ(encoder->codecName(), "StreamBinary");
    const Blob big(1000, 7);
    encoder->writeBlob(big);
    encoder->writeBlob({1, 2});
    Blob out = encoder->endEncoding();
    // Each blob brings its own 8-byte count, 1018 bytes in all, so big's content starts at offset
    // 8.
    EXPECT_EQ(out.size(), 8u + 1000u + 8u + 2u);
    EXPECT_TRUE(std::equal(big.begin(), big.end(), out.begin() + 8));
    EXPECT_EQ(out.back(), 2);
}

TEST(StreamBinaryReader, ReadsThroughTheSourceAndReportsRemaining) {
    // A little-endian count of 3, then abc, then three loose bytes: 14 bytes in total.
    auto source = std::make_shared<FakeSource>(Blob{0x03, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c', 0x00, 0x00, 0x09});
    auto reader = StreamBinaryReader::make(source);
    EXPECT_EQ(reader->codecName(), "StreamBinary");
    EXPECT_EQ(reader->remaining(), 14u);
    EXPECT_EQ(reader->readString(), "abc");
    // Count then the bytes in one call.
    EXPECT_EQ(source->requests, (std::vector<uint64_t>{8, 3}));
    // 8 for the count and 3 for the characters are gone from the 14.
    EXPECT_EQ(reader->remaining(), 3u);
    uint8_t raw[3];
    // As with the decoder, read returns the offset reached and not the 3 bytes it delivered.
    EXPECT_EQ(reader->read(raw, 3), 14u);
    EXPECT_EQ(raw[2], 0x09);
    EXPECT_EQ(reader->remaining(), 0u);
    // The reader passes on the source's error, named read, whereas the decoder reports the typed
    // operation that failed.
    expectStreamError(caught([&] { reader->readUInt8(); }), "Test.FakeSource", 2, premature("read"));
}

TEST(StreamBinaryReader, ArraysAskOneElementAtATime) {
    // Two whole elements and one byte of a third, the same shape as in the decoder's test, so both
    // keep the elements that came before the shortfall.
    auto source = std::make_shared<FakeSource>(Blob{1, 0, 2, 0, 3});
    auto reader = StreamBinaryReader::make(source);
    uint16_t v[3] = {0, 0, 77};
    expectStreamError(caught([&] { reader->readUInt16s(v, 3); }), "Test.FakeSource", 2, premature("read"));
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 77);
    // The third request is listed although it failed: the source is asked for one element at a
    // time and not for all 6 bytes at once.
    EXPECT_EQ(source->requests, (std::vector<uint64_t>{2, 2, 2}));
}

TEST(StreamBinaryReader, EmptyStringAsksNoBytes) {
    // Sixteen zero bytes are two counts of zero, one for the string and one for the blob. No
    // request of length 0 follows either.
    auto source = std::make_shared<FakeSource>(repeat(0, 16));
    auto reader = StreamBinaryReader::make(source);
    EXPECT_EQ(reader->readString(), "");
    EXPECT_EQ(reader->readBlob(), Blob());
    EXPECT_EQ(source->requests, (std::vector<uint64_t>{8, 8}));
}

// A count beyond what the source holds fails with the source's own error,
// and the reader never asks for (or allocates) anything near the count.
TEST(StreamBinaryReader, HugeCountFailsWithoutAllocating) {
    // Five bytes follow the count, so 6 is the smallest count that fails, while the largest ones
    // would also overflow any sum with the offset.
    for (uint64_t count : std::initializer_list<uint64_t>{~0ULL, 1ULL << 63, uint64_t(1) << 40, uint64_t(6)}) {
        for (bool blob : {false, true}) {
            SCOPED_TRACE(std::to_string(count) + (blob ? " blob" : " string"));
            Blob bytes(8);
            StreamBinaryByteOrder::store(bytes.data(), count, false);
            bytes.insert(bytes.end(), {'a', 'b', 'c', 'd', 'e'});
            auto source = std::make_shared<FakeSource>(bytes);
            auto reader = StreamBinaryReader::make(source);
            Error e = caught([&] {
                if (blob)
                    reader->readBlob();
                else
                    reader->readString();
            });
            expectStreamError(e, "Test.FakeSource", 2, premature("read"));
            // No single request may go beyond 64 KiB, whatever the count says, so a damaged count
            // cannot cause a huge buffer to be asked for.
            EXPECT_LE(*std::max_element(source->requests.begin(), source->requests.end()), uint64_t(64 * 1024));
        }
    }
}

// A count larger than the source claims to hold is still read whole when the
// bytes do come, piece by piece.
TEST(StreamBinaryReader, CountPastReportedSizeIsReadInPieces) {
    // Understates its size as 8, just the count, while reads still deliver all the bytes. The
    // reader therefore cannot treat the reported size as a hard limit.
    class UnderReportingSource : public FakeSource {
    public:
        using FakeSource::FakeSource;
        uint64_t size() const override { return 8; }
    };
    // 153600 bytes, which is two full pieces of 65536 and a last one of 22528, so both full and
    // partial pieces occur.
    const uint64_t count = 150 * 1024;
    Blob bytes(8);
    StreamBinaryByteOrder::store(bytes.data(), count, false);
    // The low byte of i * 7 differs between neighbours, so content shifted by one byte would not
    // compare equal.
    for (uint64_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(i * 7));
    auto source = std::make_shared<UnderReportingSource>(bytes);
    auto reader = StreamBinaryReader::make(source);
    Blob got = reader->readBlob();
    // Given both end iterators, std::equal also returns false when the lengths differ, so a blob
    // that was cut short cannot pass.
    EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + 8, bytes.end()));
    EXPECT_EQ(got.size(), count);
    EXPECT_EQ(source->requests, (std::vector<uint64_t>{8, 65536, 65536, 22 * 1024}));
}

TEST(StreamBinarySizer, Sizes) {
    auto s = StreamBinarySizer::make();
    // Array sizes are count times width with nothing added: five doubles take 40 bytes and none
    // take 0. Code that stores the number of elements has to add the size of that count itself.
    const std::vector<std::pair<uint64_t, uint64_t>> cases = {
        {s->sizeOfBool(), 1},         {s->sizeOfUInt8(), 1},       {s->sizeOfInt8(), 1},
        {s->sizeOfUInt16(), 2},       {s->sizeOfInt16(), 2},       {s->sizeOfUInt32(), 4},
        {s->sizeOfInt32(), 4},        {s->sizeOfFloat(), 4},       {s->sizeOfUInt64(), 8},
        {s->sizeOfInt64(), 8},        {s->sizeOfDouble(), 8},      {s->sizeOfCommitId(), 20},
        {s->sizeOfBlobId(), 20},      {s->sizeOfUUId(), 16},       {s->sizeOfUInt8s(5), 5},
        {s->sizeOfInt8s(5), 5},       {s->sizeOfUInt16s(5), 10},   {s->sizeOfInt16s(5), 10},
        {s->sizeOfUInt32s(5), 20},    {s->sizeOfInt32s(5), 20},    {s->sizeOfFloats(5), 20},
        {s->sizeOfUInt64s(5), 40},    {s->sizeOfInt64s(5), 40},    {s->sizeOfDoubles(5), 40},
        {s->sizeOfDoubles(0), 0},
    };
    // Goes by index because the cases carry no names; the number in the message is the position in
    // the list, counted from 0.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
}

TEST(StreamBinaryCodec, InstanceAndFactories) {
    auto codec = StreamBinaryCodec::instance();
    EXPECT_EQ(codec.get(), StreamBinaryCodec::instance().get());
    EXPECT_EQ(codec->name(), "StreamBinary");

    auto encoder = codec->createEncoder();
    EXPECT_EQ(encoder->codecName(), "StreamBinary");
    encoder->writeUInt32(0x01020304);
    // Kept in a named variable because the decoder made from it below reads these bytes in place.
    const Blob bytes = encoder->endEncoding();
    EXPECT_EQ(bytes, (Blob{4, 3, 2, 1}));

    auto decoder = codec->createDecoder(bytes);
    EXPECT_EQ(decoder->codecName(), "StreamBinary");
    EXPECT_EQ(decoder->readUInt32(), 0x01020304u);
    EXPECT_EQ(codec->createSizer()->sizeOfUInt32s(5), 20u);
    // The codec is shared but its encoders are not. The first one is still held here, so its
    // address cannot have been reused for the new one.
    EXPECT_NE(codec->createEncoder().get(), encoder.get());
}

} // namespace KORVID_UNITY_ID
