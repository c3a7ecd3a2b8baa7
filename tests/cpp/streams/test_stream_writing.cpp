/*
 * Checks the raw byte write of the stream writers, and what Codec says of each codec's byte
 * layout. The first test sends one block through encoders, sink-backed writers and a hasher, and
 * compares what comes out with what went in. The others run over the binary, raw and token binary
 * codecs: a nested block must decode in place, and an ended encoder must refuse more bytes. The
 * last two encode the same values in two ways and hold Codec's answer to whether the bytes match.
 * Ending an encoder is what yields its bytes, so it comes after the last write.
 */
#include "Korvid_Codec.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamBinaryWriter.h"
#include "Korvid_StreamHasher.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamRawWriter.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_StreamTokenBinaryWriter.h"
#include "Korvid_StreamWriterBlob.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// Keeps what a hasher is fed.
class FedBytes : public Hashing {
public:
    // Grows with every update and is never cleared, as reset does nothing, so it holds the whole
    // input in order however it was split.
    Blob bytes;
    void update(const uint8_t* data, uint64_t length) override { bytes.insert(bytes.end(), data, data + length); }
    void reset() override {}
    std::string name() const override { return "Fed"; }
    uint64_t digestSize() const override { return 0; }
    uint64_t blockSize() const override { return 0; }
    std::vector<uint8_t> digest() const override { return bytes; }
    std::string hexDigest() const override { return ""; }
};

// A typed writer and the bytes it has put out so far.
struct Writer {
    const char* name;
    std::shared_ptr<StreamWriting> stream;
    // Call it once, after the last write: for an encoder it ends the encoding, and an ended
    // encoder refuses further writes.
    std::function<Blob()> written;
};

// Gives seven fresh writers per call: three encoders, three writers over a blob sink and one
// hasher. The lambdas capture shared pointers by value, so encoders, sinks and the fed bytes
// outlive this function.
std::vector<Writer> everyWriter() {
    std::vector<Writer> writers;
    for (const auto& codec :
         {StreamBinaryCodec::instance(), StreamRawCodec::instance(), StreamTokenBinaryCodec::instance()}) {
        auto encoder = codec->createEncoder();
        writers.push_back({"encoder", encoder, [encoder] { return encoder->endEncoding(); }});
    }
    const auto binarySink = StreamWriterBlob::make();
    writers.push_back({"binary writer", StreamBinaryWriter::make(binarySink), [binarySink] { return binarySink->blob(); }});
    const auto rawSink = StreamWriterBlob::make();
    writers.push_back({"raw writer", StreamRawWriter::make(rawSink), [rawSink] { return rawSink->blob(); }});
    const auto tokenSink = StreamWriterBlob::make();
    writers.push_back(
        {"token writer", StreamTokenBinaryWriter::make(tokenSink), [tokenSink] { return tokenSink->blob(); }});
    const auto fed = std::make_shared<FedBytes>();
    // Reads the fed bytes directly, so the comparison is with the hasher's input and not with a
    // digest.
    writers.push_back({"hasher", StreamHasher::make(fed), [fed] { return fed->bytes; }});
    return writers;
}

} // namespace

TEST(StreamWriting, WriteAppendsTheBytesAsTheyLie) {
    const Blob block{0x01, 0x80, 0xff, 0x00, 0x07};
    for (const Writer& writer : everyWriter()) {
        SCOPED_TRACE(std::string(writer.name) + " " + writer.stream->codecName());
        writer.stream->write(block.data(), 2);
        // An empty write with a null pointer between the two real ones must add nothing and must
        // not disturb what follows.
        writer.stream->write(nullptr, 0);
        writer.stream->write(block.data() + 2, 3);
        EXPECT_EQ(writer.written(), block);
    }
}

TEST(StreamWriting, WriteTakesBackWhatReadGives) {
    // A block encoded in a codec and put back unchanged reads as it was
    // written, after and before writes of the usual kinds.
    for (const auto& codec :
         {StreamBinaryCodec::instance(), StreamRawCodec::instance(), StreamTokenBinaryCodec::instance()}) {
        SCOPED_TRACE(codec->name());
        auto inner = codec->createEncoder();
        inner->writeInt32(-7);
        inner->writeString("ab");
        const Blob block = inner->endEncoding();
        auto outer = codec->createEncoder();
        outer->writeUInt8(9);
        // The block goes in without a length of its own, so the decoder finds -7 and "ab" right
        // after the 9, as if they had been written to the outer encoder.
        outer->write(block.data(), block.size());
        outer->writeDouble(0.5);
        const Blob bytes = outer->endEncoding();
        auto decoder = codec->createDecoder(bytes);
        EXPECT_EQ(decoder->readUInt8(), 9);
        EXPECT_EQ(decoder->readInt32(), -7);
        EXPECT_EQ(decoder->readString(), "ab");
        EXPECT_EQ(decoder->readDouble(), 0.5);
        // Nothing may be left over, which would show bytes added around the block.
        EXPECT_FALSE(decoder->hasMore());
    }
}

TEST(StreamEncoding, AnEndedEncoderRefusesWriteAndIgnoresReserve) {
    const struct {
        std::shared_ptr<StreamCodecInstancing> codec;
        const char* component;
    } cases[] = {
        {StreamBinaryCodec::instance(), "Korvid.StreamBinaryEncoder"},
        {StreamRawCodec::instance(), "Korvid.StreamRawEncoder"},
        {StreamTokenBinaryCodec::instance(), "Korvid.StreamTokenBinaryEncoder"},
    };
    const uint8_t byte = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        auto plain = c.codec->createEncoder();
        plain->writeUInt8(5);
        auto encoder = c.codec->createEncoder();
        encoder->reserve(1000);
        encoder->writeUInt8(5);
        // Reserving may not leave a trace in the output: 1000 bytes are reserved for a single
        // UInt8, and the result must equal that of the encoder that reserved nothing. Both
        // encoders are ended from here on.
        EXPECT_EQ(encoder->endEncoding(), plain->endEncoding());
        encoder->reserve(1000);
        expectStreamError(caught([&] { encoder->write(&byte, 1); }), c.component, 1, "Stream is ended [write].");
    }
}

TEST(Codec, WritesArraysAsElementsTellsWhereAnArrayIsItsElements) {
    const double values[] = {1.5, -2.0, 3.25};
    for (const auto& codec :
         {StreamBinaryCodec::instance(), StreamRawCodec::instance(), StreamTokenBinaryCodec::instance()}) {
        SCOPED_TRACE(codec->name());
        auto array = codec->createEncoder();
        array->writeDoubles(values, 3);
        auto scalars = codec->createEncoder();
        for (const double value : values)
            scalars->writeDouble(value);
        // Compares two truth values, so a wrong answer fails either way: a codec that puts
        // anything of its own before the three doubles must give false, one that writes them bare
        // must give true.
        EXPECT_EQ(array->endEncoding() == scalars->endEncoding(), Codec::writesArraysAsElements(codec->name()));
    }
    // Names that belong to none of the codecs above give false.
    EXPECT_FALSE(Codec::writesArraysAsElements("StreamHasher"));
    EXPECT_FALSE(Codec::writesArraysAsElements(""));
}

TEST(Codec, HoldsNumbersAsInMemoryTellsWhereANumberIsItsOwnBytes) {
    // Neither value reads the same with its bytes reversed, so a codec whose byte order differs
    // from the machine's does not match by chance.
    const int32_t number = -123456;
    const double real = 1.0 / 3;
    for (const auto& codec :
         {StreamBinaryCodec::instance(), StreamRawCodec::instance(), StreamTokenBinaryCodec::instance()}) {
        SCOPED_TRACE(codec->name());
        auto encoder = codec->createEncoder();
        encoder->writeInt32(number);
        encoder->writeDouble(real);
        // The int32 takes bytes 0 to 3 and the double follows at once, without the padding a
        // struct could have. A codec that adds anything to a number gives a longer blob and so
        // must answer false.
        Blob inMemory(sizeof number + sizeof real);
        std::memcpy(inMemory.data(), &number, sizeof number);
        std::memcpy(inMemory.data() + sizeof number, &real, sizeof real);
        EXPECT_EQ(encoder->endEncoding() == inMemory, Codec::holdsNumbersAsInMemory(codec->name()));
    }
    EXPECT_FALSE(Codec::holdsNumbersAsInMemory("StreamHasher"));
}

} // namespace KORVID_UNITY_ID
