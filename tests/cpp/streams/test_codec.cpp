// Tests of the codecs by name: each name's singleton, unknown names refused, what gatherers yield.
#include "Korvid_Codec.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamGatherSink.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

TEST(Codec, ResolvesEachNameToItsSingleton) {
    // Holds the instance as the interface type, so codecs of different classes fit in one list.
    struct Case {
        std::string name;
        std::shared_ptr<StreamCodecInstancing> instance;
    };
    for (const Case& c : {Case{"StreamRaw", StreamRawCodec::instance()},
                          Case{"StreamBinary", StreamBinaryCodec::instance()},
                          Case{"StreamTokenBinary", StreamTokenBinaryCodec::instance()}}) {
        SCOPED_TRACE(c.name);
        // Compares addresses, not names: a lookup that built a fresh codec with the right name
        // would fail here.
        EXPECT_EQ(Codec::query(c.name).get(), c.instance.get());
        EXPECT_EQ(Codec::query(c.name).get(), Codec::query(c.name).get());
        EXPECT_EQ(Codec::check(c.name)->name(), c.name);
    }
}

TEST(Codec, NamesAreExactAndCaseSensitive) {
    // The near misses cover case, a trailing space, the empty name and a cut-off name. query
    // answers an unknown name with null, while check throws for it.
    for (const char* name : {"streambinary", "StreamBinary ", "", "StreamBinar", "json"})
        EXPECT_EQ(Codec::query(name), nullptr) << '"' << name << '"';
}

TEST(Codec, CheckRefusesAnUnknownName) {
    expectError(caught([] { Codec::check("json"); }), "Korvid.Codec", "CodecErrors", 0, "unknown codec named json.");
}

// Every codec's gatherer yields its encoder's bytes, in parts; a blob from
// the in-place size on is a part of its own, read where the caller holds it.
TEST(Codec, GathererYieldsTheEncodersBytesWithLargeBlobsInPlace) {
    // The blobs sit around the threshold: one byte below it is not expected in place, exactly on
    // it is, and so is one well past it.
    const uint64_t large = StreamGatherSink::inPlaceBlobSize;
    const Blob small(large - 1, 4), big(large, 5), bigger(large * 2 + 3, 6);
    const uint16_t numbers[] = {1, 2, 0x0304};
    // Each run creates a new uuid, so the gatherer's and the encoder's bytes differ in those 16
    // bytes until the test evens them out.
    const auto write = [&](StreamWriting& w) {
        w.writeUUId(UUId::create());
        w.writeBlob(small);
        w.writeBlob(big);
        w.writeBlob(bigger);
        w.writeBlob(Blob());
        w.writeString("text");
        w.writeUInt16s(numbers, 3);
        w.writeBlob(big);
    };
    for (const auto& codec : {Codec::check("StreamRaw"), Codec::check("StreamBinary"),
                              Codec::check("StreamTokenBinary")}) {
        SCOPED_TRACE(codec->name());
        auto gatherer = codec->createGatherer();
        EXPECT_EQ(gatherer->codecName(), codec->name());
        write(*gatherer);
        // Some parts point into big and bigger themselves, so those blobs must stay alive and
        // unchanged until the parts have been read.
        const auto& parts = gatherer->finish();
        Blob gathered;
        std::vector<const uint8_t*> inPlace;
        for (const auto& part : parts) {
            // The empty blob written above must not leave a zero-length part behind.
            EXPECT_NE(part.size, 0u);
            gathered.insert(gathered.end(), part.data, part.data + part.size);
            if (part.data == big.data() || part.data == bigger.data())
                inPlace.push_back(part.data);
        }
        // big is written twice, so its address is expected twice, in the order of the writes.
        EXPECT_EQ(inPlace, (std::vector<const uint8_t*>{big.data(), bigger.data(), big.data()}));
        EXPECT_EQ(gatherer->size(), gathered.size());
        // The same writes through the encoder, but for the fresh uuid.
        auto encoder = codec->createEncoder();
        write(*encoder);
        Blob encoded = encoder->endEncoding();
        ASSERT_EQ(encoded.size(), gathered.size());
        // StreamTokenBinary puts one byte before the uuid, so its 16 bytes are at 1 to 16; in the
        // other two codecs they are at 0 to 15.
        const uint64_t idAt = codec->name() == "StreamTokenBinary" ? 1 : 0;
        std::copy_n(gathered.begin() + idAt, 16, encoded.begin() + idAt);
        EXPECT_EQ(gathered, encoded);
    }
}

// A gatherer given nothing yields no part.
TEST(Codec, EmptyGathererYieldsNoPart) {
    auto gatherer = Codec::check("StreamTokenBinary")->createGatherer();
    EXPECT_TRUE(gatherer->finish().empty());
    EXPECT_EQ(gatherer->size(), 0u);
}

} // namespace KORVID_UNITY_ID
