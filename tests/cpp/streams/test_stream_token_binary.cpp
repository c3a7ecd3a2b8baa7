// Tests of the token-binary codec: layouts per kind through every backend, read failures, array counts.
#include "Korvid_StreamErrors.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_StreamTokenBinaryDecoder.h"
#include "Korvid_StreamTokenBinaryEncoder.h"
#include "Korvid_StreamTokenBinaryReader.h"
#include "Korvid_StreamTokenBinarySizer.h"
#include "Korvid_StreamTokenBinaryWriter.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// "FILE:LINE: failed assertion count == size", with any decimal line.
bool isCountAssertion(const std::string& message, const std::string& sourceFile) {
    // The line number is whatever stands between a fixed head and a fixed tail, so the test
    // survives edits that move the assertion in its source file.
    const std::string head = sourceFile + ":";
    const std::string tail = ": failed assertion count == size";
    // Using <= demands at least one character between head and tail. It also keeps the length
    // passed to substr below from wrapping around.
    if (message.size() <= head.size() + tail.size() || message.compare(0, head.size(), head) != 0 ||
        message.compare(message.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string line = message.substr(head.size(), message.size() - head.size() - tail.size());
    return line.find_first_not_of("0123456789") == std::string::npos;
}

// Array header: 16, element token, then the count as a token-binary uint64
// (a count below 256, little-endian or swapped).
Blob header(uint8_t element, uint8_t count) { return concat({{0x10, element, 0x04, count}, repeat(0, 7)}); }
// Only the count has more than one byte, so only it is reversed. For element 2 and count 2, header
// gives 10 02 04 02 and seven zeros, while this gives 10 02 04, seven zeros and 02. Both are 11
// bytes long.
Blob headerSwapped(uint8_t element, uint8_t count) {
    return concat({{0x10, element, 0x04}, repeat(0, 7), {count}});
}

// The four ways to a token-binary stream: forcing the wrapped binary
// object's swap flag forces the whole layout's.
Blob encode(const std::function<void(StreamWriting&)>& write, bool swap) {
    // Built directly because the swap flag is a constructor argument here. endEncoding() ends the
    // encoder, so a new one is made for each call.
    StreamTokenBinaryEncoder encoder(swap);
    write(encoder);
    return encoder.endEncoding();
}

// The writer passes its bytes on to the sink as it goes, so they can be taken without a closing
// call. The sink is shared because the writer holds it too.
Blob writeToSink(const std::function<void(StreamWriting&)>& write, bool swap) {
    auto sink = std::make_shared<FakeSink>();
    StreamTokenBinaryWriter writer(sink, swap);
    write(writer);
    return sink->bytes;
}

// These arrays sit at namespace scope because the closures from expectArray refer to them without
// copying, and the cases run after layoutCases() has returned.
const uint8_t kUInt8s[] = {0xAB, 0x01};
const uint16_t kUInt16s[] = {1, 2};
const uint32_t kUInt32s[] = {0x01020304};
const uint64_t kUInt64s[] = {5};
const int8_t kInt8s[] = {-1};
const int16_t kInt16s[] = {-2};
const int64_t kInt64s[] = {-2};
const float kFloats[] = {1.0f};
const double kDoubles[] = {1.0};

// Pairs an array read with the values it must deliver. T is deduced from both arguments, so a read
// method and an array of different element types do not compile, and N supplies the count to
// request. The returned closure keeps a reference to want, which therefore has to outlive it.
template <class T, std::size_t N>
std::function<void(StreamReading&)> expectArray(void (StreamReading::*readArray)(T*, uint64_t), const T (&want)[N]) {
    return [readArray, &want](StreamReading& r) {
        T got[N];
        (r.*readArray)(got, N);
        for (std::size_t i = 0; i < N; ++i)
            EXPECT_EQ(got[i], want[i]) << "element " << i;
    };
}

// One value in both directions: write must produce the bytes and check must get the value back
// from them. The same two blobs serve as the expected output of the writing test and as the input
// of the reading test.
struct LayoutCase {
    const char* name;
    std::function<void(StreamWriting&)> write;
    std::function<void(StreamReading&)> check;
    // Expected bytes without swapping, on a little-endian host.
    Blob little;
    // Expected bytes with the swap flag set. Single-byte values, ids and UUIDs look the same as in
    // little, which shows that swapping leaves them alone.
    Blob swapped;
};

// Builds the table anew on each call. A value is a one-byte token, 0x00 for bool up to 0x0F for
// blob, followed by its payload; 0x10 starts an array. Swapping reverses the bytes within each
// number, never the order of tokens, characters or elements. For instance, uint16 258 is 0x0102,
// so it becomes 02 02 01, or 02 01 02 when swapped.
std::vector<LayoutCase> layoutCases() {
    const BlobId blobId(sequence20(0));
    const CommitId commitId(sequence20(20));
    const UUId uuid = UUId::parse("00112233-4455-6677-8899-aabbccddeeff");
    // Token 0x0D and then the 16 bytes in the order of the UUID's text, in both layouts.
    const Blob uuidBytes = {0x0D, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                            0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    // String and blob counts are plain 8-byte numbers without a token: "abc" is 0E, 03 and seven
    // zeros, then 61 62 63, 12 bytes in all. An array's count, in contrast, has its own uint64
    // token 04 in front. Array elements carry no tokens, since the header names their kind once.
    // Empty strings, blobs and arrays still write their full count.
    return {
        {"bool", [](StreamWriting& w) { w.writeBool(true); }, [](StreamReading& r) { EXPECT_TRUE(r.readBool()); },
         {0x00, 0x01}, {0x00, 0x01}},
        {"uint8", [](StreamWriting& w) { w.writeUInt8(0xAB); },
         [](StreamReading& r) { EXPECT_EQ(r.readUInt8(), 0xAB); }, {0x01, 0xAB}, {0x01, 0xAB}},
        {"uint16", [](StreamWriting& w) { w.writeUInt16(258); },
         [](StreamReading& r) { EXPECT_EQ(r.readUInt16(), 258); }, {0x02, 0x02, 0x01}, {0x02, 0x01, 0x02}},
        {"uint32", [](StreamWriting& w) { w.writeUInt32(0x01020304); },
         [](StreamReading& r) { EXPECT_EQ(r.readUInt32(), 0x01020304u); }, {0x03, 0x04, 0x03, 0x02, 0x01},
         {0x03, 0x01, 0x02, 0x03, 0x04}},
        {"uint64", [](StreamWriting& w) { w.writeUInt64(5); }, [](StreamReading& r) { EXPECT_EQ(r.readUInt64(), 5u); },
         concat({{0x04, 0x05}, repeat(0, 7)}), concat({{0x04}, repeat(0, 7), {0x05}})},
        {"int8", [](StreamWriting& w) { w.writeInt8(-1); }, [](StreamReading& r) { EXPECT_EQ(r.readInt8(), -1); },
         {0x05, 0xFF}, {0x05, 0xFF}},
        {"int16", [](StreamWriting& w) { w.writeInt16(-2); }, [](StreamReading& r) { EXPECT_EQ(r.readInt16(), -2); },
         {0x06, 0xFE, 0xFF}, {0x06, 0xFF, 0xFE}},
        {"int32", [](StreamWriting& w) { w.writeInt32(-2); }, [](StreamReading& r) { EXPECT_EQ(r.readInt32(), -2); },
         {0x07, 0xFE, 0xFF, 0xFF, 0xFF}, {0x07, 0xFF, 0xFF, 0xFF, 0xFE}},
        {"int64", [](StreamWriting& w) { w.writeInt64(-2); }, [](StreamReading& r) { EXPECT_EQ(r.readInt64(), -2); },
         concat({{0x08, 0xFE}, repeat(0xFF, 7)}), concat({{0x08}, repeat(0xFF, 7), {0xFE}})},
        {"float", [](StreamWriting& w) { w.writeFloat(1.0f); },
         [](StreamReading& r) { EXPECT_EQ(r.readFloat(), 1.0f); }, {0x09, 0x00, 0x00, 0x80, 0x3F},
         {0x09, 0x3F, 0x80, 0x00, 0x00}},
        {"double", [](StreamWriting& w) { w.writeDouble(1.0); },
         [](StreamReading& r) { EXPECT_EQ(r.readDouble(), 1.0); }, concat({{0x0A}, repeat(0, 6), {0xF0, 0x3F}}),
         concat({{0x0A, 0x3F, 0xF0}, repeat(0, 6)})},
        {"blob_id", [blobId](StreamWriting& w) { w.writeBlobId(blobId); },
         [blobId](StreamReading& r) { EXPECT_EQ(r.readBlobId(), blobId); }, concat({{0x0B}, asBlob(sequence20(0))}),
         concat({{0x0B}, asBlob(sequence20(0))})},
        {"commit_id", [commitId](StreamWriting& w) { w.writeCommitId(commitId); },
         [commitId](StreamReading& r) { EXPECT_EQ(r.readCommitId(), commitId); },
         concat({{0x0C}, asBlob(sequence20(20))}), concat({{0x0C}, asBlob(sequence20(20))})},
        {"uuid", [uuid](StreamWriting& w) { w.writeUUId(uuid); },
         [uuid](StreamReading& r) { EXPECT_EQ(r.readUUId(), uuid); }, uuidBytes, uuidBytes},
        {"string", [](StreamWriting& w) { w.writeString("abc"); },
         [](StreamReading& r) { EXPECT_EQ(r.readString(), "abc"); },
         concat({{0x0E, 0x03}, repeat(0, 7), {0x61, 0x62, 0x63}}),
         concat({{0x0E}, repeat(0, 7), {0x03, 0x61, 0x62, 0x63}})},
        {"string empty", [](StreamWriting& w) { w.writeString(""); },
         [](StreamReading& r) { EXPECT_EQ(r.readString(), ""); }, concat({{0x0E}, repeat(0, 8)}),
         concat({{0x0E}, repeat(0, 8)})},
        {"blob", [](StreamWriting& w) { w.writeBlob({1, 2}); },
         [](StreamReading& r) { EXPECT_EQ(r.readBlob(), (Blob{1, 2})); }, concat({{0x0F, 0x02}, repeat(0, 7), {1, 2}}),
         concat({{0x0F}, repeat(0, 7), {0x02, 1, 2}})},
        {"blob empty", [](StreamWriting& w) { w.writeBlob({}); },
         [](StreamReading& r) { EXPECT_EQ(r.readBlob(), Blob()); }, concat({{0x0F}, repeat(0, 8)}),
         concat({{0x0F}, repeat(0, 8)})},
        {"uint8s", [](StreamWriting& w) { w.writeUInt8s(kUInt8s, 2); }, expectArray(&StreamReading::readUInt8s, kUInt8s),
         concat({header(1, 2), {0xAB, 0x01}}), concat({headerSwapped(1, 2), {0xAB, 0x01}})},
        {"uint16s", [](StreamWriting& w) { w.writeUInt16s(kUInt16s, 2); },
         expectArray(&StreamReading::readUInt16s, kUInt16s),
         {0x10, 0x02, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00},
         concat({headerSwapped(2, 2), {0x00, 0x01, 0x00, 0x02}})},
        {"uint32s", [](StreamWriting& w) { w.writeUInt32s(kUInt32s, 1); },
         expectArray(&StreamReading::readUInt32s, kUInt32s), concat({header(3, 1), {0x04, 0x03, 0x02, 0x01}}),
         concat({headerSwapped(3, 1), {0x01, 0x02, 0x03, 0x04}})},
        {"uint64s", [](StreamWriting& w) { w.writeUInt64s(kUInt64s, 1); },
         expectArray(&StreamReading::readUInt64s, kUInt64s), concat({header(4, 1), {0x05}, repeat(0, 7)}),
         concat({headerSwapped(4, 1), repeat(0, 7), {0x05}})},
        {"int8s", [](StreamWriting& w) { w.writeInt8s(kInt8s, 1); }, expectArray(&StreamReading::readInt8s, kInt8s),
         concat({header(5, 1), {0xFF}}), concat({headerSwapped(5, 1), {0xFF}})},
        {"int16s", [](StreamWriting& w) { w.writeInt16s(kInt16s, 1); }, expectArray(&StreamReading::readInt16s, kInt16s),
         concat({header(6, 1), {0xFE, 0xFF}}), concat({headerSwapped(6, 1), {0xFF, 0xFE}})},
        {"int32s empty", [](StreamWriting& w) { w.writeInt32s(nullptr, 0); },
         [](StreamReading& r) { r.readInt32s(nullptr, 0); },
         {0x10, 0x07, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, headerSwapped(7, 0)},
        {"int64s", [](StreamWriting& w) { w.writeInt64s(kInt64s, 1); }, expectArray(&StreamReading::readInt64s, kInt64s),
         concat({header(8, 1), {0xFE}, repeat(0xFF, 7)}), concat({headerSwapped(8, 1), repeat(0xFF, 7), {0xFE}})},
        {"floats", [](StreamWriting& w) { w.writeFloats(kFloats, 1); }, expectArray(&StreamReading::readFloats, kFloats),
         concat({header(9, 1), {0x00, 0x00, 0x80, 0x3F}}), concat({headerSwapped(9, 1), {0x3F, 0x80, 0x00, 0x00}})},
        {"doubles", [](StreamWriting& w) { w.writeDoubles(kDoubles, 1); },
         expectArray(&StreamReading::readDoubles, kDoubles), concat({header(10, 1), repeat(0, 6), {0xF0, 0x3F}}),
         concat({headerSwapped(10, 1), {0x3F, 0xF0}, repeat(0, 6)})},
        {"uint8s empty", [](StreamWriting& w) { w.writeUInt8s(nullptr, 0); },
         [](StreamReading& r) { r.readUInt8s(nullptr, 0); }, header(1, 0), headerSwapped(1, 0)},
    };
}

// Reading the same bytes through the blob decoder or the source reader.
struct Backend {
    const char* name;
    // The component expected in errors raised by the token layer itself, as opposed to those from
    // the stream it wraps.
    std::string component;
    // Start of the assertion message, as isCountAssertion expects it.
    std::string sourceFile;
    // Runs the given read on the bytes and stores the final position in the last argument, also
    // when the read throws.
    std::function<void(const Blob&, const std::function<void(StreamReading&)>&, uint64_t&)> run;
};

std::vector<Backend> backends() {
    return {
        {"decoder", "Korvid.StreamTokenBinaryDecoder", "Korvid_StreamTokenBinaryDecoder",
         [](const Blob& bytes, const std::function<void(StreamReading&)>& read, uint64_t& offset) {
             auto decoder = StreamTokenBinaryDecoder::make(bytes);
             try {
                 read(*decoder);
             } catch (...) {
                 // The decoder lives only inside this lambda, so its position has to be saved
                 // before the exception goes on. The bare throw passes on the same exception, with
                 // its type and contents intact.
                 offset = decoder->offset();
                 throw;
             }
             offset = decoder->offset();
         }},
        {"reader", "Korvid.StreamTokenBinaryReader", "Korvid_StreamTokenBinaryReader",
         [](const Blob& bytes, const std::function<void(StreamReading&)>& read, uint64_t& offset) {
             auto source = std::make_shared<FakeSource>(bytes);
             auto reader = StreamTokenBinaryReader::make(source);
             try {
                 read(*reader);
             } catch (...) {
                 // The position is taken from the source, because the reader consumes its bytes
                 // directly from there.
                 offset = source->offset();
                 throw;
             }
             offset = source->offset();
         }},
    };
}

} // namespace

TEST(StreamTokenBinary, LayoutPerKindThroughEncoderAndWriter) {
    // Both outputs are compared with the same expected blob, so the encoder and the writer also
    // have to agree with each other in either byte order.
    for (bool swap : {false, true}) {
        for (const LayoutCase& c : layoutCases()) {
            SCOPED_TRACE(std::string(c.name) + (swap ? " swapped" : ""));
            const Blob& expected = swap ? c.swapped : c.little;
            EXPECT_EQ(encode(c.write, swap), expected);
            EXPECT_EQ(writeToSink(c.write, swap), expected);
        }
    }
    // make() gives the host's (little-endian) layout.
    auto encoder = StreamTokenBinaryEncoder::make();
    encoder->writeUInt16(258);
    EXPECT_EQ(encoder->endEncoding(), (Blob{0x02, 0x02, 0x01}));
}

TEST(StreamTokenBinary, LayoutPerKindThroughDecoderAndReader) {
    for (bool swap : {false, true}) {
        for (const LayoutCase& c : layoutCases()) {
            SCOPED_TRACE(std::string(c.name) + (swap ? " swapped" : ""));
            const Blob& bytes = swap ? c.swapped : c.little;

            // Decoding needs the same swap flag as encoding: nothing in the bytes records which
            // layout was used.
            StreamTokenBinaryDecoder decoder(bytes, swap);
            c.check(decoder);
            // The value alone would not show bytes left behind, so the position must also have
            // reached the end exactly.
            EXPECT_EQ(decoder.offset(), bytes.size());
            EXPECT_FALSE(decoder.hasMore());
            EXPECT_EQ(decoder.remaining(), 0u);

            auto source = std::make_shared<FakeSource>(bytes);
            StreamTokenBinaryReader reader(source, swap);
            c.check(reader);
            EXPECT_EQ(reader.remaining(), 0u);
        }
    }
}

TEST(StreamTokenBinary, MixedSequenceCrossesBetweenBlobAndStreamForms) {
    // 70000 does not fit in 16 bits and -7 is negative, so the elements need their full width and
    // sign.
    const int32_t ints[] = {7, -7, 70000};
    auto write = [&](StreamWriting& w) {
        w.writeString("key");
        w.writeInt32s(ints, 3);
        w.writeBool(false);
        w.writeDouble(0.25);
    };
    auto check = [&](StreamReading& r) {
        EXPECT_EQ(r.readString(), "key");
        int32_t got[3];
        r.readInt32s(got, 3);
        EXPECT_EQ(got[2], 70000);
        EXPECT_FALSE(r.readBool());
        EXPECT_EQ(r.readDouble(), 0.25);
    };
    const Blob encoded = encode(write, false);
    // The string takes 1 + 8 + 3 = 12 bytes, the array 11 for its header plus 3 * 4 = 23, the bool
    // 1 + 1 = 2 and the double 1 + 8 = 9, which makes 46.
    EXPECT_EQ(encoded.size(), 12u + 23u + 2u + 9u);
    EXPECT_EQ(writeToSink(write, false), encoded);

    // The two written forms were just found equal, so one blob is enough to feed both the decoder
    // and the reader.
    auto decoder = StreamTokenBinaryDecoder::make(encoded);
    check(*decoder);
    auto reader = StreamTokenBinaryReader::make(std::make_shared<FakeSource>(encoded));
    check(*reader);
}

// Token and header failures, run through the decoder and the reader: the
// token class's own errors carry its component, while shortfalls in a
// value pass through from the wrapped binary stream (the decoder's
// "Korvid.StreamBinaryDecoder" naming its own read, the source's "read").
TEST(StreamTokenBinary, ReadFailuresAndOffsets) {
    struct Case {
        const char* name;
        Blob bytes;
        std::function<void(StreamReading&)> read;
        // True when the error arises below the token layer, while payload or count bytes are
        // fetched after their token was accepted. Component and message then depend on the
        // backend.
        bool passThrough;
        // 2 means that the bytes ran out, 10 that a token is above 16 and so unknown, and 11 that
        // a known token is not the expected one.
        int64_t code;
        std::string message; // for a pass-through, the wrapped decoder's
        // Bytes consumed when the error is thrown. A token that was read stays consumed even if it
        // is refused, so a wrong scalar token leaves 1, a wrong element token 2 and a wrong count
        // token 3.
        uint64_t offsetAfter;
    };
    // The buffers are declared outside the table because its lambdas capture them by reference and
    // run later, in the loops below. Four elements are enough for the largest request, which is 3.
    uint8_t u8[4];
    uint16_t u16[4];
    int32_t i32[4];
    // A complete int64 value, so reading it as another kind can fail on the token alone. The
    // offset then stays at 1, with the eight value bytes untouched.
    const Blob int64Value = concat({{0x08}, repeat(0xFF, 8)});
    const std::vector<Case> cases = {
        {"empty blob", {}, [](StreamReading& r) { r.readUInt8(); }, false, 2, premature("readUInt8"), 0},
        {"at the end", {0x01, 0x05},
         [](StreamReading& r) {
             // The first read must succeed and use up both bytes, so that the second one meets the
             // end where a token should be.
             EXPECT_EQ(r.readUInt8(), 5);
             r.readUInt8();
         },
         false, 2, premature("readUInt8"), 2},
        {"token 17", {0x11}, [](StreamReading& r) { r.readBool(); }, false, 10, "Unknown token 17 [readBool].", 1},
        {"token 255", {0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, [](StreamReading& r) { r.readInt64(); }, false, 10,
         "Unknown token 255 [readInt64].", 1},
        {"int64 read as int32", int64Value, [](StreamReading& r) { r.readInt32(); }, false, 11,
         "Expected token int32, got int64 [readInt32].", 1},
        {"int64 read as uint64", int64Value, [](StreamReading& r) { r.readUInt64(); }, false, 11,
         "Expected token uint64, got int64 [readUInt64].", 1},
        {"array read as scalar", header(7, 0), [](StreamReading& r) { r.readInt32(); }, false, 11,
         "Expected token int32, got ??? [readInt32].", 1},
        {"scalar read as array", {0x07, 0xFE, 0xFF, 0xFF, 0xFF}, [&](StreamReading& r) { r.readInt32s(i32, 1); }, false,
         11, "Expected token ???, got int32 [readInt32s].", 1},
        {"wrong element kind", concat({header(3, 1), {1, 0, 0, 0}}), [&](StreamReading& r) { r.readInt32s(i32, 1); },
         false, 11, "Expected token int32, got uint32 [readInt32s].", 2},
        {"unknown element token", {0x10, 0x11}, [&](StreamReading& r) { r.readUInt8s(u8, 1); }, false, 10,
         "Unknown token 17 [readUInt8s].", 2},
        {"array token only", {0x10}, [&](StreamReading& r) { r.readUInt8s(u8, 1); }, false, 2, premature("readUInt8s"),
         1},
        {"wrong count token", concat({{0x10, 0x01, 0x05}, repeat(0, 8)}), [&](StreamReading& r) { r.readUInt8s(u8, 0); },
         false, 11, "Expected token uint64, got int8 [readUInt64].", 3},
        {"unknown count token", {0x10, 0x01, 0x11}, [&](StreamReading& r) { r.readUInt8s(u8, 0); }, false, 10,
         "Unknown token 17 [readUInt64].", 3},
        {"count token missing", {0x10, 0x01}, [&](StreamReading& r) { r.readUInt8s(u8, 0); }, false, 2,
         premature("readUInt64"), 2},
        {"count bytes short", {0x10, 0x01, 0x04, 0x00, 0x00}, [&](StreamReading& r) { r.readUInt8s(u8, 0); }, true, 2,
         premature("readUInt64"), 3},
        {"value bytes short", {0x02, 0x01}, [](StreamReading& r) { r.readUInt16(); }, true, 2, premature("readUInt16"),
         1},
        {"elements short", concat({header(2, 3), {1, 0, 2, 0, 3}}), [&](StreamReading& r) { r.readUInt16s(u16, 3); },
         true, 2, premature("readUInt16"), 15},
        {"string count missing", {0x0E, 0, 0, 0, 0, 0}, [](StreamReading& r) { r.readString(); }, true, 2,
         premature("readUInt64"), 1},
        {"huge string count", concat({{0x0E}, repeat(0xFF, 8), {'a', 'b', 'c'}}),
         [](StreamReading& r) { r.readString(); }, true, 2, premature("readString"), 9},
        {"huge blob count", concat({{0x0F}, repeat(0, 7), {0x80, 'a'}}), [](StreamReading& r) { r.readBlob(); }, true,
         2, premature("readBlob"), 9},
    };
    for (const Backend& backend : backends()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(backend.name) + ": " + c.name);
            // A start value that no case expects, so a backend that failed to store its position
            // would be noticed.
            uint64_t offset = ~0ULL;
            Error e = caught([&] { backend.run(c.bytes, c.read, offset); });
            EXPECT_EQ(e.domain(), "StreamErrors");
            EXPECT_EQ(e.code(), c.code);
            // The token layer's own errors carry the same message in both backends and differ just
            // in the component.
            if (!c.passThrough) {
                EXPECT_EQ(e.component(), backend.component);
                EXPECT_EQ(e.message(), c.message);
            } else if (backend.component == "Korvid.StreamTokenBinaryDecoder") {
                // The wrapped decoder reports under its own component and names the typed read
                // that fell short, such as readUInt16.
                EXPECT_EQ(e.component(), "Korvid.StreamBinaryDecoder");
                EXPECT_EQ(e.message(), c.message);
            } else {
                // The source knows nothing of value kinds, so every shortfall here is a plain
                // "read" failure.
                EXPECT_EQ(e.component(), "Test.FakeSource");
                EXPECT_EQ(e.message(), premature("read"));
            }
            EXPECT_EQ(offset, c.offsetAfter);
        }
    }
}

TEST(StreamTokenBinary, ArrayCountMustMatchTheRequest) {
    // An int32 array with count 0, which is a bare 11-byte header.
    const Blob emptyInt32s = header(7, 0);
    const int64_t three[3] = {1, 2, 3};
    const Blob threeInt64s = encode([&](StreamWriting& w) { w.writeInt64s(three, 3); }, false);
    for (const Backend& backend : backends()) {
        SCOPED_TRACE(backend.name);
        uint64_t offset = 0;

        // A null destination is fine when zero elements are requested and zero are stored.
        backend.run(emptyInt32s, [](StreamReading& r) { r.readInt32s(nullptr, 0); }, offset);
        EXPECT_EQ(offset, 11u);

        // 55 is a marker that shows whether the refused read wrote to the caller's buffer.
        int32_t one[1] = {55};
        Error e = caught([&] { backend.run(emptyInt32s, [&](StreamReading& r) { r.readInt32s(one, 1); }, offset); });
        EXPECT_EQ(e.component(), backend.component);
        // Code 2 in this domain is the failed assertion. The same number means a premature end in
        // StreamErrors, so the domain has to be checked as well.
        EXPECT_EQ(e.domain(), "GeneralErrors");
        EXPECT_EQ(e.code(), 2);
        EXPECT_TRUE(isCountAssertion(e.message(), backend.sourceFile)) << e.message();
        // The count must be read before it can be compared, so the whole header is consumed and
        // the position does not go back.
        EXPECT_EQ(offset, 11u);
        EXPECT_EQ(one[0], 55);

        int64_t two[2] = {0, 0};
        // Asking for fewer elements than stored is refused too: it does not deliver the first two.
        // The offset stays at 11, ahead of the 24 element bytes, and the buffer keeps its zeros.
        e = caught([&] { backend.run(threeInt64s, [&](StreamReading& r) { r.readInt64s(two, 2); }, offset); });
        EXPECT_EQ(e.code(), 2);
        EXPECT_TRUE(isCountAssertion(e.message(), backend.sourceFile)) << e.message();
        EXPECT_EQ(offset, 11u);
        EXPECT_EQ(two[0], 0);
    }
}

TEST(StreamTokenBinaryEncoder, EndedEncoderRefusesEveryWriteUnderItsOwnName) {
    struct Case {
        const char* operation;
        std::function<void(StreamWriting&)> write;
    };
    // Captured by reference by the writeInt32s case, the one array write here that has elements.
    const int32_t i32[2] = {1, 2};
    // Array writes name themselves, even with no element.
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
        {"writeString", [](StreamWriting& w) { w.writeString("x"); }},
        {"writeBlob", [](StreamWriting& w) { w.writeBlob({}); }},
        {"writeUInt8s", [](StreamWriting& w) { w.writeUInt8s(nullptr, 0); }},
        {"writeUInt16s", [](StreamWriting& w) { w.writeUInt16s(nullptr, 0); }},
        {"writeUInt32s", [](StreamWriting& w) { w.writeUInt32s(nullptr, 0); }},
        {"writeUInt64s", [](StreamWriting& w) { w.writeUInt64s(nullptr, 0); }},
        {"writeInt8s", [](StreamWriting& w) { w.writeInt8s(nullptr, 0); }},
        {"writeInt16s", [](StreamWriting& w) { w.writeInt16s(nullptr, 0); }},
        {"writeInt32s", [&](StreamWriting& w) { w.writeInt32s(i32, 2); }},
        {"writeInt64s", [](StreamWriting& w) { w.writeInt64s(nullptr, 0); }},
        {"writeFloats", [](StreamWriting& w) { w.writeFloats(nullptr, 0); }},
        {"writeDoubles", [](StreamWriting& w) { w.writeDoubles(nullptr, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // A fresh encoder for each case, because ending one cannot be undone.
        auto encoder = StreamTokenBinaryEncoder::make();
        // Puts a known value in first, so the blob handed out has content to compare after the
        // refused write.
        encoder->writeInt8(3);
        EXPECT_FALSE(encoder->isEnded());
        const Blob handed = encoder->endEncoding();
        EXPECT_TRUE(encoder->isEnded());
        // Code 1 is the ended-stream error, with the refused operation in brackets.
        expectStreamError(caught([&] { c.write(*encoder); }), "Korvid.StreamTokenBinaryEncoder", 1,
                          "Stream is ended [" + std::string(c.operation) + "].");
        // Checked after the refusal: the result is still token 05 and value 03, with nothing added
        // by the late write.
        EXPECT_EQ(handed, (Blob{0x05, 0x03}));
        // The second end is the wrapped encoder's refusal.
        Error e = caught([&] { encoder->endEncoding(); });
        // The component differs from the one above because endEncoding() is not checked by the
        // token encoder but refused by the encoder it wraps.
        EXPECT_EQ(e.component(), "Korvid.StreamBinaryEncoder");
        EXPECT_EQ(e.message(), "Stream is ended [endEncoding].");
    }
}

TEST(StreamTokenBinaryDecoder, ForwardsPositionAndRawReads) {
    // Two values: uint16 258 in bytes 0 to 2 and bool true in bytes 3 and 4.
    const Blob bytes = {0x02, 0x02, 0x01, 0x00, 0x01};
    auto decoder = StreamTokenBinaryDecoder::make(bytes);
    EXPECT_EQ(decoder->codecName(), "StreamTokenBinary");
    // Comparing addresses shows that the decoder refers to the caller's blob and holds no copy, so
    // the blob must outlive it.
    EXPECT_EQ(&decoder->blob(), &bytes);
    uint8_t raw[3];
    // Raw bytes, the token included, unchecked.
    EXPECT_EQ(decoder->read(raw, 3), 3u);
    EXPECT_EQ(raw[0], 0x02);
    // Raw and typed reads move the same position. Three raw bytes cover exactly the uint16 with
    // its token, so readBool() next finds the token at byte 3.
    EXPECT_EQ(decoder->remaining(), 2u);
    EXPECT_TRUE(decoder->readBool());
    EXPECT_FALSE(decoder->hasMore());
    decoder->rewind();
    EXPECT_EQ(decoder->readUInt16(), 258);
    // The target has to be the start of a token: 3 is where the bool begins. From any other byte,
    // a payload byte would be taken for a token.
    decoder->setOffset(3);
    EXPECT_TRUE(decoder->readBool());
    // 5 is the blob's size. Reading may arrive there, but setOffset() refuses it as a target. The
    // 5 found afterwards is where the preceding readBool() stopped.
    Error e = caught([&] { decoder->setOffset(5); });
    EXPECT_EQ(e.component(), "Korvid.StreamBinaryDecoder");
    EXPECT_EQ(e.message(), premature("setOffset"));
    EXPECT_EQ(decoder->offset(), 5u);
}

TEST(StreamTokenBinaryReader, RemainingCountsTokenBytes) {
    const Blob bytes = encode([](StreamWriting& w) { w.writeUInt32(5); }, false);
    // An assertion that ends the test at once, since the counts below all build on these 5 bytes:
    // one token and four value bytes.
    ASSERT_EQ(bytes.size(), 5u);
    auto reader = StreamTokenBinaryReader::make(std::make_shared<FakeSource>(bytes));
    EXPECT_EQ(reader->codecName(), "StreamTokenBinary");
    EXPECT_EQ(reader->remaining(), 5u);
    EXPECT_EQ(reader->readUInt32(), 5u);
    EXPECT_EQ(reader->remaining(), 0u);

    // Needs a source of its own, because the first one has been read to its end.
    auto raw = StreamTokenBinaryReader::make(std::make_shared<FakeSource>(bytes));
    uint8_t buffer[2];
    // A raw read does not interpret the token: it returns 03 and the first value byte, and 5 - 2 =
    // 3 bytes remain.
    EXPECT_EQ(raw->read(buffer, 2), 2u);
    EXPECT_EQ(buffer[0], 0x03);
    EXPECT_EQ(raw->remaining(), 3u);
}

TEST(StreamTokenBinaryWriter, SinkCallsAndSinkFailures) {
    auto sink = std::make_shared<FakeSink>();
    auto writer = StreamTokenBinaryWriter::make(sink);
    EXPECT_EQ(writer->codecName(), "StreamTokenBinary");
    // An empty array still makes four sink calls, of 1, 1, 1 and 8 bytes, for its header.
    writer->writeUInt16s(nullptr, 0);
    const uint16_t two[2] = {1, 2};
    writer->writeUInt16s(two, 2);
    // 16, element token, 4 and the count, then one call per element.
    EXPECT_EQ(sink->calls, (std::vector<uint64_t>{1, 1, 1, 8, 1, 1, 1, 8, 2, 2}));

    // A token written stays in the sink when its value then fails.
    auto small = std::make_shared<FakeSink>(2);
    // The token fits in the two-byte sink, but the four value bytes would bring it to 5 and are
    // refused as a whole. A failed write can thus leave a lone token behind, so the output is not
    // usable from that point.
    auto limited = StreamTokenBinaryWriter::make(small);
    Error e = caught([&] { limited->writeUInt32(7); });
    EXPECT_EQ(e.component(), "Test.FakeSink");
    EXPECT_EQ(e.message(), premature("write"));
    EXPECT_EQ(small->bytes, Blob{0x03});
}

TEST(StreamTokenBinarySizer, SizesEqualTheBytesWritten) {
    auto s = StreamTokenBinarySizer::make();
    const double three[3] = {};
    const int8_t five[5] = {};
    // Compares three numbers per kind: what the sizer answers, what is written here by hand, and
    // the length of an actual encoding.
    struct Case {
        const char* name;
        // Worked out while the table is built, from the kind and, for arrays, the element count.
        // The sizer never sees a value.
        uint64_t size;
        uint64_t expected;
        std::function<void(StreamWriting&)> write;
    };
    // A scalar is its width plus 1 for the token, so ids take 1 + 20 = 21 and a UUID 1 + 16 = 17.
    // An array is 11 for the header plus count times width: five int8 values make 16 and three
    // doubles 11 + 24 = 35.
    const std::vector<Case> cases = {
        {"bool", s->sizeOfBool(), 2, [](StreamWriting& w) { w.writeBool(true); }},
        {"uint8", s->sizeOfUInt8(), 2, [](StreamWriting& w) { w.writeUInt8(1); }},
        {"int8", s->sizeOfInt8(), 2, [](StreamWriting& w) { w.writeInt8(1); }},
        {"uint16", s->sizeOfUInt16(), 3, [](StreamWriting& w) { w.writeUInt16(1); }},
        {"int16", s->sizeOfInt16(), 3, [](StreamWriting& w) { w.writeInt16(1); }},
        {"uint32", s->sizeOfUInt32(), 5, [](StreamWriting& w) { w.writeUInt32(1); }},
        {"int32", s->sizeOfInt32(), 5, [](StreamWriting& w) { w.writeInt32(1); }},
        {"float", s->sizeOfFloat(), 5, [](StreamWriting& w) { w.writeFloat(1); }},
        {"uint64", s->sizeOfUInt64(), 9, [](StreamWriting& w) { w.writeUInt64(1); }},
        {"int64", s->sizeOfInt64(), 9, [](StreamWriting& w) { w.writeInt64(1); }},
        {"double", s->sizeOfDouble(), 9, [](StreamWriting& w) { w.writeDouble(1); }},
        {"commit_id", s->sizeOfCommitId(), 21, [](StreamWriting& w) { w.writeCommitId(CommitId()); }},
        {"blob_id", s->sizeOfBlobId(), 21, [](StreamWriting& w) { w.writeBlobId(BlobId()); }},
        {"uuid", s->sizeOfUUId(), 17, [](StreamWriting& w) { w.writeUUId(UUId()); }},
        {"uint8s 0", s->sizeOfUInt8s(0), 11, [](StreamWriting& w) { w.writeUInt8s(nullptr, 0); }},
        {"int8s 5", s->sizeOfInt8s(5), 16, [&](StreamWriting& w) { w.writeInt8s(five, 5); }},
        {"uint16s 0", s->sizeOfUInt16s(0), 11, [](StreamWriting& w) { w.writeUInt16s(nullptr, 0); }},
        {"int16s 0", s->sizeOfInt16s(0), 11, [](StreamWriting& w) { w.writeInt16s(nullptr, 0); }},
        {"uint32s 0", s->sizeOfUInt32s(0), 11, [](StreamWriting& w) { w.writeUInt32s(nullptr, 0); }},
        {"int32s 0", s->sizeOfInt32s(0), 11, [](StreamWriting& w) { w.writeInt32s(nullptr, 0); }},
        {"floats 0", s->sizeOfFloats(0), 11, [](StreamWriting& w) { w.writeFloats(nullptr, 0); }},
        {"uint64s 0", s->sizeOfUInt64s(0), 11, [](StreamWriting& w) { w.writeUInt64s(nullptr, 0); }},
        {"int64s 0", s->sizeOfInt64s(0), 11, [](StreamWriting& w) { w.writeInt64s(nullptr, 0); }},
        {"doubles 3", s->sizeOfDoubles(3), 35, [&](StreamWriting& w) { w.writeDoubles(three, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.size, c.expected);
        // Ties the sizer to the encoder: a layout change made in just one of them fails here.
        EXPECT_EQ(encode(c.write, false).size(), c.expected);
    }
    // Non-empty arrays for the remaining widths, all with four elements: 11 + 4 * 2 = 19, 11 + 4 *
    // 4 = 27 and 11 + 4 * 8 = 43.
    EXPECT_EQ(s->sizeOfUInt16s(4), 19u);
    EXPECT_EQ(s->sizeOfUInt32s(4), 27u);
    EXPECT_EQ(s->sizeOfInt32s(4), 27u);
    EXPECT_EQ(s->sizeOfFloats(4), 27u);
    EXPECT_EQ(s->sizeOfUInt64s(4), 43u);
    EXPECT_EQ(s->sizeOfInt64s(4), 43u);
}

TEST(StreamTokenBinaryCodec, InstanceAndFactories) {
    auto codec = StreamTokenBinaryCodec::instance();
    // Equal pointers mean that both calls return the same shared codec object.
    EXPECT_EQ(codec.get(), StreamTokenBinaryCodec::instance().get());
    EXPECT_EQ(codec->name(), "StreamTokenBinary");

    auto encoder = codec->createEncoder();
    EXPECT_EQ(encoder->codecName(), "StreamTokenBinary");
    encoder->writeInt8(-1);
    const Blob bytes = encoder->endEncoding();
    // An int8 has a single value byte, so this result does not depend on byte order.
    EXPECT_EQ(bytes, (Blob{0x05, 0xFF}));

    auto decoder = codec->createDecoder(bytes);
    EXPECT_EQ(decoder->codecName(), "StreamTokenBinary");
    // Reads back what the codec's own encoder produced, so the two factories have to agree on the
    // layout.
    EXPECT_EQ(decoder->readInt8(), -1);
    EXPECT_EQ(codec->createSizer()->sizeOfDoubles(3), 35u);
}

} // namespace KORVID_UNITY_ID
