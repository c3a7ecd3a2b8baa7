/*
 * Checks the raw stream format from both ends: exact bytes for each kind of write, then reading
 * them back. The encoder and decoder work on a blob in memory, while the writer and reader go
 * through a sink or source, and both pairs must agree on the same layout. Values are little
 * endian, strings and blobs carry an 8-byte count in front, and arrays have no count, so the
 * reading side must know their length. The remaining tests cover failures: where the offset stands
 * afterwards, which component reports the error, and what an ended encoder refuses.
 */
#include "Korvid_Error.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamRawDecoder.h"
#include "Korvid_StreamRawEncoder.h"
#include "Korvid_StreamRawReader.h"
#include "Korvid_StreamRawSizer.h"
#include "Korvid_StreamRawWriter.h"
#include "Korvid_StreamReaderBlob.h"
#include "Korvid_StreamWriterBlob.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

// These layouts are the little-endian ones of this host.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

namespace {

// Every decoder failure here must look the same: code 2 with a message that names _checkEOS, not
// the read that was called. Callers check the offset themselves, because it differs between
// failures.
void expectDecoderEOS(const std::function<void()>& action) {
    expectStreamError(caught(action), "Korvid.StreamRawDecoder", 2, premature("_checkEOS"));
}

UUId sampleUUId() { return UUId::parse("00112233-4455-6677-8899-aabbccddeeff"); }

struct LayoutCase {
    const char* name;
    std::function<void(StreamWriting&)> write;
    Blob bytes;
};

// Built once and shared by reference. Arrays used by a lambda are local to it, which suffices
// because the bytes are compared, not the pointers.
const std::vector<LayoutCase>& layoutCases() {
    static const std::vector<LayoutCase> cases = {
        {"bool true", [](StreamWriting& w) { w.writeBool(true); }, {0x01}},
        {"bool false", [](StreamWriting& w) { w.writeBool(false); }, {0x00}},
        {"uint8", [](StreamWriting& w) { w.writeUInt8(0xfe); }, {0xfe}},
        {"int8", [](StreamWriting& w) { w.writeInt8(-1); }, {0xff}},
        {"uint16", [](StreamWriting& w) { w.writeUInt16(0x0102); }, {0x02, 0x01}},
        {"int16", [](StreamWriting& w) { w.writeInt16(-2); }, {0xfe, 0xff}},
        {"uint32", [](StreamWriting& w) { w.writeUInt32(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
        {"int32", [](StreamWriting& w) { w.writeInt32(-2); }, {0xfe, 0xff, 0xff, 0xff}},
        {"uint64",
         [](StreamWriting& w) { w.writeUInt64(0x0102030405060708); },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        {"int64", [](StreamWriting& w) { w.writeInt64(-2); }, {0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
        {"float", [](StreamWriting& w) { w.writeFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3f}},
        {"double", [](StreamWriting& w) { w.writeDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
        {"blob id",
         [](StreamWriting& w) { w.writeBlobId(sampleBlobId()); },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"commit id",
         [](StreamWriting& w) { w.writeCommitId(CommitId(sampleBlobId().bytes())); },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"uuid",
         [](StreamWriting& w) { w.writeUUId(sampleUUId()); },
         {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}},
        {"uint32 then string",
         [](StreamWriting& w) {
             // Two writes in one entry show that nothing is padded: the 8-byte count starts at
             // offset 4, which is not a multiple of 8.
             w.writeUInt32(1);
             w.writeString("abc");
         },
         {0x01, 0, 0, 0, 0x03, 0, 0, 0, 0, 0, 0, 0, 0x61, 0x62, 0x63}},
        {"empty string", [](StreamWriting& w) { w.writeString(""); }, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"blob", [](StreamWriting& w) { w.writeBlob(Blob{0xca, 0xfe}); }, {2, 0, 0, 0, 0, 0, 0, 0, 0xca, 0xfe}},
        {"empty blob", [](StreamWriting& w) { w.writeBlob(Blob{}); }, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"int16s, no count",
         [](StreamWriting& w) {
             const int16_t v[] = {1, -1};
             w.writeInt16s(v, 2);
         },
         {0x01, 0x00, 0xff, 0xff}},
        {"uint8s",
         [](StreamWriting& w) {
             const uint8_t v[] = {5, 6, 7};
             w.writeUInt8s(v, 3);
         },
         {5, 6, 7}},
        {"uint32s of 0",
         [](StreamWriting& w) {
             // The array has one element but the count passed is 0, so the expected result is no
             // bytes at all, not even a count.
             const uint32_t v[] = {1};
             w.writeUInt32s(v, 0);
         },
         {}},
        {"floats",
         [](StreamWriting& w) {
             const float v[] = {1.0f, -2.0f};
             w.writeFloats(v, 2);
         },
         {0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0xc0}},
        {"uint64s",
         [](StreamWriting& w) {
             // 0x0100 puts its 1 in the second byte of the second element, so a swapped or shifted
             // element would show.
             const uint64_t v[] = {1, 0x0100};
             w.writeUInt64s(v, 2);
         },
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    };
    return cases;
}

} // namespace

TEST(StreamRaw, EncoderAndWriterLayouts) {
    for (const auto& c : layoutCases()) {
        SCOPED_TRACE(c.name);
        // A new encoder for each entry, since endEncoding() closes it for further writes.
        auto encoder = StreamRawEncoder::make();
        c.write(*encoder);
        EXPECT_EQ(encoder->endEncoding(), c.bytes);

        // The writer has no end call here: the bytes are in the sink as soon as the write returns.
        auto sink = StreamWriterBlob::make();
        auto writer = StreamRawWriter::make(sink);
        c.write(*writer);
        EXPECT_EQ(sink->blob(), c.bytes);
    }
}

// Every call is recorded, to show that arrays move as one block.
TEST(StreamRaw, ArraysMoveAsOneBlock) {
    auto sink = std::make_shared<FakeSink>();
    auto writer = StreamRawWriter::make(sink);
    const uint32_t values[] = {1, 2, 3};
    writer->writeUInt32s(values, 3);
    writer->writeString("ab");
    writer->writeString("");
    // Three uint32 values make one call of 12 bytes, not three of 4. The string "ab" takes two
    // calls, 8 for the count and 2 for the content, and the last string only the 8 of its count.
    EXPECT_EQ(sink->calls, (std::vector<uint64_t>{12, 8, 2, 8}));

    auto source = std::make_shared<FakeSource>(sink->bytes);
    auto reader = StreamRawReader::make(source);
    uint32_t back[3] = {};
    reader->readUInt32s(back, 3);
    EXPECT_EQ(reader->readString(), "ab");
    EXPECT_EQ(reader->readString(), "");
    // The reader asks for the same pieces the writer produced, so a string whose count is 0 causes
    // no second request.
    EXPECT_EQ(source->requests, (std::vector<uint64_t>{12, 8, 2, 8}));
    EXPECT_EQ(back[2], 3u);
}

TEST(StreamRaw, EveryValueReadsBackThroughDecoderAndReader) {
    // A NaN with extra payload bits. A conversion on the way could change them, and the test would
    // not see it by comparing values, as NaN is unequal even to itself.
    const double nan = std::bit_cast<double>(uint64_t(0x7ff8000000001234));
    const int64_t int64s[] = {std::numeric_limits<int64_t>::min(), -1, 7};
    const float floats[] = {-0.0f, std::numeric_limits<float>::infinity()};
    // The values sit at or near the limits of their types, or need the full width: 4000000000 does
    // not fit a signed 32-bit integer and -5000000000 does not fit 32 bits at all. The read order
    // in check must mirror this list exactly, because the format stores no type tags.
    auto write = [&](StreamWriting& w) {
        w.writeBool(true);
        w.writeUInt8(200);
        w.writeUInt16(65535);
        w.writeUInt32(4000000000u);
        w.writeUInt64(UINT64_MAX);
        w.writeInt8(-128);
        w.writeInt16(-300);
        w.writeInt32(-70000);
        w.writeInt64(-5000000000);
        w.writeFloat(-0.0f);
        w.writeDouble(nan);
        w.writeBlobId(sampleBlobId());
        w.writeCommitId(CommitId(sampleBlobId().bytes()));
        w.writeUUId(sampleUUId());
        // The explicit length 3 keeps the zero byte inside the string. Built from the literal
        // alone, the string would stop after "a".
        w.writeString(std::string("a\0b", 3));
        w.writeBlob(Blob{1, 2, 3});
        w.writeInt64s(int64s, 3);
        w.writeFloats(floats, 2);
    };
    auto check = [&](StreamReading& r) {
        EXPECT_EQ(r.codecName(), "StreamRaw");
        EXPECT_TRUE(r.readBool());
        EXPECT_EQ(r.readUInt8(), 200);
        EXPECT_EQ(r.readUInt16(), 65535);
        EXPECT_EQ(r.readUInt32(), 4000000000u);
        EXPECT_EQ(r.readUInt64(), UINT64_MAX);
        EXPECT_EQ(r.readInt8(), -128);
        EXPECT_EQ(r.readInt16(), -300);
        EXPECT_EQ(r.readInt32(), -70000);
        EXPECT_EQ(r.readInt64(), -5000000000);
        float zero = r.readFloat();
        // -0.0f compares equal to 0.0f, so the sign bit is tested separately.
        EXPECT_TRUE(zero == 0.0f && std::signbit(zero));
        EXPECT_EQ(std::bit_cast<uint64_t>(r.readDouble()), std::bit_cast<uint64_t>(nan));
        EXPECT_EQ(r.readBlobId(), sampleBlobId());
        EXPECT_EQ(r.readCommitId(), CommitId(sampleBlobId().bytes()));
        EXPECT_EQ(r.readUUId(), sampleUUId());
        EXPECT_EQ(r.readString(), std::string("a\0b", 3));
        EXPECT_EQ(r.readBlob(), (Blob{1, 2, 3}));
        int64_t i64[3];
        r.readInt64s(i64, 3);
        // Compared as memory, which for the floats below also tells -0.0f from 0.0f.
        EXPECT_EQ(std::memcmp(i64, int64s, sizeof i64), 0);
        float f[2];
        r.readFloats(f, 2);
        EXPECT_EQ(std::memcmp(f, floats, sizeof f), 0);
        // Nothing may be left over, which catches a write that produced more bytes than its read
        // consumed.
        EXPECT_EQ(r.remaining(), 0u);
    };

    auto encoder = StreamRawCodec::instance()->createEncoder();
    EXPECT_EQ(encoder->codecName(), "StreamRaw");
    write(*encoder);
    // Kept in a named variable because the decoder reads the caller's blob in place, so the blob
    // must outlive it.
    const Blob blob = encoder->endEncoding();

    auto decoder = StreamRawCodec::instance()->createDecoder(blob);
    check(*decoder);
    EXPECT_FALSE(decoder->hasMore());
    EXPECT_EQ(decoder->offset(), blob.size());

    auto sink = StreamWriterBlob::make();
    auto writer = StreamRawWriter::make(sink);
    EXPECT_EQ(writer->codecName(), "StreamRaw");
    write(*writer);
    // The writer must produce byte for byte what the encoder did, so data from either can be read
    // by the decoder or the reader.
    EXPECT_EQ(sink->blob(), blob);
    auto reader = StreamRawReader::make(StreamReaderBlob::make(sink->blob()));
    check(*reader);
}

// A read of fixed size that fails leaves the offset where it was. Strings and blobs are read in
// two steps, so when the count is complete but the content is short, the offset stays behind the
// count, at 8.
TEST(StreamRawDecoder, FailuresLeaveTheOffsetAsStated) {
    struct Case {
        const char* name;
        Blob bytes;
        std::function<void(StreamRawDecoder&)> read;
        uint64_t offsetAfter;
    };
    // The count says 10 but only 5 bytes follow, so the count itself is read and the content
    // fails.
    Blob countTen{10, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c', 'd', 'e'};
    // The largest possible count. Added to the offset 8 it would wrap around to 7, which lies
    // inside the blob, so a plain sum compared with the size would wrongly pass.
    Blob countAllBits(8, 0xff);
    const std::vector<Case> cases = {
        {"uint32 over 3 bytes", {1, 2, 3}, [](StreamRawDecoder& d) { d.readUInt32(); }, 0},
        {"uuid over 15 bytes", Blob(15), [](StreamRawDecoder& d) { d.readUUId(); }, 0},
        {"blob id over 19 bytes", Blob(19), [](StreamRawDecoder& d) { d.readBlobId(); }, 0},
        {"string count 10 over 5 bytes", countTen, [](StreamRawDecoder& d) { d.readString(); }, 8},
        {"blob count 10 over 5 bytes", countTen, [](StreamRawDecoder& d) { d.readBlob(); }, 8},
        {"string count of all bits", countAllBits, [](StreamRawDecoder& d) { d.readString(); }, 8},
        {"string count cut short", Blob(7), [](StreamRawDecoder& d) { d.readString(); }, 0},
        {"read past the end", Blob(4), [](StreamRawDecoder& d) { uint8_t b[5]; d.read(b, 5); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The decoder refers to the bytes in the table entry, which live as long as the loop.
        auto decoder = StreamRawDecoder::make(c.bytes);
        expectDecoderEOS([&] { c.read(*decoder); });
        EXPECT_EQ(decoder->offset(), c.offsetAfter);
    }
}

// An error does not put the decoder into a failed state. The uint32 needs 4 bytes and finds 3, and
// the uint16 that follows still gets the first two: 0x01 and 0x02 give 0x0201.
TEST(StreamRawDecoder, UsableAfterAFailure) {
    const Blob blob{0x01, 0x02, 0x03};
    auto decoder = StreamRawDecoder::make(blob);
    expectDecoderEOS([&] { decoder->readUInt32(); });
    EXPECT_EQ(decoder->readUInt16(), 0x0201);
    EXPECT_EQ(decoder->remaining(), 1u);
}

TEST(StreamRawDecoder, FailedArrayReadStoresNothing) {
    const Blob blob(10, 0x11);
    auto decoder = StreamRawDecoder::make(blob);
    // Filled with 7 so that a partial read would be visible. Three elements need 12 bytes and the
    // blob has 10: two would fit, yet none may be stored.
    uint32_t values[3] = {7, 7, 7};
    expectDecoderEOS([&] { decoder->readUInt32s(values, 3); });
    EXPECT_EQ(decoder->offset(), 0u);
    EXPECT_EQ(values[0], 7u);

    // (2^61 + 1) × 8 wraps to 8: a product taken without care would pass.
    uint64_t one = 0;
    expectDecoderEOS([&] { decoder->readUInt64s(&one, (uint64_t(1) << 61) + 1); });
    EXPECT_EQ(one, 0u);
    EXPECT_EQ(decoder->offset(), 0u);

    // Both refused reads left the offset at 0, so this smaller one starts with the first byte and
    // ends at 4.
    uint16_t pair[2];
    decoder->readUInt16s(pair, 2);
    EXPECT_EQ(pair[1], 0x1111);
    EXPECT_EQ(decoder->offset(), 4u);
}

// Setting an offset is not checked against the size; only the next read fails. Code that sets
// offsets from stored data therefore learns of a bad one at that read.
TEST(StreamRawDecoder, SetOffsetIsUnbounded) {
    const Blob blob{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    auto decoder = StreamRawDecoder::make(blob);
    uint8_t byte = 0;

    decoder->setOffset(10);
    EXPECT_FALSE(decoder->hasMore());
    // read() returns the offset after the read. At exactly the end a read of 0 bytes is still
    // allowed, so 10 comes back unchanged.
    EXPECT_EQ(decoder->read(&byte, 0), 10u);
    expectDecoderEOS([&] { decoder->readUInt8(); });

    decoder->setOffset(100);
    EXPECT_EQ(decoder->offset(), 100u);
    EXPECT_FALSE(decoder->hasMore());
    // 10 - 100 in unsigned arithmetic would be a huge number, so the result has to be cut off at
    // 0.
    EXPECT_EQ(decoder->remaining(), 0u); // never wraps
    expectDecoderEOS([&] { decoder->readUInt8(); });
    expectDecoderEOS([&] { decoder->read(&byte, 0); }); // past the end even 0 bytes fail
    // Offset plus 1 wraps to 0 here, so a check based on that sum would take the read as valid.
    decoder->setOffset(UINT64_MAX);
    expectDecoderEOS([&] { decoder->readUInt8(); });

    decoder->rewind();
    EXPECT_TRUE(decoder->hasMore());
    EXPECT_EQ(decoder->readUInt8(), 1);
    // The last valid position: one byte is left, and reading it brings the offset to 10, the size
    // of the blob.
    decoder->setOffset(9);
    EXPECT_EQ(decoder->read(&byte, 1), 10u);
    EXPECT_EQ(byte, 10);
}

// An empty blob is a valid input that is at its end from the start, and rewinding it changes
// nothing. For bools, any byte other than 0 reads as true, so 2 and 0xff are accepted although the
// encoder writes 1.
TEST(StreamRawDecoder, EmptyBlobAndBoolBytes) {
    const Blob empty;
    auto decoder = StreamRawDecoder::make(empty);
    EXPECT_FALSE(decoder->hasMore());
    EXPECT_EQ(decoder->remaining(), 0u);
    decoder->rewind();
    EXPECT_EQ(decoder->offset(), 0u);
    expectDecoderEOS([&] { decoder->readBool(); });

    const Blob bools{0, 1, 2, 0xff};
    auto boolDecoder = StreamRawDecoder::make(bools);
    EXPECT_EQ(&boolDecoder->blob(), &bools); // read in place
    EXPECT_FALSE(boolDecoder->readBool());
    EXPECT_TRUE(boolDecoder->readBool());
    EXPECT_TRUE(boolDecoder->readBool());
    EXPECT_TRUE(boolDecoder->readBool());
}

// After endEncoding() every operation must fail with code 1 and name itself in the message, so the
// table pairs each call with the name expected there.
TEST(StreamRawEncoder, EndedEncoderRefusesEveryWriteByItsOwnName) {
    // Sources for the array writes. They give each call a valid pointer of the right type, though
    // with 0 elements there is nothing to copy.
    const uint8_t u8 = 0;
    const uint16_t u16 = 0;
    const uint32_t u32 = 0;
    const uint64_t u64 = 0;
    const int8_t i8 = 0;
    const int16_t i16 = 0;
    const int32_t i32 = 0;
    const int64_t i64 = 0;
    const float f = 0;
    const double d = 0;
    using Write = std::function<void(StreamRawEncoder&)>;
    // Array writes of 0 elements are checked too.
    const std::vector<std::pair<std::string, Write>> writes = {
        {"writeBool", [](auto& e) { e.writeBool(true); }},
        {"writeUInt8", [](auto& e) { e.writeUInt8(1); }},
        {"writeUInt16", [](auto& e) { e.writeUInt16(1); }},
        {"writeUInt32", [](auto& e) { e.writeUInt32(1); }},
        {"writeUInt64", [](auto& e) { e.writeUInt64(1); }},
        {"writeInt8", [](auto& e) { e.writeInt8(1); }},
        {"writeInt16", [](auto& e) { e.writeInt16(1); }},
        {"writeInt32", [](auto& e) { e.writeInt32(1); }},
        {"writeInt64", [](auto& e) { e.writeInt64(1); }},
        {"writeFloat", [](auto& e) { e.writeFloat(1); }},
        {"writeDouble", [](auto& e) { e.writeDouble(1); }},
        {"writeBlobId", [](auto& e) { e.writeBlobId(BlobId()); }},
        {"writeCommitId", [](auto& e) { e.writeCommitId(CommitId()); }},
        {"writeUUId", [](auto& e) { e.writeUUId(UUId()); }},
        {"writeString", [](auto& e) { e.writeString("x"); }},
        {"writeBlob", [](auto& e) { e.writeBlob(Blob{1}); }},
        {"writeUInt8s", [&](auto& e) { e.writeUInt8s(&u8, 0); }},
        {"writeUInt16s", [&](auto& e) { e.writeUInt16s(&u16, 0); }},
        {"writeUInt32s", [&](auto& e) { e.writeUInt32s(&u32, 0); }},
        {"writeUInt64s", [&](auto& e) { e.writeUInt64s(&u64, 0); }},
        {"writeInt8s", [&](auto& e) { e.writeInt8s(&i8, 0); }},
        {"writeInt16s", [&](auto& e) { e.writeInt16s(&i16, 0); }},
        {"writeInt32s", [&](auto& e) { e.writeInt32s(&i32, 0); }},
        {"writeInt64s", [&](auto& e) { e.writeInt64s(&i64, 0); }},
        {"writeFloats", [&](auto& e) { e.writeFloats(&f, 0); }},
        {"writeDoubles", [&](auto& e) { e.writeDoubles(&d, 0); }},
        {"endEncoding", [](auto& e) { e.endEncoding(); }},
    };

    auto encoder = StreamRawEncoder::make();
    EXPECT_FALSE(encoder->isEnded());
    encoder->writeUInt16(0x0a0b);
    // Copied out of the encoder, so that the check at the end can tell whether a refused write
    // altered the result.
    const Blob handed = encoder->endEncoding();
    EXPECT_TRUE(encoder->isEnded());
    EXPECT_EQ(handed, (Blob{0x0b, 0x0a}));

    // One ended encoder serves all entries, as a refused call must leave it ended. The entry for
    // endEncoding shows that ending twice is an error too.
    for (const auto& [operation, write] : writes) {
        SCOPED_TRACE(operation);
        expectStreamError(caught([&] { write(*encoder); }), "Korvid.StreamRawEncoder", 1,
                          "Stream is ended [" + operation + "].");
    }
    EXPECT_TRUE(encoder->isEnded());
    EXPECT_EQ(handed, (Blob{0x0b, 0x0a}));
}

// A count in the input is only a claim. Reserving UINT64_MAX characters at once would end in an
// exception from the standard library, while the test demands the source's error about missing
// data.
TEST(StreamRawReader, CorruptCountsNeverReserveMemory) {
    // Counts far beyond the source: the source's own error, with no attempt
    // to allocate the count.
    struct Case {
        const char* name;
        uint64_t count;
        uint64_t bodyBytes;
    };
    const std::vector<Case> cases = {
        {"all bits", UINT64_MAX, 5},
        {"a terabyte", uint64_t(1) << 40, 5},
        {"one more than held", 6, 5},
        {"beyond several pieces", uint64_t(4) << 20, uint64_t(3) << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An 8-byte count is laid over the start, and bodyBytes of content remain. For "one more
        // than held" that is a count of 6 in front of 5 bytes.
        Blob blob(8 + c.bodyBytes, 'x');
        std::memcpy(blob.data(), &c.count, 8);
        // Strings and blobs are both tried, each with a new reader, since a failed read may
        // already have moved the source.
        for (bool asBlob : {false, true}) {
            auto reader = StreamRawReader::make(StreamReaderBlob::make(blob));
            Error error = caught([&] {
                if (asBlob)
                    reader->readBlob();
                else
                    reader->readString();
            });
            // The component is the source, not the raw reader: running out of data is detected
            // below and reported there. The decoder differs, as it makes its own check and reports
            // under its own name.
            EXPECT_EQ(error.component(), "Korvid.StreamReaderBlob");
            EXPECT_EQ(error.code(), 2);
            EXPECT_EQ(error.message(), premature("read"));
        }
    }
}

TEST(StreamRawReader, SourceErrorsPassThroughUnchanged) {
    const Blob blob{1, 2, 3};
    auto source = StreamReaderBlob::make(blob);
    auto reader = StreamRawReader::make(source);
    EXPECT_EQ(reader->remaining(), 3u);
    uint16_t values[2];
    // Two uint16 values need 4 bytes and the source has 3. One whole element would fit, but the
    // request goes out as one block.
    Error error = caught([&] { reader->readUInt16s(values, 2); });
    EXPECT_EQ(error.component(), "Korvid.StreamReaderBlob");
    EXPECT_EQ(error.message(), premature("read"));
    // The block moves whole or not at all.
    EXPECT_EQ(source->offset(), 0u);
    uint8_t bytes[3];
    // All 3 bytes can still be read, so the failed request used up none of them.
    reader->read(bytes, 3);
    EXPECT_EQ(reader->remaining(), 0u);
}

// Sizes must match what the encoder writes for the same type, such as 20 for the ids and 16 for a
// UUID. Array sizes are the element size times the length with no count added: 5 uint16 values
// take 10.
TEST(StreamRawSizer, Sizes) {
    auto sizer = StreamRawCodec::instance()->createSizer();
    const std::vector<std::pair<uint64_t, uint64_t>> fixed = {
        {sizer->sizeOfBool(), 1},    {sizer->sizeOfUInt8(), 1},     {sizer->sizeOfUInt16(), 2},
        {sizer->sizeOfUInt32(), 4},  {sizer->sizeOfUInt64(), 8},    {sizer->sizeOfInt8(), 1},
        {sizer->sizeOfInt16(), 2},   {sizer->sizeOfInt32(), 4},     {sizer->sizeOfInt64(), 8},
        {sizer->sizeOfFloat(), 4},   {sizer->sizeOfDouble(), 8},    {sizer->sizeOfCommitId(), 20},
        {sizer->sizeOfBlobId(), 20}, {sizer->sizeOfUUId(), 16},     {sizer->sizeOfUInt8s(5), 5},
        {sizer->sizeOfUInt16s(5), 10}, {sizer->sizeOfUInt32s(5), 20}, {sizer->sizeOfUInt64s(5), 40},
        {sizer->sizeOfInt8s(5), 5},  {sizer->sizeOfInt16s(5), 10},  {sizer->sizeOfInt32s(5), 20},
        {sizer->sizeOfInt64s(5), 40}, {sizer->sizeOfFloats(5), 20}, {sizer->sizeOfDoubles(5), 40},
    };
    for (std::size_t i = 0; i < fixed.size(); ++i)
        EXPECT_EQ(fixed[i].first, fixed[i].second) << "entry " << i;
}

TEST(StreamRawCodec, OneInstanceForAllThreads) {
    auto codec = StreamRawCodec::instance();
    EXPECT_EQ(codec->name(), "StreamRaw");
    // One slot per thread, sized before the threads start. Each thread writes only its own slot,
    // so no lock is needed, and the slots are read only after all threads are joined.
    std::vector<const StreamCodecInstancing*> seen(8);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while the threads run.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = StreamRawCodec::instance().get(); });
    for (auto& t : threads)
        t.join();
    for (auto* p : seen)
        EXPECT_EQ(p, codec.get());
    // The codec hands out its objects through general interfaces, so the cast checks the concrete
    // type behind them; a different type would give a null pointer.
    EXPECT_NE(dynamic_cast<StreamRawEncoder*>(codec->createEncoder().get()), nullptr);
    EXPECT_NE(dynamic_cast<StreamRawSizer*>(codec->createSizer().get()), nullptr);
    // Each call makes a fresh encoder.
    EXPECT_NE(codec->createEncoder(), codec->createEncoder());
}

} // namespace KORVID_UNITY_ID
