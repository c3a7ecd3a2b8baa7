/*
 * Checks the lookup of stream codecs by name. For an unknown name query answers null, while check
 * throws an Error that quotes the name.
 */
#include "Korvid_Codec.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"

#include <gtest/gtest.h>

using namespace Korvid;

TEST(Codec, ResolvesEachNameToItsSingleton) {
    struct Case {
        std::string name;
        std::shared_ptr<StreamCodecInstancing> instance;
    };
    for (const Case& c : {Case{"StreamRaw", StreamRawCodec::instance()},
                          Case{"StreamBinary", StreamBinaryCodec::instance()},
                          Case{"StreamTokenBinary", StreamTokenBinaryCodec::instance()}}) {
        SCOPED_TRACE(c.name);
        // Raw pointers are compared, so a second codec object with the same name would fail here.
        EXPECT_EQ(Codec::query(c.name).get(), c.instance.get());
        EXPECT_EQ(Codec::query(c.name).get(), Codec::query(c.name).get());
        EXPECT_EQ(Codec::check(c.name)->name(), c.name);
    }
}

TEST(Codec, NamesAreExactAndCaseSensitive) {
    // The trailing blank and the missing last letter show that the lookup neither trims its input
    // nor matches a prefix.
    for (const char* name : {"streambinary", "StreamBinary ", "", "StreamBinar", "json"})
        EXPECT_EQ(Codec::query(name), nullptr) << '"' << name << '"';
}

TEST(Codec, CheckRefusesAnUnknownName) {
    try {
        Codec::check("json");
        // Without this line a check that returned normally would pass the test with nothing
        // compared.
        FAIL() << "expected an Error";
    } catch (const Error& e) {
        EXPECT_EQ(e.component(), "Korvid.Codec");
        EXPECT_EQ(e.domain(), "CodecErrors");
        EXPECT_EQ(e.code(), 0);
        EXPECT_EQ(e.message(), "unknown codec named json.");
    }
}
