// The conversions of values (JSON, BSON and XML both ways, the stream codecs'
// encode and decode) ask the thread's WaitCheck as they walk a large value,
// and end with the interruption when it says stop.
#include "Korvid_Definitions.h"
#include "Korvid_JsonValueDecoder.h"
#include "Korvid_JsonValueEncoder.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_WaitCheck.h"
#include "Korvid_WaitErrors.h"
#include "Korvid_XmlValueDecoder.h"
#include "Korvid_XmlValueEncoder.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TestWaitCheck.h"
#include "test_definitions_support.h"
#include "test_xml_value_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// Asks so far; the ask from which the check says stop (0: never).
int g_asks = 0;
int g_stopFrom = 0;

// Counts the ask before judging it, so after a stopped run g_asks also includes the ask that said
// stop. With g_stopFrom at 3, asks 1 and 2 return false, and ask 3 and any later one return true.
bool stopFromAsk() {
    ++g_asks;
    return g_stopFrom != 0 && g_asks >= g_stopFrom;
}

// Runs `conversion` with the check installed, saying stop from ask
// `stopFrom` on; the thread's own countdown starts full, as the walks' own
// do, so that the asks fall on the same items every run.
void runChecked(const std::function<void()>& conversion, int stopFrom) {
    // This comes before the scope is installed and before g_asks is zeroed, so an ask caused by
    // the reset itself neither reaches stopFromAsk nor shows in the count.
    WaitCheck::count("Korvid.Test", "reset", WaitCheck::itemsPerAsk);
    // The scope object lives to the end of the function, also when the conversion throws, so it
    // covers the whole conversion and is destroyed before the caller looks at g_asks.
    const WaitCheck::Scope scope(&stopFromAsk);
    g_asks = 0;
    g_stopFrom = stopFrom;
    conversion();
}

// Five countdowns' worth of members. The test asks for at least 4 asks, so a walk may end with
// part of a countdown unspent and still pass.
constexpr uint64_t kLarge = 5 * WaitCheck::itemsPerAsk;

// The members are 0, 0.5, 1, 1.5 and so on. Halves of small integers are exact in binary, so no
// rounding enters the input.
std::shared_ptr<Value> doubles(uint64_t count) {
    auto vector = vectorOf(TypeDouble::instance(), {});
    for (uint64_t i = 0; i < count; ++i)
        vector->append(ValueDouble::make(0.5 * static_cast<double>(i)));
    return vector;
}

// The members are "s0", "s1", "s2" and so on, so no two strings of the vector are equal.
std::shared_ptr<Value> strings(uint64_t count) {
    auto vector = vectorOf(str(), {});
    for (uint64_t i = 0; i < count; ++i)
        vector->append(text("s" + std::to_string(i)));
    return vector;
}

// The conversion of a value of a given count of members, made ready
// (its input built) without the check.
using Conversion = std::function<void()>;

// One row of the table below. A row names two places because a conversion may ask from more than
// one component: to_string is stopped first in Korvid.XmlValueEncoder but last in
// Korvid.XmlDocumentText.
struct Stops {
    std::string name;
    // Works in two stages: the call with a count builds the input at once, and the Conversion it
    // returns holds that input and does just the step under test. The asks of building the input
    // therefore stay out of g_asks.
    std::function<Conversion(uint64_t)> prepare;
    // Who stops it at the first ask, and at the last.
    std::string firstComponent, firstOperation, lastComponent, lastOperation;
};

} // namespace

// Each row runs four times: small without a stop, large without a stop to learn the number of
// asks, then large stopped at the first ask and large stopped at the last.
TEST(ConversionStops, EveryConversionAsksAndEndsWithTheInterruption) {
    const auto definitions = Definitions::make();
    // A BSON document has named elements at its top, so the BSON rows carry their vector in the
    // field "xs" of this structure, while the other rows convert a bare vector.
    const auto box = createStructure(*definitions, kGeo, "Box", {{"xs", TypeVector::make(TypeDouble::instance())}});
    const auto boxOf = [&](uint64_t count) {
        auto value = ValueStructure::make(box);
        value->set("xs", doubles(count));
        return value;
    };
    const auto numbers = TypeVector::make(TypeDouble::instance());
    const auto texts = TypeVector::make(str());
    const auto binary = StreamBinaryCodec::instance();
    const auto token = StreamTokenBinaryCodec::instance();
    const std::vector<Stops> rows = {
        {"json_encode",
         [](uint64_t n) -> Conversion {
             // The capture's initialiser runs when the lambda is made, that is inside prepare, so
             // the vector is complete before runChecked installs the check.
             return [value = doubles(n)] { JsonValueEncoder::json_encode(value, -1); };
         },
         "Korvid.JsonTextOutput", "write", "Korvid.JsonTextOutput", "write"},
        {"bson_encode",
         [&](uint64_t n) -> Conversion { return [value = boxOf(n)] { JsonValueEncoder::bson_encode(value); }; },
         "Korvid.JsonValueEncoder", "encodeValue", "Korvid.JsonValueEncoder", "bson_encode"},
        {"json_decode",
         [&](uint64_t n) -> Conversion {
             // The body reaches numbers and definitions by reference, which holds because they are
             // locals of the test and outlive the rows' use. The count n is a parameter that is
             // gone when the body runs, so it may be used in the initialiser but not in the body.
             return [&, json = JsonValueEncoder::json_encode(doubles(n), -1)] {
                 JsonValueDecoder::json_decode(json, numbers, definitions);
             };
         },
         "Korvid.JsonTapeScanner", "read", "Korvid.JsonValueDecoder", "decodeValue"},
        // A byte order mark leaves the text to the library's parser.
        {"json_decode, parsed by the library",
         [&](uint64_t n) -> Conversion {
             return [&, json = "\xEF\xBB\xBF" + JsonValueEncoder::json_encode(doubles(n), -1)] {
                 JsonValueDecoder::json_decode(json, numbers, definitions);
             };
         },
         "Korvid.JsonTapeReader", "parse", "Korvid.JsonValueDecoder", "decodeValue"},
        {"bson_decode",
         [&](uint64_t n) -> Conversion {
             // The encoding asks too, as the bson_encode row shows, so it is done in the
             // initialiser, leaving the decoder's asks alone to be counted.
             return [&, bson = JsonValueEncoder::bson_encode(boxOf(n))] {
                 JsonValueDecoder::bson_decode(bson, box, definitions);
             };
         },
         "Korvid.JsonTapeReader", "measureBson", "Korvid.JsonValueDecoder", "decodeValue"},
        {"to_string",
         [](uint64_t n) -> Conversion {
             return [value = strings(n)] { XmlValueEncoder::to_string(value, 2); };
         },
         "Korvid.XmlValueEncoder", "to_string", "Korvid.XmlDocumentText", "save"},
        {"from_string",
         [&](uint64_t n) -> Conversion {
             return [&, xml = XmlValueEncoder::to_string(strings(n), -1)] {
                 XmlValueDecoder::from_string(xml, texts, definitions);
             };
         },
         "Korvid.XmlValueDecoder", "from_string", "Korvid.XmlValueDecoder", "from_string"},
        {"from_string, words",
         [&](uint64_t n) -> Conversion {
             return [&, xml = XmlValueEncoder::to_string(doubles(n), -1)] {
                 XmlValueDecoder::from_string(xml, numbers, definitions);
             };
         },
         "Korvid.XmlValueDecoder", "from_string", "Korvid.XmlValueDecoder", "from_string"},
        {"encode, numbers",
         [&](uint64_t n) -> Conversion { return [&, value = doubles(n)] { ValueEncoder::encode(value, binary); }; },
         "Korvid.ValueWriter", "writeValue", "Korvid.ValueWriter", "writeValue"},
        {"encode, token binary",
         [&](uint64_t n) -> Conversion {
             return [&, value = strings(n)] { ValueEncoder::encode(value, token); };
         },
         "Korvid.ValueWriter", "writeValue", "Korvid.ValueWriter", "writeValue"},
        {"decode, numbers",
         [&](uint64_t n) -> Conversion {
             return [&, blob = ValueEncoder::encode(doubles(n), binary)] {
                 ValueDecoder::decode(blob, binary, numbers, definitions, false);
             };
         },
         "Korvid.ValueReader", "readValue", "Korvid.ValueReader", "readValue"},
        {"decode, token binary",
         [&](uint64_t n) -> Conversion {
             return [&, blob = ValueEncoder::encode(strings(n), token)] {
                 ValueDecoder::decode(blob, token, texts, definitions, false);
             };
         },
         "Korvid.ValueReader", "readValue", "Korvid.ValueReader", "readValue"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A small value costs no ask.
        runChecked(row.prepare(10), 0);
        EXPECT_EQ(g_asks, 0);
        // The one prepared conversion serves all three large runs. With the same input and a full
        // countdown at each start, ask number k falls on the same item in each run, which is what
        // lets the count of one run pick the stop of another.
        const Conversion large = row.prepare(kLarge);
        runChecked(large, 0);
        // Copied now, because the next runChecked sets g_asks back to zero.
        const int asks = g_asks;
        EXPECT_GE(asks, 4);
        // Stopping at ask 1 must also leave the count at 1: a conversion that swallowed the
        // interruption, or asked again while unwinding, would show a higher number.
        const Error first = interruption([&] { runChecked(large, 1); });
        EXPECT_EQ(g_asks, 1);
        expectError(first, row.firstComponent, "WaitErrors", 0,
                    "The wait was interrupted [" + row.firstOperation + "].");
        // If the full run made 5 asks, the first 4 say go on here and the fifth stops. The error
        // then names the component that was at work at the end of the conversion, and the equal
        // count shows that the run got just as far as before.
        const Error last = interruption([&] { runChecked(large, asks); });
        EXPECT_EQ(g_asks, asks);
        expectError(last, row.lastComponent, "WaitErrors", 0, "The wait was interrupted [" + row.lastOperation + "].");
    }
}

// What a conversion gives does not depend on its checks.
TEST(ConversionStops, ChecksThatNeverStopChangeNothing) {
    const auto definitions = Definitions::make();
    const auto value = strings(kLarge);
    const auto type = TypeVector::make(str());
    const auto token = StreamTokenBinaryCodec::instance();
    std::string json, xml;
    Blob encoded;
    // The lambda writes its results to json, xml and encoded through references, as runChecked
    // takes a function that returns nothing. The stop ask of 0 keeps the check counting without
    // ever stopping.
    runChecked(
        [&] {
            json = JsonValueEncoder::json_encode(value, 1);
            xml = XmlValueEncoder::to_string(value, 1);
            encoded = ValueEncoder::encode(value, token);
        },
        0);
    // The right-hand calls run outside runChecked, with its scope gone, so each comparison sets a
    // checked result against an unchecked one.
    EXPECT_EQ(json, JsonValueEncoder::json_encode(value, 1));
    EXPECT_EQ(xml, XmlValueEncoder::to_string(value, 1));
    EXPECT_EQ(encoded, ValueEncoder::encode(value, token));
    // The decoders are judged by the value they give back, compared with the vector that the text
    // and the blob were made from.
    runChecked(
        [&] {
            EXPECT_TRUE(JsonValueDecoder::json_decode(json, type, definitions)->equal(value));
            EXPECT_TRUE(XmlValueDecoder::from_string(xml, type, definitions)->equal(value));
            EXPECT_TRUE(ValueDecoder::decode(encoded, token, type, definitions, false)->equal(value));
        },
        0);
    // Guards the test against passing idly: with no ask made, the comparisons would prove nothing
    // about checks. The count covers the three decodes together, since runChecked zeroed it before
    // them.
    EXPECT_GT(g_asks, 0);
}

} // namespace KORVID_UNITY_ID
