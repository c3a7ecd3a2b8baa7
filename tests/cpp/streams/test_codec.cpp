#include "Korvid_Codec.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

using namespace Korvid;
using namespace KorvidTest;

TEST(Codec, ResolvesEachNameToItsSingleton) {
    struct Case {
        std::string name;
        std::shared_ptr<StreamCodecInstancing> instance;
    };
    for (const Case& c : {Case{"StreamRaw", StreamRawCodec::instance()},
                          Case{"StreamBinary", StreamBinaryCodec::instance()},
                          Case{"StreamTokenBinary", StreamTokenBinaryCodec::instance()}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Codec::query(c.name).get(), c.instance.get());
        EXPECT_EQ(Codec::query(c.name).get(), Codec::query(c.name).get());
        EXPECT_EQ(Codec::check(c.name)->name(), c.name);
    }
}

TEST(Codec, NamesAreExactAndCaseSensitive) {
    for (const char* name : {"streambinary", "StreamBinary ", "", "StreamBinar", "json"})
        EXPECT_EQ(Codec::query(name), nullptr) << '"' << name << '"';
}

TEST(Codec, CheckRefusesAnUnknownName) {
    expectError(caught([] { Codec::check("json"); }), "Korvid.Codec", "CodecErrors", 0, "unknown codec named json.");
}
