/*
 * These tests pin down how KTL definitions are written to XML and read back. Small string builders
 * assemble XML documents, whole or deliberately broken, and a table pairs broken ones with the
 * error that the decoder must raise. The encoder tests build definitions in memory and compare the
 * text exactly or by fragments. Where content has to be compared, both sides go through the binary
 * stream encoding. Apart from the string constants, the tests share no state, so they can run in
 * any order.
 */
#include "Korvid_Codec.h"
#include "Korvid_KTLErrors.h"
#include "Korvid_StringHelper.h"
#include "Korvid_XmlKTLDefinitionsDecoder.h"
#include "Korvid_XmlKTLDefinitionsEncoder.h"

#include "Korvid_TestKTL.h"
#include "Korvid_TestRefusals.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;
using L = KTLLiteralDomain;

namespace {

// The component name that the decoder's errors must carry, whichever error domain they come from.
const std::string kDecoder = "Korvid.XmlKTLDefinitionsDecoder";
// The error domain of the decoder's own refusals. Errors raised under UUIdErrors or KTLErrors
// while decoding keep those domains.
const std::string kDecoderErrors = "XmlKTLDefinitionsDecoderErrors";
// A well-formed UUID for namespaces and pools, so that a refusal row fails on its intended defect
// and not on the identifier.
const std::string kU = "6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e";
// The all-zero UUID serves as the runtime id in built items and as the namespace of primitive
// references.
const std::string kNil = "00000000-0000-0000-0000-000000000000";

// Wraps children in an item element that has its four attributes in place. The name and children
// go in without escaping, which lets a row pass an invalid name such as a-b or a broken child.
// With empty children the result is an open and close pair, not a self-closing tag.
std::string declared(const std::string& item, const std::string& name, const std::string& children) {
    return "<" + item + " namespaceUuid=\"" + kU + "\" namespaceName=\"App\" name=\"" + name + "\" runtimeId=\"" +
           kNil + "\">" + children + "</" + item + ">";
}

// Builds a document that holds a single list. The other lists can be left out because the decoder
// treats an absent list as empty, as WhatItAccepts checks.
std::string in(const std::string& list, const std::string& items) {
    return "<definitions xmlns=\"urn:ktl\"><" + list + ">" + items + "</" + list + "></definitions>";
}

// Spells the reference out in full, in the form that StructureExample expects from the encoder,
// with the nil namespace and an empty namespace name.
std::string int32() {
    return "<reference domain=\"primitive\" namespaceUuid=\"" + kNil + "\" namespaceName=\"\" name=\"int32\"/>";
}

// The literal for "no default value". A field still needs a defaultValue element, so the absence
// of a value has to be written out like this.
std::string none() { return "<literalValue domain=\"none\"><value></value></literalValue>"; }

// Both arguments are inserted raw, so that rows can pair a domain with text outside it, such as
// boolean with True.
std::string literal(const std::string& domain, const std::string& value) {
    return "<literalValue domain=\"" + domain + "\"><value>" + value + "</value></literalValue>";
}

// The parts are the whole content of the field, so a caller can leave out the type or the default
// and reach the matching "expected" error.
std::string field(const std::string& parts) {
    return in("structures",
              declared("structure", "Item", "<fields><field name=\"count\">" + parts + "</field></fields>"));
}
// Varies the type only. The default is valid, so a refusal can come only from the type.
std::string fieldOfType(const std::string& type) {
    return field("<type>" + type + "</type><defaultValue>" + none() + "</defaultValue>");
}
// The counterpart of fieldOfType: the type is a valid int32 and only the default varies.
std::string fieldWithDefault(const std::string& value) {
    return field("<type>" + int32() + "</type><defaultValue>" + value + "</defaultValue>");
}
// The element type is always valid here, which leaves the attributes as the sole cause of a
// refusal. An empty argument gives a vec without a size.
std::string vecWith(const std::string& attributes) {
    return fieldOfType("<vec " + attributes + "><elementType>" + int32() + "</elementType></vec>");
}

// The list name decides between plain and attachment pools; the pool element inside is called
// functionPool in both cases.
std::string pool(const std::string& list, const std::string& functions) {
    return in(list,
              "<functionPool uuid=\"" + kU + "\" name=\"P\"><functions>" + functions + "</functions></functionPool>");
}
// The attributes are raw text so that isMutable can be absent, valid or malformed.
std::string function(const std::string& attributes, const std::string& children) {
    return "<function " + attributes + ">" + children + "</function>";
}
// The reference carries no namespace attributes, which a primitive does not need. It gives flag
// tests a complete prototype, so that only the flag can be at fault.
std::string prototypeReturningVoid() {
    return "<prototype name=\"f\"><returnType><reference domain=\"primitive\" name=\"void\"/></returnType></prototype>";
}

// Wraps from the inside out, so inner ends up deepest. With levels 2 the result is an optional of
// an optional of inner, three types deep; with levels 0 it is inner itself.
std::string nested(int levels, const std::string& inner) {
    std::string type = inner;
    // Each pass wraps the text built so far, so n passes put inner at level n + 1. This offset
    // matters for the tests at the bound of 256.
    for (int i = 0; i < levels; ++i)
        type = "<optional><elementType>" + type + "</elementType></optional>";
    return type;
}

// Each row gives a description, the input, the error domain, the code and the full message. Within
// the decoder's own domain, code 0 means something expected is missing or does not parse, 1 an
// unknown name, 2 a malformed document and 3 an invalid identifier. The brackets at the end of the
// message name the place, with $ for a document that cannot be parsed at all.
std::vector<Refusal> refusals() {
    // A short name for the domain that most rows share. Rows that spell out UUIdErrors or
    // KTLErrors expect an error from outside the decoder's own domain.
    const std::string d = kDecoderErrors;
    // An absent attribute or element is reported with an empty name, so double blanks and empty
    // brackets in the messages are intended. For example, a parent without a domain gives "unknown
    // TypeReferenceDomain", two blanks and then [domain]. The messages must match as they stand,
    // so do not tidy the spacing.
    return {
        {"an empty text", "", d, 2, "malformed document: No document element found [$]."},
        {"unbalanced tags", "<definitions><concepts></definitions>", d, 2,
         "malformed document: Start-end tags mismatch [$]."},
        {"an empty parent", in("concepts", declared("concept", "Fish", "<parent/>")), d, 1,
         "unknown TypeReferenceDomain  [domain]."},
        {"a parent domain with a capital",
         in("concepts", declared("concept", "Fish", "<parent><reference domain=\"Concept\"/></parent>")), d, 1,
         "unknown TypeReferenceDomain Concept [domain]."},
        {"a concept without runtime id", in("concepts", "<concept namespaceUuid=\"" + kU + "\" name=\"Fish\"/>"),
         "UUIdErrors", 1, "The literal  is a malformed UUId."},
        {"a namespace name that starts with a digit",
         in("concepts", "<concept namespaceUuid=\"" + kU + "\" namespaceName=\"9a\"/>"), d, 3,
         "invalid identifier '9a' [namespaceName]."},
        {"a name that is no identifier", in("concepts", declared("concept", "a-b", "")), d, 3,
         "invalid identifier 'a-b' [name]."},
        {"documentation with three quotes",
         in("concepts", declared("concept", "Fish", "<documentation>a\"\"\"b</documentation>")), d, 2,
         "malformed document: documentation must be valid UTF-8 and must not contain \"\"\" [documentation]."},
        {"documentation that is not UTF-8",
         in("enumerations", declared("enumeration", "Colour",
                                     "<cases><case name=\"red\"><documentation>a\xff</documentation></case></cases>")),
         d, 2, "malformed document: documentation must be valid UTF-8 and must not contain \"\"\" [documentation]."},
        {"a club member with an unknown domain",
         in("clubs", declared("club", "Pets", "<members><reference domain=\"thing\"/></members>")), d, 1,
         "unknown TypeReferenceDomain thing [domain]."},
        {"a case name that is no identifier",
         in("enumerations", declared("enumeration", "Colour", "<cases><case name=\"1st\"/></cases>")), d, 3,
         "invalid identifier '1st' [name]."},
        {"a field without type", field("<defaultValue>" + none() + "</defaultValue>"), d, 0, "expected type [field]."},
        {"a field without default", field("<type>" + int32() + "</type>"), d, 0, "expected defaultValue [field]."},
        {"a vec without element", fieldOfType("<vec size=\"3\"/>"), d, 0, "expected elementType [vec]."},
        {"a key without element", fieldOfType("<key><elementType>text</elementType></key>"), d, 0,
         "expected elementType [key]."},
        {"an optional without element", fieldOfType("<optional><elementType/></optional>"), d, 0,
         "expected elementType [optional]."},
        {"a mat without element", fieldOfType("<mat columns=\"1\" rows=\"1\"/>"), d, 0, "expected elementType [mat]."},
        {"a vector without element", fieldOfType("<vector/>"), d, 0, "expected elementType [vector]."},
        {"a set without element", fieldOfType("<set><elementType><!-- none --></elementType></set>"), d, 0,
         "expected elementType [set]."},
        {"an xarray without element", fieldOfType("<xarray><keyType>" + int32() + "</keyType></xarray>"), d, 0,
         "expected elementType [xarray]."},
        {"a map without element", fieldOfType("<map><keyType>" + int32() + "</keyType></map>"), d, 0,
         "expected elementType [map]."},
        {"a map without key", fieldOfType("<map><elementType>" + int32() + "</elementType></map>"), d, 0,
         "expected keyType [map]."},
        {"an unknown type element", fieldOfType("<tree/>"), d, 1, "unknown type tree [tree]."},
        {"a tuple member of an unknown name", fieldOfType("<tuple><types>" + int32() + "<int/></types></tuple>"), d, 1,
         "unknown type int [int]."},
        {"an unknown primitive", fieldOfType("<reference domain=\"primitive\" name=\"int33\"/>"), "KTLErrors", 3,
         "Unknown primitive type int33 [KTLTypeReference.byName]."},
        {"an unknown literal element", fieldWithDefault("<literal/>"), d, 1, "unknown Literal literal [literal]."},
        {"an unknown literal domain", fieldWithDefault(literal("big", "1")), d, 1,
         "unknown LiteralDomain big [domain]."},
        {"an attachment without key", in("attachments", declared("attachment", "profile", "")), d, 0,
         "expected keyType [attachment]."},
        {"an attachment without document",
         in("attachments", declared("attachment", "profile", "<keyType>" + int32() + "</keyType>")), d, 0,
         "expected documentType [attachment]."},
        {"a function without prototype", pool("functionPools", function("", "")), d, 0, "expected returnType []."},
        {"a prototype without return type", pool("functionPools", function("", "<prototype name=\"f\"/>")), d, 0,
         "expected returnType [prototype]."},
        {"a parameter without type",
         pool("functionPools",
              function("", "<prototype name=\"f\"><parameters><parameter name=\"a\"/></parameters></prototype>")),
         d, 1, "unknown type  []."},
        {"a pool without uuid", in("functionPools", "<functionPool name=\"P\"/>"), "UUIdErrors", 1,
         "The literal  is a malformed UUId."},
        // Counts, flags and literal texts outside their domain.
        {"a size without digits", vecWith("size=\"abc\""), d, 0, "expected unsigned integer [size]."},
        {"an absent size", vecWith(""), d, 0, "expected unsigned integer [size]."},
        {"a negative size", vecWith("size=\"-1\""), d, 0, "expected unsigned integer [size]."},
        {"a size with blanks", vecWith("size=\" 3\""), d, 0, "expected unsigned integer [size]."},
        {"a hexadecimal size", vecWith("size=\"0x10\""), d, 0, "expected unsigned integer [size]."},
        {"a size out of range", vecWith("size=\"9223372036854775808\""), d, 0, "expected unsigned integer [size]."},
        {"rows without digits",
         fieldOfType("<mat columns=\"2\" rows=\"x\"><elementType>" + int32() + "</elementType></mat>"), d, 0,
         "expected unsigned integer [rows]."},
        {"columns out of range",
         fieldOfType("<mat columns=\"99999999999999999999\" rows=\"2\"><elementType>" + int32() +
                     "</elementType></mat>"),
         d, 0, "expected unsigned integer [columns]."},
        {"a flag that is no boolean",
         pool("attachmentFunctionPools", function("isMutable=\"yes\"", prototypeReturningVoid())), d, 0,
         "expected boolean [isMutable]."},
        {"an integer literal that would inject declarations",
         fieldWithDefault(literal("integer", "0; }; namespace X {")), d, 0, "expected integer [value]."},
        {"a boolean literal that is no boolean", fieldWithDefault(literal("boolean", "True")), d, 0,
         "expected boolean [value]."},
        {"a double literal with a tail", fieldWithDefault(literal("double", "2.5;")), d, 0, "expected double [value]."},
        {"a uuid literal that is no uuid", fieldWithDefault(literal("uuid", "x")), d, 0, "expected uuid [value]."},
        {"a case literal that is no name", fieldWithDefault(literal("enumeration_case", ".Red")), d, 0,
         "expected enumeration_case [value]."},
        {"types nested deeper than the bound", fieldOfType(nested(256, int32())), d, 2,
         "malformed document: types and literals nest deeper than 256 levels [reference]."},
    };
}

// Turns definitions into bytes so that two separately built objects can be compared by content.
// Comparing the shared pointers would only tell whether they are the same object.
Blob streamOf(const std::shared_ptr<KTLDefinitions>& definitions) {
    return KTLDefinitions::encode(definitions, Codec::check("StreamBinary"));
}

} // namespace

// The seven lists must appear even when they are empty, and in this fixed order.
TEST(XmlKTLDefinitionsEncoder, EmptyDefinitions) {
    const auto empty = KTLDefinitions::make();
    // An indent of -1 gives compact text: no line breaks, and no blank before the slash of an
    // empty element.
    EXPECT_EQ(XmlKTLDefinitionsEncoder::to_string(empty, -1),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><definitions xmlns=\"urn:ktl\"><concepts/><clubs/>"
              "<enumerations/><structures/><attachments/><functionPools/><attachmentFunctionPools/></definitions>");
    // An indent of 0 is not the same as compact. Each element gets its own line, a blank precedes
    // the slash, and the text ends with a line break.
    EXPECT_EQ(XmlKTLDefinitionsEncoder::to_string(empty, 0),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<definitions xmlns=\"urn:ktl\">\n<concepts />\n<clubs />\n"
              "<enumerations />\n<structures />\n<attachments />\n<functionPools />\n<attachmentFunctionPools />\n"
              "</definitions>\n");
    // The indent of 3 puts line breaks and blanks between the elements, and the decoder must not
    // take them for content.
    EXPECT_EQ(streamOf(XmlKTLDefinitionsDecoder::from_string(XmlKTLDefinitionsEncoder::to_string(empty, 3))),
              streamOf(empty));
}

// Checks the full layout of one structure, including the order of attributes and child elements,
// so any change of format shows up here.
TEST(XmlKTLDefinitionsEncoder, StructureExample) {
    // A namespace with visibly different ids from the runtime id below, so that swapped attributes
    // would fail the comparison.
    const NameSpace demo(UUId::parse("11111111-2222-3333-4444-555555555555"), "Demo");
    auto definitions = KTLDefinitions::make();
    // The structure has documentation and its field has none. The field must still get an empty
    // documentation element, which the expected lines contain.
    definitions->structures.push_back(
        KTLStructure::make(TypeName(demo, "Item"), {ktlField("count", KTLTypeReference::typeInt32(), intLit("0"))},
                           "An item.", UUId::parse("66666666-7777-8888-9999-aaaaaaaaaaaa")));
    // Each pair holds the nesting depth and the text of one line. Keeping the depth apart from the
    // text leaves the indent width to the loop below.
    const std::vector<std::pair<int, std::string>> lines = {
        {0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
        {0, "<definitions xmlns=\"urn:ktl\">"},
        {1, "<concepts />"},
        {1, "<clubs />"},
        {1, "<enumerations />"},
        {1, "<structures>"},
        {2, "<structure namespaceUuid=\"11111111-2222-3333-4444-555555555555\" namespaceName=\"Demo\" name=\"Item\" "
            "runtimeId=\"66666666-7777-8888-9999-aaaaaaaaaaaa\">"},
        {3, "<documentation>An item.</documentation>"},
        {3, "<fields>"},
        {4, "<field name=\"count\">"},
        {5, "<documentation></documentation>"},
        {5, "<type>"},
        {6, "<reference domain=\"primitive\" namespaceUuid=\"00000000-0000-0000-0000-000000000000\" namespaceName=\"\" "
            "name=\"int32\" />"},
        {5, "</type>"},
        {5, "<defaultValue>"},
        {6, "<literalValue domain=\"integer\">"},
        {7, "<value>0</value>"},
        {6, "</literalValue>"},
        {5, "</defaultValue>"},
        {4, "</field>"},
        {3, "</fields>"},
        {2, "</structure>"},
        {1, "</structures>"},
        {1, "<attachments />"},
        {1, "<functionPools />"},
        {1, "<attachmentFunctionPools />"},
        {0, "</definitions>"},
    };
    std::string expected;
    // Two blanks per level match the indent of 2 passed to the encoder. The field element at depth
    // 4 therefore starts after 8 blanks.
    for (const auto& [depth, text] : lines)
        expected += std::string(2 * depth, ' ') + text + "\n";
    // The comparison covers the whole text, including the final line break that the loop adds
    // after the closing tag.
    EXPECT_EQ(XmlKTLDefinitionsEncoder::to_string(definitions, 2), expected);
    // Decodes the handwritten text and not the encoder's output, so this check of the decoder does
    // not depend on the encoder being right.
    EXPECT_EQ(streamOf(XmlKTLDefinitionsDecoder::from_string(expected)), streamOf(definitions));
}

TEST(XmlKTLDefinitionsEncoder, ContainersAndFlags) {
    auto definitions = KTLDefinitions::make();
    // The concept has no parent. The fragment below expects the concept to close directly after
    // its documentation, so no parent element may be written.
    definitions->concepts.push_back(ktlConceptDeclaration("Fish", nullptr));
    definitions->clubs.push_back(KTLClub::make(TypeName(kApp, "None"), {}, "", UUId()));
    definitions->enumerations.push_back(ktlEnumeration("E", {}));
    definitions->structures.push_back(ktlStructure("S", {}));
    // The size is 2 to the power of 63, one above the largest int64. The size is written as a
    // signed number, so the fragment below expects -9223372036854775808. The field's documentation
    // holds the characters that XML text has to escape.
    definitions->structures.push_back(ktlStructure(
        "T", {ktlField("v", KTLTypeVec::make(KTLTypeReference::typeInt8(), uint64_t(1) << 63), noLiteral(), "a<&>b")}));
    // The flag is false on purpose: it must be written out even though the decoder reads an absent
    // flag as false.
    definitions->attachmentFunctionPools.push_back(KTLAttachmentFunctionPool::make(
        idOf(9), "P",
        {KTLAttachmentFunction::make(false, KTLFunctionPrototype::make("g", {}, KTLTypeReference::typeVoid()), "")},
        ""));
    // Compact text puts neighbouring elements side by side, which lets one fragment check what
    // follows what.
    const std::string text = XmlKTLDefinitionsEncoder::to_string(definitions, -1);
    for (const char* part : {"<documentation></documentation></concept>", "<members/></club>", "<cases/>", "<fields/>",
                             "<documentation>a&lt;&amp;&gt;b</documentation>", "<vec size=\"-9223372036854775808\">",
                             "<function isMutable=\"false\"><documentation>", "<parameters/>",
                             "<defaultValue><literalValue domain=\"none\"><value></value>"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // The documentation sits three levels down, below definitions, concepts and concept, so an
    // indent of 1 gives three blanks. Empty documentation stays an open and close pair on one
    // line, unlike an empty list, which becomes a single tag.
    const std::string pretty = XmlKTLDefinitionsEncoder::to_string(definitions, 1);
    EXPECT_NE(pretty.find("\n   <documentation></documentation>\n"), std::string::npos);
}

// Feeds the encoder definitions that no XML form exists for: null literals, enum values out of
// range and classes that it does not know.
TEST(XmlKTLDefinitionsEncoder, Refusals) {
    // Puts one type and one literal into an otherwise plain structure, so that the encoder can
    // only fail on one of these two.
    const auto withField = [](std::shared_ptr<KTLType> type, std::shared_ptr<KTLLiteral> literal) {
        auto definitions = KTLDefinitions::make();
        definitions->structures.push_back(KTLStructure::make(
            TypeName(kApp, "S"), {KTLStructureField::make("f", std::move(type), std::move(literal), "")}, "", UUId()));
        return definitions;
    };
    const auto i32 = KTLTypeReference::typeInt32();
    // Code 0 stands for an object that the encoder cannot handle, code 1 for an enum value without
    // a name. A null literal gives the same message as an unknown literal class, both as a default
    // and inside a list. The casts to -2 and 7 make values that have no name.
    const std::vector<std::tuple<std::shared_ptr<KTLDefinitions>, int64_t, std::string>> cases = {
        {withField(i32, nullptr), 0, "Unhandled type LiteralBase [encodeLiteral]."},
        {withField(i32, listLit({nullptr})), 0, "Unhandled type LiteralBase [encodeLiteral]."},
        {withField(i32, lit(static_cast<L>(-2), "x")), 1, "Unknown value for type -2 [literalDomainName]."},
        {withField(ktlRef(kApp, "X", static_cast<KTLTypeReferenceDomain>(7)), noLiteral()), 1,
         "Unknown value for type 7 [domainName]."},
        {withField(i32, std::make_shared<StrangeKTLLiteral>()), 0, "Unhandled type LiteralBase [encodeLiteral]."},
        {withField(KTLTypeVector::make(std::make_shared<StrangeKTLType>()), noLiteral()), 0,
         "Unhandled type strange [encodeType]."},
    };
    // Only the call to the encoder runs inside the lambda, so an error thrown while the cases are
    // built is not mistaken for the expected one.
    for (const auto& [definitions, code, message] : cases)
        expectError(caught([&] { XmlKTLDefinitionsEncoder::to_string(definitions, -1); }),
                    "Korvid.XmlKTLDefinitionsEncoder", "KTLErrors", code, message);
}

// The shared helper gets the table, the call to try on an input, and the component and domain
// names. A new refusal needs only a new row in the table.
TEST(XmlKTLDefinitionsDecoder, RefusalsNameThePlace) {
    expectRefusals(
        refusals(), [](const std::string& input) { XmlKTLDefinitionsDecoder::from_string(input); }, kDecoder,
        kDecoderErrors);
}

// The counterpart of the refusals: input that is unusual but must decode, with checks that it
// decodes to the right content. The last part returns to a refusal to mark where nesting stops.
TEST(XmlKTLDefinitionsDecoder, WhatItAccepts) {
    // No lists at all, under any root name.
    for (const std::string& text : {std::string("<definitions/>"), std::string("<other><x/></other>")})
        EXPECT_EQ(streamOf(XmlKTLDefinitionsDecoder::from_string(text)), streamOf(KTLDefinitions::make())) << text;
    // Only the first list of a name is read; other items and text are skipped.
    const auto two = XmlKTLDefinitionsDecoder::from_string(
        "<definitions>text<concepts>" + declared("concept", "A", "") + "<other/></concepts><concepts>" +
        declared("concept", "B", "") + "</concepts></definitions>");
    // This has to be an ASSERT, because the next line reads element 0 and must not run on an empty
    // list. A size of 1 also shows that the unknown item was skipped and the second list not
    // merged in.
    ASSERT_EQ(two->concepts.size(), 1u);
    // The size alone would fit either list; the name A shows that the first one was read.
    EXPECT_EQ(two->concepts[0]->typeName().name(), "A");
    // A content element follows text; a primitive ignores its namespace.
    const auto typed = XmlKTLDefinitionsDecoder::from_string(fieldOfType(
        " <!-- c --> <reference domain=\"primitive\" namespaceUuid=\"bad\" namespaceName=\"9\" name=\"int32\"/>"));
    // Both sides are shared pointers, so this asks for the same int32 object and not merely an
    // equal one. The bad UUID and the name 9 in the input would be refused if they were read.
    EXPECT_EQ(typed->structures[0]->fields()[0]->type(), KTLTypeReference::typeInt32());
    // The flag is false when absent and not read in plain pools.
    const auto flags = XmlKTLDefinitionsDecoder::from_string(
        "<definitions><functionPools><functionPool uuid=\"" + kU + "\"><functions>" +
        function("isMutable=\"maybe\"", prototypeReturningVoid()) +
        "</functions></functionPool></functionPools>"
        "<attachmentFunctionPools><functionPool uuid=\"" +
        kU + "\"><functions>" + function("", prototypeReturningVoid()) +
        function("isMutable=\"true\"", prototypeReturningVoid()) +
        "</functions></functionPool></attachmentFunctionPools></definitions>");
    // Stops the test if a function is missing, since the next two lines index both of them.
    ASSERT_EQ(flags->attachmentFunctionPools[0]->functions().size(), 2u);
    // This function has no isMutable attribute, which must decode to false without an error.
    EXPECT_FALSE(flags->attachmentFunctionPools[0]->functions()[0]->isMutable());
    EXPECT_TRUE(flags->attachmentFunctionPools[0]->functions()[1]->isMutable());
    // Counts up to the int64 range; types nest up to the bound.
    EXPECT_EQ(std::dynamic_pointer_cast<KTLTypeVec>(
                  XmlKTLDefinitionsDecoder::from_string(vecWith("size=\"9223372036854775807\""))
                      ->structures[0]
                      ->fields()[0]
                      ->type())
                  ->size(),
              uint64_t(9223372036854775807));
    // 255 optionals and the reference inside them make exactly 256 levels, which is still allowed.
    // The refusal table uses 256 optionals, which puts the reference at level 257.
    EXPECT_NO_THROW(XmlKTLDefinitionsDecoder::from_string(fieldOfType(nested(255, int32()))));
    // Literals have the same bound as types. The innermost literal sits inside 256 lists, so it is
    // at level 257.
    std::string list = none();
    for (int i = 0; i < 256; ++i)
        list = "<literalList><members>" + list + "</members></literalList>";
    // The error names literalValue because the 256 lists fit within the bound and only the element
    // inside the last one exceeds it.
    const Error deep = caught([&] { XmlKTLDefinitionsDecoder::from_string(fieldWithDefault(list)); });
    expectError(deep, kDecoder, kDecoderErrors, 2,
                "malformed document: types and literals nest deeper than 256 levels [literalValue].");
}

} // namespace KORVID_UNITY_ID
