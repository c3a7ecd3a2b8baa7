// The JSON and XML codecs of KTL definitions share the value codecs' text
// output and tape reader: a stop of the thread's WaitCheck ends them with the
// interruption, which no fallback or refusal of theirs takes for their own.
#include "Korvid_JsonKTLDefinitionsDecoder.h"
#include "Korvid_JsonKTLDefinitionsEncoder.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_TypeName.h"
#include "Korvid_WaitCheck.h"
#include "Korvid_XmlKTLDefinitionsEncoder.h"

#include "Korvid_TestKTL.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// The check is handed over as a plain function pointer, which can capture nothing, so the test
// steers it and hears from it through these two globals.
bool g_stop = false;
int g_asked = 0;

// Counts the question before answering it, so a run that is not stopped still shows that the codec
// asked.
bool stopWhenSet() {
    ++g_asked;
    return g_stop;
}

} // namespace

TEST(KTLCodecStops, AStopEndsTheTextCodecsWithTheInterruption) {
    auto definitions = KTLDefinitions::make();
    for (int i = 0; i < 20000; ++i)
        definitions->concepts.push_back(
            KTLConcept::make(TypeName(kApp, "C" + std::to_string(i)), nullptr, "", UUId()));
    // Both texts are made before the check is installed and serve as the undisturbed results at
    // the end.
    const std::string json = JsonKTLDefinitionsEncoder::json_encode(definitions, -1);
    const std::string xml = XmlKTLDefinitionsEncoder::to_string(definitions, 1);
    struct Row {
        std::string name;
        std::function<void()> convert;
        std::string component, operation;
    };
    const std::vector<Row> rows = {
        {"json_encode", [&] { JsonKTLDefinitionsEncoder::json_encode(definitions, 2); }, "Korvid.JsonTextOutput",
         "write"},
        {"json_decode", [&] { JsonKTLDefinitionsDecoder::json_decode(json); }, "Korvid.JsonTapeScanner", "read"},
        {"to_string", [&] { XmlKTLDefinitionsEncoder::to_string(definitions, 1); }, "Korvid.XmlDocumentText", "save"},
    };
    const WaitCheck::Scope scope(&stopWhenSet);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each conversion runs twice: with the flag clear it must finish and have asked at least
        // once, with the flag set the same call must end in the interruption.
        g_stop = false;
        g_asked = 0;
        row.convert();
        EXPECT_GT(g_asked, 0);
        g_stop = true;
        expectError(KorvidTest::interruption(row.convert), row.component, "WaitErrors", 0,
                    "The wait was interrupted [" + row.operation + "].");
    }
    // The scope is still in force here, so the flag must be cleared or these conversions would be
    // stopped too. Equal texts show that the stops left nothing behind that changes a later run.
    g_stop = false;
    EXPECT_EQ(JsonKTLDefinitionsEncoder::json_encode(JsonKTLDefinitionsDecoder::json_decode(json), -1), json);
    EXPECT_EQ(XmlKTLDefinitionsEncoder::to_string(definitions, 1), xml);
}

} // namespace KORVID_UNITY_ID
