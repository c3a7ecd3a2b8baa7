/*
 * Pins the JSON and BSON codecs of KTL definitions down to the exact text, bytes, error codes and
 * messages. Small helpers write JSON by hand from lists of members, so a test can take a valid
 * document and replace, add or drop one member. The table of refusals is built that way and is run
 * against the decoder as a whole. The encoder is checked against literal texts, against bytes put
 * together in the test and, at the end, against what nlohmann::json writes for the same document.
 */
#include "Korvid_JsonKTLDefinitionsDecoder.h"
#include "Korvid_JsonKTLDefinitionsEncoder.h"
#include "Korvid_KTLErrors.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_Codec.h"
#include "Korvid_StringHelper.h"

#include "Korvid_TestKTL.h"
#include "Korvid_TestRefusals.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;
using L = KTLLiteralDomain;

namespace {

const std::string kDecoder = "Korvid.JsonKTLDefinitionsDecoder";
const std::string kDecoderErrors = "JsonKTLDefinitionsDecoderErrors";
// An ordinary namespace id for declared names; the nil id below goes with primitives and with
// runtime ids that do not matter.
const std::string kU = "6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e";
const std::string kNil = "00000000-0000-0000-0000-000000000000";

// JSON texts written by hand, member by member.
using Members = std::vector<std::pair<std::string, std::string>>;

// Adds the quotes and escapes nothing, so the caller passes text that is already escaped for JSON.
// That also lets a test put in raw bytes that no valid document could hold.
std::string q(const std::string& text) { return "\"" + text + "\""; }

// Values are taken as finished JSON, so strings must go through q first: obj({{"a", "1"}, {"b",
// q("x")}}) gives {"a":1,"b":"x"}. Members keep the given order, and a repeated name is written
// twice. A comma is due as soon as the text holds more than the opening brace.
std::string obj(const Members& members) {
    std::string text = "{";
    for (const auto& [name, value] : members)
        text += (text.size() > 1 ? "," : "") + q(name) + ":" + value;
    return text + "}";
}

// Joins finished JSON texts in the same way as obj: no elements give [], and "1" and "2" give
// [1,2].
std::string arr(const std::vector<std::string>& elements) {
    std::string text = "[";
    for (const auto& element : elements)
        text += (text.size() > 1 ? "," : "") + element;
    return text + "]";
}

// Works on its own copy, so shared pieces can be varied freely. An existing member is replaced
// where it stands and a new one goes to the end; the call never makes a duplicate.
Members with(Members members, const std::string& name, const std::string& value) {
    for (auto& member : members)
        if (member.first == name) {
            member.second = value;
            return members;
        }
    members.emplace_back(name, value);
    return members;
}

// Drops every member of that name from its copy and leaves the list as it is when there is none.
Members without(Members members, const std::string& name) {
    std::erase_if(members, [&](const auto& member) { return member.first == name; });
    return members;
}

// The order here is not the alphabetical one the encoder writes, so the test of the empty BSON
// document sorts a copy first.
const std::vector<std::string> kLists = {
    "concepts", "clubs", "enumerations", "structures", "attachments", "function_pools", "attachment_function_pools"};

// The smallest document the decoder accepts in full: it wants all seven lists, even when they are
// empty.
Members emptyLists() {
    Members members;
    for (const auto& list : kLists)
        members.emplace_back(list, "[]");
    return members;
}

// A document whose lists are empty but `list`, which holds `items`.
std::string document(const std::string& list, const std::vector<std::string>& items) {
    return obj(with(emptyLists(), list, arr(items)));
}

// The members that concepts, clubs, enumerations, structures and attachments have in common. As it
// stands this is a complete concept without a parent; the other kinds add their own, such as
// `members` or `fields`, by way of with.
Members named(const std::string& name) {
    return {{"namespace_uuid", q(kU)},
            {"namespace_name", q("App")},
            {"name", q(name)},
            {"documentation", q("")},
            {"runtime_id", q(kNil)}};
}

// Takes the plain domain and name and quotes them itself, unlike field below, whose arguments are
// finished JSON.
Members ref(const std::string& domain, const std::string& name) {
    return {{"class_name", q("reference")},
            {"namespace_uuid", q(kU)},
            {"namespace_name", q("App")},
            {"name", q(name)},
            {"domain", q(domain)}};
}

// A primitive is a reference with the nil namespace id and an empty namespace name, so both
// defaults of ref are overwritten.
Members primitive(const std::string& name) {
    return with(with(ref("primitive", name), "namespace_uuid", q(kNil)), "namespace_name", q(""));
}

// The value is a JSON string for every domain: literal("integer", "3") holds "3", not the number
// 3. This is why the decoder has to check the text of a literal against its domain.
Members literal(const std::string& domain, const std::string& value) {
    return {{"class_name", q("literal_value")}, {"domain", q(domain)}, {"value", q(value)}};
}

// Both arguments must be finished JSON, which lets a row pass `1` or `[]` where an object is
// expected.
Members field(const std::string& type, const std::string& defaultValue) {
    return {{"name", q("count")}, {"documentation", q("")}, {"type", type}, {"default_value", defaultValue}};
}

// These two must stay below kU and kNil. Globals of one source file are initialized in the order
// they are written, and primitive reads both ids while kInt32 is being built.
const std::string kInt32 = obj(primitive("int32"));
const std::string kNone = obj(literal("none", ""));

// A structure Item holding the one field.
std::string structureWith(const std::string& oneField) {
    // Whatever the field holds is found at structures[0].fields[0], the place the expected
    // messages name.
    return document("structures", {obj(with(named("Item"), "fields", arr({oneField})))});
}
// Varies the type and keeps a valid default, so a refusal can only come from the type.
std::string fieldOfType(const std::string& type) { return structureWith(obj(field(type, kNone))); }
// Varies the default and keeps the type int32. The decoder does not compare the two: a string
// literal on this field is accepted further down.
std::string fieldWithDefault(const std::string& defaultValue) {
    return structureWith(obj(field(kInt32, defaultValue)));
}

// A function f that returns void; the parameters are finished JSON objects.
std::string prototype(const std::vector<std::string>& parameters) {
    return obj({{"name", q("f")}, {"parameters", arr(parameters)}, {"return_type", obj(primitive("void"))}});
}

// Serves both kinds of pool, whose own members are the same. Only the functions inside differ:
// those of an attachment pool also carry is_mutable.
Members pool(const std::vector<std::string>& functions) {
    return {{"uuid", q(kU)}, {"name", q("Pool")}, {"documentation", q("")}, {"functions", arr(functions)}};
}

// Wraps `inner` in that many optionals. The inner type counts as a level of its own, so
// nested(255, kInt32) is 256 levels deep and still accepted, while nested(256, kInt32) is refused.
std::string nested(int levels, const std::string& inner) {
    std::string type = inner;
    for (int i = 0; i < levels; ++i)
        type = obj({{"class_name", q("optional")}, {"element_type", type}});
    return type;
}

// Spells out the long places in messages about deep nesting, where each level adds the same piece
// of path.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Each row gives a label, the input, the error domain, the code and the whole message. In the
// decoder's own domain 0 stands for a value that is no object, 1 for a missing member, 2 for a
// member of the wrong type, 10 for an unknown name, 11 for a malformed document and 12 for a bad
// identifier. The brackets end the message with the place, $ being the root.
std::vector<Refusal> refusals() {
    // A valid concept, put in front of a faulty one so that the message must name index 1 and not
    // 0.
    const std::string fish = obj(named("Fish"));
    const std::string vec3 = obj({{"class_name", q("vec")}, {"element_type", kInt32}, {"size", "3"}});
    // The usual domain of a row. A malformed uuid and an unknown primitive are refused by the UUId
    // and the KTL type code instead, and those rows name UUIdErrors and KTLErrors; their messages
    // carry no place in the document.
    const std::string d = kDecoderErrors;
    // Several rows hold two faults and so fix the order of checks: all lists are looked up before
    // an entry is read, the default must be an object before the type is read, a map's key comes
    // before its element, and an attachment's key_type before its documentation. A change of that
    // order changes which error a caller sees. Note also that a vec element that is no object is
    // reported at the element with code 0, but an optional's at the optional with code 2.
    return {
        {"an empty object", "{}", d, 1, "expected member concepts [$]."},
        {"an array", "[]", d, 0, "expected json object [$]."},
        {"a list of another kind", obj(with(emptyLists(), "concepts", "{}")), d, 2,
         "expected member concepts of type array [$]."},
        {"a missing last list wins over a faulty concept",
         obj(without(with(emptyLists(), "concepts", arr({q("x")})), "attachment_function_pools")), d, 1,
         "expected member attachment_function_pools [$]."},
        {"a concept that is a string", document("concepts", {q("x")}), d, 0, "expected json object [concepts[0]]."},
        {"a name that starts with a digit", document("concepts", {obj(with(named("Fish"), "name", q("1x")))}), d, 12,
         "invalid identifier '1x' [concepts[0].name]."},
        {"a namespace name that is no identifier",
         document("concepts", {fish, obj(with(named("Fish"), "namespace_name", q("a-b")))}), d, 12,
         "invalid identifier 'a-b' [concepts[1].namespace_name]."},
        {"documentation with three quotes",
         document("concepts", {obj(with(named("Fish"), "documentation", q("a\\\"\\\"\\\"b")))}), d, 11,
         "malformed document: documentation must be valid UTF-8 and must not contain \"\"\" "
         "[concepts[0].documentation]."},
        {"a null parent", document("concepts", {obj(with(named("Fish"), "parent", "null"))}), d, 0,
         "expected json object [concepts[0].parent]."},
        {"a parent domain with a capital",
         document("concepts", {obj(with(named("Fish"), "parent", obj(ref("Concept", "Sea"))))}), d, 10,
         "unknown value Concept of type TypeReferenceDomain [concepts[0].parent.domain]."},
        {"a missing runtime id", document("concepts", {obj(without(named("Fish"), "runtime_id"))}), d, 1,
         "expected member runtime_id [concepts[0]]."},
        {"a name that is a number", document("concepts", {obj(with(named("Fish"), "name", "7"))}), d, 2,
         "expected member name of type string [concepts[0]]."},
        {"a malformed uuid", document("concepts", {obj(with(named("Fish"), "namespace_uuid", q("x")))}), "UUIdErrors",
         1, "The literal x is a malformed UUId."},
        {"a club member that is a string", document("clubs", {obj(with(named("Pets"), "members", arr({q("Fish")})))}),
         d, 0, "expected json object [clubs[0].members[0]]."},
        {"a case name that is no identifier",
         document("enumerations",
                  {obj(with(named("Colour"), "members", arr({obj({{"name", q("_red")}, {"documentation", q("")}})})))}),
         d, 12, "invalid identifier '_red' [enumerations[0].members[0].name]."},
        {"a size written as a real",
         fieldOfType(obj({{"class_name", q("vec")}, {"element_type", kInt32}, {"size", "3.0"}})), d, 2,
         "expected member size of type integer [structures[0].fields[0].type]."},
        {"a negative size", fieldOfType(obj({{"class_name", q("vec")}, {"element_type", kInt32}, {"size", "-3"}})), d,
         2, "expected member size of type unsigned integer [structures[0].fields[0].type]."},
        {"negative rows",
         fieldOfType(obj({{"class_name", q("mat")}, {"columns", "2"}, {"element_type", kInt32}, {"rows", "-1"}})), d, 2,
         "expected member rows of type unsigned integer [structures[0].fields[0].type]."},
        {"a vec element that is no object",
         fieldOfType(obj({{"class_name", q("vec")}, {"element_type", "1"}, {"size", "3"}})), d, 0,
         "expected json object [structures[0].fields[0].type.element_type]."},
        {"a key without element", fieldOfType(obj({{"class_name", q("key")}})), d, 1,
         "expected member element_type [structures[0].fields[0].type]."},
        {"an unknown class name", fieldOfType(obj({{"class_name", q("tree")}})), d, 10,
         "unknown value tree of type ClassName [structures[0].fields[0].type.class_name]."},
        {"an optional element that is no object",
         fieldOfType(obj({{"class_name", q("optional")}, {"element_type", "1"}})), d, 2,
         "expected member element_type of type object [structures[0].fields[0].type]."},
        {"a fault inside an element type", fieldOfType(nested(1, obj({{"class_name", q("x")}}))), d, 10,
         "unknown value x of type ClassName [structures[0].fields[0].type.element_type.class_name]."},
        {"a map key fault comes before the element",
         fieldOfType(obj({{"class_name", q("map")}, {"key_type", obj({{"class_name", q("x")}})}})), d, 10,
         "unknown value x of type ClassName [structures[0].fields[0].type.key_type.class_name]."},
        {"tuple types that are no array", fieldOfType(obj({{"class_name", q("tuple")}, {"types", "{}"}})), d, 2,
         "expected member types of type array [structures[0].fields[0].type]."},
        {"a variant member fault",
         fieldOfType(obj({{"class_name", q("variant")}, {"types", arr({kInt32, obj({{"class_name", q("y")}})})}})), d,
         10, "unknown value y of type ClassName [structures[0].fields[0].type.types[1].class_name]."},
        {"an unknown primitive", fieldOfType(obj(primitive("int33"))), "KTLErrors", 3,
         "Unknown primitive type int33 [KTLTypeReference.byName]."},
        {"a primitive with a malformed namespace name",
         fieldOfType(obj(with(primitive("int32"), "namespace_name", q("9")))), d, 12,
         "invalid identifier '9' [structures[0].fields[0].type.namespace_name]."},
        {"a field without default", structureWith(obj(without(field(kInt32, kNone), "default_value"))), d, 1,
         "expected member default_value [structures[0].fields[0]]."},
        {"a default that is no object, before the type is read",
         structureWith(obj(field(obj({{"class_name", q("x")}}), "[]"))), d, 2,
         "expected member default_value of type object [structures[0].fields[0]]."},
        {"an unknown literal class", fieldWithDefault(obj({{"class_name", q("literal")}})), d, 10,
         "unknown value literal of type ClassName [structures[0].fields[0].default_value.class_name]."},
        {"an unknown literal domain", fieldWithDefault(obj(literal("big", "1"))), d, 10,
         "unknown value big of type LiteralDomain [structures[0].fields[0].default_value.domain]."},
        {"a literal list member fault",
         fieldWithDefault(obj({{"class_name", q("literal_list")}, {"members", arr({kNone, "1"})}})), d, 0,
         "expected json object [structures[0].fields[0].default_value.members[1]]."},
        {"an integer literal that would inject declarations",
         fieldWithDefault(obj(literal("integer", "0; }; namespace X {"))), d, 2,
         "expected member value of type integer [structures[0].fields[0].default_value]."},
        {"a boolean literal that is no boolean", fieldWithDefault(obj(literal("boolean", "yes"))), d, 2,
         "expected member value of type boolean [structures[0].fields[0].default_value]."},
        {"a float literal with a tail", fieldWithDefault(obj(literal("float", "1.5f"))), d, 2,
         "expected member value of type float [structures[0].fields[0].default_value]."},
        {"a float literal out of range", fieldWithDefault(obj(literal("float", "1e39"))), d, 2,
         "expected member value of type float [structures[0].fields[0].default_value]."},
        {"an empty double literal", fieldWithDefault(obj(literal("double", ""))), d, 2,
         "expected member value of type double [structures[0].fields[0].default_value]."},
        {"a braced uuid literal", fieldWithDefault(obj(literal("uuid", "{" + kU + "}"))), d, 2,
         "expected member value of type uuid [structures[0].fields[0].default_value]."},
        {"a case literal that is no name", fieldWithDefault(obj(literal("enumeration_case", "Red; }"))), d, 2,
         "expected member value of type enumeration_case [structures[0].fields[0].default_value]."},
        {"an attachment reads key_type before its documentation",
         document("attachments", {obj(with(named("profile"), "documentation", q("\\\"\\\"\\\"")))}), d, 1,
         "expected member key_type [attachments[0]]."},
        {"an attachment key that is no object",
         document("attachments", {obj(with(with(named("profile"), "key_type", "[]"), "document_type", kInt32))}), d, 2,
         "expected member key_type of type object [attachments[0]]."},
        {"a pool function without prototype",
         document("function_pools", {obj(pool({obj({{"documentation", q("")}})}))}), d, 1,
         "expected member prototype [function_pools[0].functions[0]]."},
        {"a parameter name that is no identifier",
         document("function_pools",
                  {obj(pool({obj({{"documentation", q("")},
                                  {"prototype", prototype({obj({{"name", q("a b")}, {"type", kInt32}})})}})}))}),
         d, 12, "invalid identifier 'a b' [function_pools[0].functions[0].prototype.parameters[0].name]."},
        {"an attachment function flag that is no boolean",
         document("attachment_function_pools",
                  {obj(pool({obj({{"documentation", q("")}, {"is_mutable", "1"}, {"prototype", prototype({})}})}))}),
         d, 2, "expected member is_mutable of type boolean [attachment_function_pools[0].functions[0]]."},
        {"a return type that is no object",
         document(
             "function_pools",
             {obj(pool({obj({{"documentation", q("")},
                             {"prototype", obj({{"name", q("f")}, {"parameters", "[]"}, {"return_type", "0"}})}})}))}),
         d, 2, "expected member return_type of type object [function_pools[0].functions[0].prototype]."},
        {"types nested deeper than the bound", fieldOfType(nested(256, kInt32)), d, 11,
         "malformed document: types and literals nest deeper than 256 levels [structures[0].fields[0].type" +
             repeated(".element_type", 256) + "]."},
    };
}

// Written out as one literal and not through obj, so the expected order of members is visible:
// alphabetical at every level. Fish has no parent member at all; a null would not do, since the
// decoder refuses a null parent.
std::string fishAndSalmonCompact() {
    const std::string sea = "11111111-2222-3333-4444-555555555555";
    return "{\"attachment_function_pools\":[],\"attachments\":[],\"clubs\":[],\"concepts\":["
           "{\"documentation\":\"D\",\"name\":\"Fish\",\"namespace_name\":\"Sea\",\"namespace_uuid\":\"" +
           sea +
           "\",\"runtime_id\":\"00000000-0000-0000-0000-000000000001\"},"
           "{\"documentation\":\"\",\"name\":\"Salmon\",\"namespace_name\":\"Sea\",\"namespace_uuid\":\"" +
           sea +
           "\",\"parent\":{\"class_name\":\"reference\",\"domain\":\"concept\",\"name\":\"Fish\","
           "\"namespace_name\":\"Sea\",\"namespace_uuid\":\"" +
           sea +
           "\"},\"runtime_id\":\"00000000-0000-0000-0000-000000000002\"}],"
           "\"enumerations\":[],\"function_pools\":[],\"structures\":[]}";
}

// The model of the text above. Salmon refers to its parent by name and namespace, not by a pointer
// to the Fish declaration, and idOf(1) is the runtime id that ends in 1.
std::shared_ptr<KTLDefinitions> fishAndSalmon() {
    const NameSpace sea(UUId::parse("11111111-2222-3333-4444-555555555555"), "Sea");
    auto definitions = KTLDefinitions::make();
    definitions->concepts.push_back(KTLConcept::make(TypeName(sea, "Fish"), nullptr, "D", idOf(1)));
    definitions->concepts.push_back(KTLConcept::make(TypeName(sea, "Salmon"), ktlConcept("Fish", sea), "", idOf(2)));
    return definitions;
}

// Decoded models are compared by these bytes, because two models built separately share no
// pointers.
Blob streamOf(const std::shared_ptr<KTLDefinitions>& definitions) {
    return KTLDefinitions::encode(definitions, Codec::check("StreamBinary"));
}

} // namespace

TEST(JsonKTLDefinitionsEncoder, EmptyDefinitions) {
    const auto empty = KTLDefinitions::make();
    const std::string compact = "{\"attachment_function_pools\":[],\"attachments\":[],\"clubs\":[],\"concepts\":[],"
                                "\"enumerations\":[],\"function_pools\":[],\"structures\":[]}";
    EXPECT_EQ(JsonKTLDefinitionsEncoder::json_encode(empty, -1), compact);
    // Any negative indent means the compact form, not just -1.
    EXPECT_EQ(JsonKTLDefinitionsEncoder::json_encode(empty, -7), compact);
    // Indent 0 is not compact: it still breaks the lines and puts a space after each colon, only
    // without leading spaces.
    EXPECT_EQ(JsonKTLDefinitionsEncoder::json_encode(empty, 0),
              "{\n\"attachment_function_pools\": [],\n\"attachments\": [],\n\"clubs\": [],\n\"concepts\": [],\n"
              "\"enumerations\": [],\n\"function_pools\": [],\n\"structures\": []\n}");
    // rfind with position 0 can match at the start alone, so this asks whether the text begins
    // with the given piece.
    EXPECT_EQ(JsonKTLDefinitionsEncoder::json_encode(empty, 4).rfind(
                  "{\n    \"attachment_function_pools\": [],\n    \"attachments\"", 0),
              0u);
    // The same members, in the same order, as BSON: seven empty arrays.
    std::vector<std::string> sorted = kLists;
    std::sort(sorted.begin(), sorted.end());
    // Four bytes are kept free for the length of the document, which is known only once everything
    // else is in place.
    Blob expected = {0, 0, 0, 0};
    for (const std::string& list : sorted) {
        expected.push_back(0x04);
        expected.insert(expected.end(), list.begin(), list.end());
        // The first zero ends the member name, and the other five bytes are an empty array: its
        // length of 5 and the closing zero.
        expected.insert(expected.end(), {0, 5, 0, 0, 0, 0});
    }
    expected.push_back(0);
    // Writing the lowest byte of the length is enough here. The seven names have 85 characters,
    // each list adds 7 bytes more, and the frame takes 5, which makes 139. A longer expected
    // document would need the other length bytes too.
    expected[0] = static_cast<uint8_t>(expected.size());
    const Blob bson = JsonKTLDefinitionsEncoder::bson_encode(empty);
    EXPECT_EQ(bson, expected);
    EXPECT_EQ(streamOf(JsonKTLDefinitionsDecoder::bson_decode(bson)), streamOf(empty));
    EXPECT_EQ(streamOf(JsonKTLDefinitionsDecoder::json_decode(compact)), streamOf(empty));
}

TEST(JsonKTLDefinitionsEncoder, ConceptsWithAndWithoutParent) {
    const auto definitions = fishAndSalmon();
    EXPECT_EQ(JsonKTLDefinitionsEncoder::json_encode(definitions, -1), fishAndSalmonCompact());
    const std::string sea = "11111111-2222-3333-4444-555555555555";
    // The indented text must carry the same members in the same order as the compact one and
    // differ in line breaks and spaces alone.
    const std::string pretty = JsonKTLDefinitionsEncoder::json_encode(definitions, 2);
    EXPECT_EQ(pretty, "{\n"
                      "  \"attachment_function_pools\": [],\n"
                      "  \"attachments\": [],\n"
                      "  \"clubs\": [],\n"
                      "  \"concepts\": [\n"
                      "    {\n"
                      "      \"documentation\": \"D\",\n"
                      "      \"name\": \"Fish\",\n"
                      "      \"namespace_name\": \"Sea\",\n"
                      "      \"namespace_uuid\": \"" +
                          sea +
                          "\",\n"
                          "      \"runtime_id\": \"00000000-0000-0000-0000-000000000001\"\n"
                          "    },\n"
                          "    {\n"
                          "      \"documentation\": \"\",\n"
                          "      \"name\": \"Salmon\",\n"
                          "      \"namespace_name\": \"Sea\",\n"
                          "      \"namespace_uuid\": \"" +
                          sea +
                          "\",\n"
                          "      \"parent\": {\n"
                          "        \"class_name\": \"reference\",\n"
                          "        \"domain\": \"concept\",\n"
                          "        \"name\": \"Fish\",\n"
                          "        \"namespace_name\": \"Sea\",\n"
                          "        \"namespace_uuid\": \"" +
                          sea +
                          "\"\n"
                          "      },\n"
                          "      \"runtime_id\": \"00000000-0000-0000-0000-000000000002\"\n"
                          "    }\n"
                          "  ],\n"
                          "  \"enumerations\": [],\n"
                          "  \"function_pools\": [],\n"
                          "  \"structures\": []\n"
                          "}");
    // The added white space must have no effect on decoding: the model read back has the bytes of
    // the original.
    EXPECT_EQ(streamOf(JsonKTLDefinitionsDecoder::json_decode(pretty)), streamOf(definitions));
}

TEST(JsonKTLDefinitionsEncoder, TypesLiteralsAndPools) {
    auto definitions = KTLDefinitions::make();
    // The mat is made with 2 columns and then 3 rows, two different numbers, so that swapped
    // dimensions would show. The nested list of one integer does not fit a float mat; the encoder
    // writes it as given. Field p is given no default and must come out as a literal of domain
    // none.
    definitions->structures.push_back(ktlStructure(
        "S", {ktlField("m", KTLTypeMat::make(KTLTypeReference::typeFloat(), 2, 3), listLit({listLit({intLit("1")})})),
              ktlField("p", KTLTypeMap::make(KTLTypeReference::typeString(),
                                             KTLTypeVec::make(KTLTypeReference::typeInt8(), 3)))}));
    definitions->attachmentFunctionPools.push_back(KTLAttachmentFunctionPool::make(
        idOf(9), "P",
        {KTLAttachmentFunction::make(true, KTLFunctionPrototype::make("g", {}, KTLTypeReference::typeVoid()), "")},
        ""));
    const std::string text = JsonKTLDefinitionsEncoder::json_encode(definitions, -1);
    // Only the pieces of interest are looked for, each one complete with its braces or member
    // order, so the rest of the document may vary.
    for (const char* part : {
             "{\"class_name\":\"mat\",\"columns\":2,\"element_type\":{\"class_name\":\"reference\",\"domain\":"
             "\"primitive\",\"name\":\"float\",\"namespace_name\":\"\",\"namespace_uuid\":"
             "\"00000000-0000-0000-0000-000000000000\"},\"rows\":3}",
             "\"default_value\":{\"class_name\":\"literal_list\",\"members\":[{\"class_name\":\"literal_list\","
             "\"members\":[{\"class_name\":\"literal_value\",\"domain\":\"integer\",\"value\":\"1\"}]}]}",
             "{\"class_name\":\"map\",\"element_type\":{\"class_name\":\"vec\",",
             "\"size\":3}",
             "\"default_value\":{\"class_name\":\"literal_value\",\"domain\":\"none\",\"value\":\"\"}",
             "\"functions\":[{\"documentation\":\"\",\"is_mutable\":true,\"prototype\":{\"name\":\"g\","
             "\"parameters\":[],\"return_type\":",
         })
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // Text outside ASCII stays as its UTF-8 bytes.
    definitions->concepts.push_back(KTLConcept::make(TypeName(kApp, "C"), nullptr, "caf\xc3\xa9", UUId()));
    EXPECT_NE(JsonKTLDefinitionsEncoder::json_encode(definitions, -1).find("\"caf\xc3\xa9\""), std::string::npos);
}

TEST(JsonKTLDefinitionsEncoder, Refusals) {
    // A model with one structure of one field, in which the given type or literal is the only
    // thing that can be refused. Null pointers and foreign subclasses pass through it unchecked
    // and first meet the encoder.
    const auto withField = [](std::shared_ptr<KTLType> type, std::shared_ptr<KTLLiteral> literal) {
        auto definitions = KTLDefinitions::make();
        definitions->structures.push_back(KTLStructure::make(
            TypeName(kApp, "S"), {KTLStructureField::make("f", std::move(type), std::move(literal), "")}, "", UUId()));
        return definitions;
    };
    const auto i32 = KTLTypeReference::typeInt32();
    // Holds only what varies; the component and the error domain are the same for all rows.
    struct Case {
        std::shared_ptr<KTLDefinitions> definitions;
        int64_t code;
        std::string message;
    };
    // The casts make enumeration values that have no name in the document, 8 and -1, and the
    // message repeats the number. A null literal and a literal of an unknown class end in the same
    // message, also inside a list, whereas an unknown type is reported under its own name.
    const std::vector<Case> cases = {
        {withField(i32, nullptr), 0, "Unhandled type LiteralBase [encodeLiteral]."},
        {withField(i32, listLit({nullptr})), 0, "Unhandled type LiteralBase [encodeLiteral]."},
        {withField(i32, lit(static_cast<L>(8), "x")), 1, "Unknown value for type 8 [encodeLiteralDomain]."},
        {withField(ktlRef(kApp, "X", static_cast<KTLTypeReferenceDomain>(-1)), noLiteral()), 1,
         "Unknown value for type -1 [encodeTypeReferenceDomain]."},
        {withField(i32, std::make_shared<StrangeKTLLiteral>()), 0, "Unhandled type LiteralBase [encodeLiteral]."},
        {withField(KTLTypeVector::make(std::make_shared<StrangeKTLType>()), noLiteral()), 0,
         "Unhandled type strange [encodeType]."},
    };
    for (const auto& c : cases) {
        // Every model goes through both forms, so text and BSON must refuse it with the same code
        // and message.
        for (const bool bson : {false, true}) {
            const Error e = caught([&] {
                if (bson)
                    JsonKTLDefinitionsEncoder::bson_encode(c.definitions);
                else
                    JsonKTLDefinitionsEncoder::json_encode(c.definitions, -1);
            });
            expectError(e, "Korvid.JsonKTLDefinitionsEncoder", "KTLErrors", c.code, c.message);
        }
    }
    // The library's own refusals pass through, as its exceptions.
    const auto libraryText = [](const auto& encode) -> std::string {
        // Returns the text of what was thrown. An Error gets a prefix, so a library exception that
        // had been wrapped in one could not pass for the bare exception expected below; a call
        // that throws nothing yields "nothing".
        try {
            encode();
        } catch (const Error& e) {
            return "an Error: " + e.message();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "nothing";
    };
    auto badText = KTLDefinitions::make();
    // The byte 0xFF occurs nowhere in valid UTF-8, so the text is refused at index 0.
    badText->concepts.push_back(KTLConcept::make(TypeName(kApp, "C"), nullptr, "\xff", UUId()));
    EXPECT_EQ(libraryText([&] { JsonKTLDefinitionsEncoder::json_encode(badText, -1); }),
              "[json.exception.type_error.316] invalid UTF-8 byte at index 0: 0xFF");
    // BSON integers are signed 64-bit numbers, so the largest size is 9223372036854775807; 1 << 63
    // is one more. Only the start of the message is compared, which holds the library's error
    // number.
    EXPECT_EQ(libraryText([&] {
                  JsonKTLDefinitionsEncoder::bson_encode(
                      withField(KTLTypeVec::make(i32, uint64_t(1) << 63), noLiteral()));
              }).rfind("[json.exception.out_of_range.407]", 0),
              0u);
}

TEST(JsonKTLDefinitionsDecoder, RefusalsNameThePlace) {
    // The decoded result is dropped, as each row must end in an exception before there is one.
    expectRefusals(
        refusals(), [](const std::string& input) { JsonKTLDefinitionsDecoder::json_decode(input); }, kDecoder,
        kDecoderErrors);
}

TEST(JsonKTLDefinitionsDecoder, LibraryRefusals) {
    const std::string empty = obj(emptyLists());
    // Text that is not UTF-8 is refused by the parser, before the walk checks it.
    const std::string notUtf8 = document("concepts", {obj(with(named("Fish"), "documentation", q("a\xff")))});
    // Four texts the parser itself turns down: something after the end, a comment, no text at all
    // and a stray byte. The decoder must wrap the library's exception in its own Error with code
    // 11.
    for (const std::string& text : {empty + " x", std::string("/* c */") + empty, std::string(), notUtf8}) {
        const Error e = caught([&] { JsonKTLDefinitionsDecoder::json_decode(text); });
        EXPECT_EQ(e.code(), 11);
        EXPECT_EQ(e.message().rfind("malformed document: [json.exception.parse_error.101]", 0), 0u) << e.message();
        // The start and the end of the message are checked and the library's wording between them
        // is left open. The place is the operation, not a path, because the document was never
        // walked.
        EXPECT_TRUE(StringHelper::endsWith(e.message(), " [json_decode].")) << e.message();
    }
    Blob bytes = JsonKTLDefinitionsEncoder::bson_encode(KTLDefinitions::make());
    // One copy lacks its last byte and the other has a byte too many. The length at the front is
    // unchanged in both, so neither agrees with it.
    for (const Blob& blob : {Blob(bytes.begin(), bytes.end() - 1), concat({bytes, Blob{0}})}) {
        const Error e = caught([&] { JsonKTLDefinitionsDecoder::bson_decode(blob); });
        EXPECT_EQ(e.code(), 11);
        EXPECT_EQ(e.message().rfind("malformed document: [json.exception.parse_error.110]", 0), 0u) << e.message();
        EXPECT_TRUE(StringHelper::endsWith(e.message(), " [bson_decode].")) << e.message();
    }
}

TEST(JsonKTLDefinitionsDecoder, BsonStringsAreCheckedToo) {
    // BSON strings reach the checks unvalidated: documentation that is not UTF-8.
    auto definitions = KTLDefinitions::make();
    // The documentation is plain ASCII, so the same three bytes stand in the BSON and can be found
    // by a search.
    definitions->concepts.push_back(KTLConcept::make(TypeName(kApp, "C"), nullptr, "abc", UUId()));
    Blob bytes = JsonKTLDefinitionsEncoder::bson_encode(definitions);
    const Blob doc = {'a', 'b', 'c'};
    const auto at = std::search(bytes.begin(), bytes.end(), doc.begin(), doc.end());
    // Must come before the write below: if nothing was found, the iterator would point past the
    // end. The write replaces one byte by one byte, so all lengths stay right and the document is
    // still well formed BSON.
    ASSERT_NE(at, bytes.end());
    *at = 0xff;
    const Error e = caught([&] { JsonKTLDefinitionsDecoder::bson_decode(bytes); });
    expectError(e, kDecoder, kDecoderErrors, 11,
                "malformed document: documentation must be valid UTF-8 and must not contain \"\"\" "
                "[concepts[0].documentation].");
}

TEST(JsonKTLDefinitionsDecoder, WhatItAccepts) {
    // Unknown members are ignored, a repeated member reads as its last one,
    // empty names pass unchecked, repeated declarations are kept.
    const std::string concept_ = obj(with(with(named(""), "extra", "[1,2]"), "namespace_name", q("")));
    // substr(1) drops the opening brace of a complete document, which lets another member be put
    // in front of it. Two equal concepts with empty names then show that neither the name nor the
    // repetition is refused.
    const std::string text =
        "{\"unknown\":null," + obj(with(emptyLists(), "concepts", arr({concept_, concept_}))).substr(1);
    const auto definitions = JsonKTLDefinitionsDecoder::json_decode(text);
    // The count is asserted and not just expected, because the next line reads the first element.
    ASSERT_EQ(definitions->concepts.size(), 2u);
    EXPECT_EQ(definitions->concepts[0]->typeName().name(), "");
    // Here `concepts` stands twice. The first list holds a number and would be refused as
    // concepts[0] if it were read; the empty list that follows replaces it.
    const auto twice = JsonKTLDefinitionsDecoder::json_decode("{\"concepts\":[1]," + obj(emptyLists()).substr(1));
    EXPECT_TRUE(twice->concepts.empty());

    // A primitive reference is the shared keyword reference; an integer literal
    // whose text is any number of int64 or uint64 is kept as written.
    const auto primitiveField =
        JsonKTLDefinitionsDecoder::json_decode(fieldWithDefault(obj(literal("integer", "18446744073709551615"))));
    const auto& f = primitiveField->structures[0]->fields()[0];
    // This compares the pointers: the decoder must return the one shared int32 reference, not an
    // equal copy.
    EXPECT_EQ(f->type(), KTLTypeReference::typeInt32());
    // The highest uint64 is accepted as the default of an int32 field. The range is checked for
    // the literal alone and not against the type of the field.
    EXPECT_EQ(std::dynamic_pointer_cast<KTLLiteralValue>(f->defaultValue())->value(), "18446744073709551615");
    // The accepted side of the literal checks, set against the refusals above. Forms such as +3,
    // .5, 1. and inf are no JSON numbers, but they pass because the value travels as a string. A
    // string literal may hold any text, even one that an integer literal is refused for.
    for (const auto& [domain, value] :
         std::vector<std::pair<std::string, std::string>>{{"integer", "-9223372036854775808"},
                                                          {"integer", "+3"},
                                                          {"float", "-1.5e3"},
                                                          {"float", "inf"},
                                                          {"double", "-nan"},
                                                          {"double", ".5"},
                                                          {"double", "1."},
                                                          {"boolean", "false"},
                                                          {"uuid", kU},
                                                          {"enumeration_case", "Red"},
                                                          {"string", "0; }; x"},
                                                          {"none", ""}})
        EXPECT_NO_THROW(JsonKTLDefinitionsDecoder::json_decode(fieldWithDefault(obj(literal(domain, value)))))
            << domain << " " << value;

    // Types nest up to the bound; literal lists count alike.
    EXPECT_NO_THROW(JsonKTLDefinitionsDecoder::json_decode(fieldOfType(nested(255, kInt32))));
    // The literal at the centre is level 1 and the 256 lists around it make 257, one too many.
    std::string list = kNone;
    for (int i = 0; i < 256; ++i)
        list = obj({{"class_name", q("literal_list")}, {"members", arr({list})}});
    const Error e = caught([&] { JsonKTLDefinitionsDecoder::json_decode(fieldWithDefault(list)); });
    EXPECT_EQ(e.code(), 11);
    // The place must list all 256 steps down to the refused literal, so the path is kept in full
    // however deep the document goes.
    EXPECT_TRUE(StringHelper::endsWith(e.message(), repeated(".members[0]", 256) + "].")) << e.message();
}

// The text and the BSON are written straight from the model: they must be
// the library's own of the same document, in every layout.
TEST(JsonKTLDefinitionsEncoder, TextIsTheLibrarysDump) {
    auto definitions = richKTLModel();
    // One text with each kind of character that matters to escaping: a tab with its short escape,
    // a quote, a backslash, a control character without one, and UTF-8 sequences of two and four
    // bytes that must stay as they are.
    definitions->concepts.push_back(KTLConcept::make(TypeName(kApp, "Esc"), nullptr,
                                                     "tab\t quote\" back\\ \x01 caf\xc3\xa9 \xf0\x9f\x90\x9f", UUId()));
    // Dimensions past the int32 range are int64 in BSON.
    definitions->structures.push_back(
        ktlStructure("Wide", {ktlField("v", KTLTypeVec::make(KTLTypeReference::typeInt8(), uint64_t(1) << 40)),
                              ktlField("m", KTLTypeMat::make(KTLTypeReference::typeInt8(), 2147483647, 2147483648))}));
    // Covers the compact form, line breaks without indentation and two widths. The mat above sits
    // on the edge of int32, with 2147483647 columns still fitting and 2147483648 rows just too
    // large, so the BSON comparison sees both integer sizes.
    for (const int indent : {-1, 0, 1, 4}) {
        const std::string text = JsonKTLDefinitionsEncoder::json_encode(definitions, indent);
        // The text is parsed by nlohmann::json and dumped again with the same indent. Its objects
        // keep their members sorted by name, so equality proves the order along with the escapes
        // and the spacing; a hand-written encoder that emitted members in another order would fail
        // here.
        EXPECT_EQ(nlohmann::json::parse(text).dump(indent, ' ', false, nlohmann::json::error_handler_t::strict), text)
            << indent;
        // The BSON does not depend on the indent, so the same bytes must come out for each of the
        // four texts.
        EXPECT_EQ(nlohmann::json::to_bson(nlohmann::json::parse(text)),
                  JsonKTLDefinitionsEncoder::bson_encode(definitions));
    }
}

} // namespace KORVID_UNITY_ID
