/*
 * Drives KTL definitions through their JSON, BSON and XML codecs and checks that nothing is lost,
 * that nesting is bounded and that damaged input is refused with an Error. The helpers build
 * models that are rich in content or nested to a chosen depth. Models are compared by their
 * StreamBinary bytes and their rendered text, since a decoded model is a separate object. One test
 * chains the codecs, one steps just past the nesting bound and then far beyond it, and the last
 * cuts and garbles valid documents.
 */
#include "Korvid_Codec.h"
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"
#include "Korvid_FuzzTargets.h"
#include "Korvid_JsonKTLDefinitionsDecoder.h"
#include "Korvid_JsonKTLDefinitionsEncoder.h"
#include "Korvid_StringHelper.h"
#include "Korvid_XmlKTLDefinitionsDecoder.h"
#include "Korvid_XmlKTLDefinitionsEncoder.h"

#include "Korvid_TestKTL.h"
#include "Korvid_TestRender.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

Blob streamOf(const std::shared_ptr<KTLDefinitions>& definitions) {
    return KTLDefinitions::encode(definitions, Codec::check("StreamBinary"));
}

// Wraps int32 in `levels` tuples, each holding a bool and the type built so far. The depth is one
// more than the argument: tuples(0) is the bare reference, and tuples(2) is a tuple of bool and a
// tuple of bool and int32.
std::shared_ptr<KTLType> tuples(int levels) {
    std::shared_ptr<KTLType> type = KTLTypeReference::typeInt32();
    for (int i = 0; i < levels; ++i)
        type = KTLTypeTuple::make({KTLTypeReference::typeBool(), type});
    return type;
}

// Puts one list per level around a single integer, so lists(2) is [[7]], three levels deep with
// the value itself.
std::shared_ptr<KTLLiteral> lists(int levels) {
    std::shared_ptr<KTLLiteral> literal = intLit("7");
    for (int i = 0; i < levels; ++i)
        literal = listLit({literal});
    return literal;
}

// A model whose deepest slots (a parameter of an attachment function, a
// field default) nest `levels` deep, counting the innermost reference or value.
std::shared_ptr<KTLDefinitions> nestedModel(int levels) {
    auto definitions = KTLDefinitions::make();
    // Both slots get levels - 1 wrappers because the innermost reference or value is a level too:
    // nestedModel(256) has 255 wrappers around it.
    definitions->structures.push_back(
        ktlStructure("Deep", {ktlField("l", KTLTypeReference::typeInt32(), lists(levels - 1))}));
    auto prototype = KTLFunctionPrototype::make("f", {{"p", tuples(levels - 1)}}, KTLTypeReference::typeVoid());
    definitions->attachmentFunctionPools.push_back(
        KTLAttachmentFunctionPool::make(idOf(1), "P", {KTLAttachmentFunction::make(true, prototype, "")}, ""));
    return definitions;
}

// The rich model of the KTL tests, with texts that need escaping in both forms.
std::shared_ptr<KTLDefinitions> richModel() {
    auto definitions = richKTLModel();
    // The two integers are the lowest int64 and the highest uint64. A codec that passed either
    // through a narrower or a floating number would change its digits.
    definitions->structures.push_back(
        ktlStructure("Texts", {ktlField("s", KTLTypeReference::typeString(),
                                        lit(KTLLiteralDomain::String, "<a & \"b\">\n'\\\tz"), "caf\xc3\xa9 & <co>"),
                               ktlField("n", KTLTypeReference::typeInt64(), intLit("-9223372036854775808")),
                               ktlField("u", KTLTypeReference::typeUInt64(), intLit("18446744073709551615")),
                               ktlField("f", KTLTypeReference::typeFloat(), lit(KTLLiteralDomain::Float, "-inf"))}));
    return definitions;
}

// Accepts a normal return as well as an Error. Any other standard exception is recorded as a
// failure without ending the test, so the remaining rounds still run. The Error handler must stay
// first, or an Error could be taken by the general one.
template <class Decode>
void expectErrorOnly(const Decode& decode, const std::string& what) {
    try {
        decode();
    } catch (const Error&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << what << ": " << e.what();
    }
}

} // namespace

TEST(KTLDefinitionsCodecs, RoundTripThroughEveryForm) {
    const auto fromRegistry = DefinitionsToKTLDefinitionsConverter::convert(KorvidFuzz::registry());
    ASSERT_FALSE(fromRegistry->structures.empty());
    // The nested model sits exactly on the bound of 256 levels and must pass; the next test adds
    // one level.
    for (const auto& model : {richModel(), fromRegistry, nestedModel(256)}) {
        const Blob expected = streamOf(model);
        const std::string text = renderText(model);
        for (const int indent : {-1, 0, 2}) {
            // The XML encoder gets the model that came back from JSON, not the original, so a loss
            // in any of the four steps shows in the comparison at the end of the chain.
            const auto viaJson =
                JsonKTLDefinitionsDecoder::json_decode(JsonKTLDefinitionsEncoder::json_encode(model, indent));
            const auto viaXml =
                XmlKTLDefinitionsDecoder::from_string(XmlKTLDefinitionsEncoder::to_string(viaJson, indent));
            EXPECT_EQ(streamOf(viaXml), expected) << indent;
            EXPECT_EQ(renderText(viaXml), text) << indent;
        }
        const auto viaBson = JsonKTLDefinitionsDecoder::bson_decode(JsonKTLDefinitionsEncoder::bson_encode(model));
        const auto back = XmlKTLDefinitionsDecoder::from_string(XmlKTLDefinitionsEncoder::to_string(viaBson, -1));
        EXPECT_EQ(streamOf(back), expected);
        EXPECT_EQ(renderText(back), text);
        // One document, two serializations: BSON and JSON read the same model.
        EXPECT_EQ(streamOf(viaBson), expected);
    }
}

TEST(KTLDefinitionsCodecs, NestingPastTheBoundIsRefusedByEveryForm) {
    const auto tooDeep = nestedModel(257);
    const std::string reason = "types and literals nest deeper than 256 levels";
    // Looks only for the reason inside the message, since the place named around it differs from
    // form to form. The code is passed in: 11 for JSON and BSON, 2 for XML.
    const auto expectDeep = [&](const Error& e, int64_t code) {
        EXPECT_EQ(e.code(), code);
        EXPECT_NE(e.message().find(reason), std::string::npos) << e.message();
    };
    expectDeep(
        caught([&] { JsonKTLDefinitionsDecoder::json_decode(JsonKTLDefinitionsEncoder::json_encode(tooDeep, -1)); }),
        11);
    expectDeep(caught([&] { JsonKTLDefinitionsDecoder::bson_decode(JsonKTLDefinitionsEncoder::bson_encode(tooDeep)); }),
               11);
    expectDeep(caught([&] { XmlKTLDefinitionsDecoder::from_string(XmlKTLDefinitionsEncoder::to_string(tooDeep, -1)); }),
               2);

    // Far deeper documents end the same way, without exhausting the stack:
    // the parsers do not recurse, and BSON is measured before it is read.
    const int levels = 100000;
    // The texts are put together by hand, so no model of that depth has to exist. Each level
    // appends its opening part; the XML closing tags are the same pair at every level and can be
    // appended in the same loop.
    std::string json, xml, close;
    for (int i = 0; i < levels; ++i) {
        json += "{\"class_name\":\"optional\",\"element_type\":";
        xml += "<optional><elementType>";
        close += "</elementType></optional>";
    }
    // One brace closes each opened optional, so the document is well formed and only its depth can
    // be refused.
    json += "{\"class_name\":\"any\"}" + std::string(levels, '}');
    expectDeep(caught([&] {
                   JsonKTLDefinitionsDecoder::json_decode(
                       "{\"concepts\":[],\"clubs\":[],\"enumerations\":[],\"structures\":[{\"namespace_uuid\":"
                       "\"00000000-0000-0000-0000-000000000000\",\"namespace_name\":\"\",\"name\":\"S\","
                       "\"documentation\":\"\",\"fields\":[{\"name\":\"f\",\"documentation\":\"\",\"type\":" +
                       json +
                       ",\"default_value\":{}}]}],\"attachments\":[],\"function_pools\":[],"
                       "\"attachment_function_pools\":[]}");
               }),
               11);
    expectDeep(caught([&] {
                   XmlKTLDefinitionsDecoder::from_string(
                       "<definitions><structures><structure><fields><field><type>" + xml + "<reference/>" + close +
                       "</type><defaultValue/></field></fields></structure></structures></definitions>");
               }),
               2);
    // Each level adds seven bytes: a length of 5, the type of an embedded document and the name
    // `a`. An empty document sits innermost, and one zero per level closes the rest, 800005 bytes
    // in all. The lengths of the outer documents are too small, yet the expected refusal is the
    // one for depth.
    Blob nested;
    for (int i = 0; i < levels; ++i)
        nested.insert(nested.end(), {5, 0, 0, 0, 0x03, 'a', 0});
    nested.insert(nested.end(), {5, 0, 0, 0, 0});
    nested.insert(nested.end(), levels, 0);
    const Error bson = caught([&] { JsonKTLDefinitionsDecoder::bson_decode(nested); });
    expectError(bson, "Korvid.JsonKTLDefinitionsDecoder", "JsonKTLDefinitionsDecoderErrors", 11,
                "malformed document: " + reason + " [bson_decode].");
}

// Outside input: every cut and thousands of garbled copies end in an Error.
TEST(KTLDefinitionsCodecs, MalformedInputEndsInAnError) {
    const auto model = richModel();
    const std::string json = JsonKTLDefinitionsEncoder::json_encode(model, -1);
    const Blob bson = JsonKTLDefinitionsEncoder::bson_encode(model);
    const std::string xml = XmlKTLDefinitionsEncoder::to_string(model, -1);

    // The loops stop before the full size because the whole document is valid. Length 0, the empty
    // input, is among the cuts.
    for (size_t n = 0; n < json.size(); ++n)
        EXPECT_THROW(JsonKTLDefinitionsDecoder::json_decode(json.substr(0, n)), Error) << n;
    for (size_t n = 0; n < bson.size(); ++n)
        EXPECT_THROW(JsonKTLDefinitionsDecoder::bson_decode(Blob(bson.begin(), bson.begin() + n)), Error) << n;
    for (size_t n = 0; n < xml.size(); ++n)
        EXPECT_THROW(XmlKTLDefinitionsDecoder::from_string(xml.substr(0, n)), Error) << n;

    // Garbled copies may still be valid; they must never fail otherwise.
    std::mt19937 random(20261215);
    // The seed is fixed and the generator's sequence is laid down by the standard, so a failing
    // round can be repeated. Each round starts from fresh copies; damage does not add up over the
    // rounds.
    for (int round = 0; round < 3000; ++round) {
        std::string j = json;
        Blob b = bson;
        std::string x = xml;
        for (int k = 0; k < 3; ++k) {
            // The texts receive only values from 0 to 127, while the BSON copy may receive any
            // byte.
            j[random() % j.size()] = static_cast<char>(random() % 128);
            b[random() % b.size()] = static_cast<uint8_t>(random());
            x[random() % x.size()] = static_cast<char>(random() % 128);
        }
        expectErrorOnly([&] { JsonKTLDefinitionsDecoder::json_decode(j); }, "json");
        expectErrorOnly([&] { JsonKTLDefinitionsDecoder::bson_decode(b); }, "bson");
        expectErrorOnly([&] { XmlKTLDefinitionsDecoder::from_string(x); }, "xml");
    }
}

} // namespace KORVID_UNITY_ID
