// Tests of the JSON, BSON and XML encoders' refusal of members that do not have their declared types.
#include "Korvid_JsonValueEncoder.h"
#include "Korvid_XmlValueEncoder.h"

#include "Korvid_TestSupport.h"
#include "test_held_type_cases.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;

TEST(FormatEncoders, RefuseMembersOfOtherTypesThanDeclared) {
    // The context is the operation the error names, which need not be the function called:
    // bson_encode is expected to report encodeValue, while json_encode reports its own name at
    // both indents.
    struct Encoder {
        const char* component;
        const char* context;
        std::function<void(const std::shared_ptr<Value>&)> encode;
    };
    // json_encode stands here with indent -1 and with indent 2, so the refusal is checked for both
    // forms of output.
    const std::vector<Encoder> encoders = {
        {"Korvid.JsonValueEncoder", "json_encode", [](const auto& v) { JsonValueEncoder::json_encode(v, -1); }},
        {"Korvid.JsonValueEncoder", "json_encode", [](const auto& v) { JsonValueEncoder::json_encode(v, 2); }},
        {"Korvid.JsonValueEncoder", "encodeValue", [](const auto& v) { JsonValueEncoder::encodeValue(v); }},
        {"Korvid.JsonValueEncoder", "encodeValue", [](const auto& v) { JsonValueEncoder::bson_encode(v); }},
        {"Korvid.XmlValueEncoder", "to_string", [](const auto& v) { XmlValueEncoder::to_string(v, -1); }},
    };
    auto definitions = Definitions::make();
    // Each ill-typed document goes through all the encoders. The case builds its expected message
    // from the context, so one case serves encoders that differ in the operation they name.
    for (const auto& c : KorvidTest::illTypedDocuments(*definitions)) {
        SCOPED_TRACE(c.name);
        for (const auto& encoder : encoders) {
            SCOPED_TRACE(encoder.context);
            expectError(caught([&] { encoder.encode(c.value); }), encoder.component, "TypeErrors", 110,
                        c.message(encoder.context));
        }
    }
}

} // namespace KORVID_UNITY_ID
