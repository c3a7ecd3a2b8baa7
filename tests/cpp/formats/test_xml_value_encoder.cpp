/*
 * Builds values in memory, encodes them with XmlValueEncoder::to_string and compares the whole
 * returned text with a literal, so a change in attribute order, number format, prefix choice or
 * white space fails a test. Comparisons mostly go through raw(), which asks for the form without
 * line breaks, and the expected text is kDeclaration followed by the root element. The last two
 * tests check the error raised for strings that XML can't carry. Each test makes its own types and
 * values, so the tests don't depend on the order they run in.
 */
#include "Korvid_Definitions.h"
#include "Korvid_NameSpace.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_XmlValueEncoder.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "test_definitions_support.h"
#include "test_xml_value_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// An indent of -1 puts the root element right after the declaration and adds no line break
// anywhere, not even at the end. Expected strings can then be joined from pieces without layout.
std::string raw(const std::shared_ptr<Value>& value) { return XmlValueEncoder::to_string(value, -1); }

} // namespace

// Encodes one structure under three indents. The root takes the prefix and urn of its name space,
// while the fields are plain unprefixed elements in the order of the definition.
TEST(XmlValueEncoder, WorkedExampleWithIndent) {
    auto definitions = Definitions::make();
    auto point = createStructure(*definitions, kGeo, "Point",
                                 {{"x", TypeDouble::instance()}, {"tags", TypeVector::make(str())}});
    auto value = ValueStructure::make(point);
    value->set("x", ValueDouble::make(1.5));
    // A vector of strings gives one item element per entry, which adds a second nesting level and
    // so shows the indent being applied twice (two spaces, then four).
    value->set("tags", vectorOf(str(), {text("a"), text("b")}));
    EXPECT_EQ(XmlValueEncoder::to_string(value, 2),
              kDeclaration + "\n<geo:Point xmlns:geo=\"urn:uuid:9e000000-0000-0000-0000-000000000001\">\n"
                             "  <x>1.5</x>\n  <tags>\n    <item>a</item>\n    <item>b</item>\n  </tags>\n"
                             "</geo:Point>\n");
    // Indent 0 isn't the same as -1: each element still starts on its own line and the text ends
    // with a newline, but there are no leading spaces.
    EXPECT_EQ(XmlValueEncoder::to_string(value, 0),
              kDeclaration + "\n<geo:Point xmlns:geo=\"urn:uuid:9e000000-0000-0000-0000-000000000001\">\n"
                             "<x>1.5</x>\n<tags>\n<item>a</item>\n<item>b</item>\n</tags>\n</geo:Point>\n");
    EXPECT_EQ(raw(value), kDeclaration + "<geo:Point xmlns:geo=\"urn:uuid:9e000000-0000-0000-0000-000000000001\">"
                                         "<x>1.5</x><tags><item>a</item><item>b</item></tags></geo:Point>");
}

TEST(XmlValueEncoder, ScalarTexts) {
    const struct {
        std::shared_ptr<Value> value;
        // The expected text after the declaration; it is also streamed into the assertion so that
        // a failure names its case.
        std::string element;
    } cases[] = {
        {ValueBool::make(true), "<bool>true</bool>"},
        {ValueUInt8::make(200), "<uint8>200</uint8>"},
        {ValueInt8::make(-5), "<int8>-5</int8>"},
        {ValueFloat::make(3.0f), "<float>3.0</float>"},
        {ValueFloat::make(1e10f), "<float>1e+10</float>"},
        {ValueFloat::make(-0.0f), "<float>-0.0</float>"},
        {ValueFloat::make(std::numeric_limits<float>::quiet_NaN()), "<float>NaN</float>"},
        {ValueFloat::make(std::numeric_limits<float>::infinity()), "<float>INF</float>"},
        {ValueFloat::make(-std::numeric_limits<float>::infinity()), "<float>-INF</float>"},
        {ValueDouble::make(0.1), "<double>0.10000000000000001</double>"},
        {ValueDouble::make(-std::numeric_limits<double>::infinity()), "<double>-INF</double>"},
        {text(""), "<string></string>"},
        {text("a\tb\nc\rd"), "<string>a\tb\nc&#13;d</string>"},
        {text("<&>"), "<string>&lt;&amp;&gt;</string>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(raw(c.value), kDeclaration + c.element) << c.element;
}

// A value with nothing in it becomes a self-closing element with xsi:nil, and the xsi declaration
// follows the attribute that uses it.
TEST(XmlValueEncoder, NilsDeclareXsiLast) {
    const std::string nil = " xsi:nil=\"true\" " + kXsi + "/>";
    EXPECT_EQ(raw(ValueVoid::make()), kDeclaration + "<void" + nil);
    auto optional = TypeOptional::make(TypeInt32::instance());
    EXPECT_EQ(raw(ValueOptional::make(optional)), kDeclaration + "<optional" + nil);
    EXPECT_EQ(raw(ValueAny::make(nullptr)), kDeclaration + "<any" + nil);
    auto nested = TypeOptional::make(optional);
    // An optional holding an empty optional gives the same text as an empty outer optional, so the
    // nesting can't be told from the text. A filled optional adds no wrapper around its content,
    // as the next check shows.
    EXPECT_EQ(raw(ValueOptional::make(nested, ValueOptional::make(optional))), kDeclaration + "<optional" + nil);
    EXPECT_EQ(raw(ValueOptional::make(optional, i32(5))), kDeclaration + "<optional>5</optional>");
}

// Numbers and bools are joined by spaces in one text, whereas strings, which may contain spaces
// themselves, get an item element each. The difference shows even when empty: the text form gives
// an open and close pair, the item form a self-closing tag.
TEST(XmlValueEncoder, Sequences) {
    EXPECT_EQ(raw(vectorOf(TypeInt32::instance(), {})), kDeclaration + "<vector></vector>");
    EXPECT_EQ(raw(vectorOf(str(), {})), kDeclaration + "<vector/>");
    // With an indent, the self-closing tag has a space before the slash; in the raw form it has
    // none.
    EXPECT_EQ(XmlValueEncoder::to_string(vectorOf(str(), {}), 2), kDeclaration + "\n<vector />\n");
    EXPECT_EQ(raw(vectorOf(TypeBool::instance(), {ValueBool::make(true), ValueBool::make(false)})),
              kDeclaration + "<vector>true false</vector>");
    // A mat made without values isn't all zeros: the ones stand first and fifth of six, which is
    // the diagonal when the numbers are read in runs of three.
    auto mat = ValueMat::make(TypeMat::make(TypeFloat::instance(), 2, 3));
    EXPECT_EQ(raw(mat), kDeclaration + "<mat>1.0 0.0 0.0 0.0 1.0 0.0</mat>");
    // Entries are added as b, then a, and are expected as a, then b: sets, and the map below, are
    // written in key order and not in order of insertion.
    auto set = ValueSet::make(TypeSet::make(str()));
    set->add(text("b"));
    set->add(text("a"));
    EXPECT_EQ(raw(set), kDeclaration + "<set><item>a</item><item>b</item></set>");
    // A tuple uses item elements for its int32 too, since its entries can differ in type.
    auto tuple = ValueTuple::make(TypeTuple::make({TypeInt32::instance(), str()}), {i32(4), text("x")});
    EXPECT_EQ(raw(tuple), kDeclaration + "<tuple><item>4</item><item>x</item></tuple>");
    auto map = ValueMap::make(TypeMap::make(str(), TypeInt32::instance()));
    map->set(text("b"), i32(2));
    map->set(text("a"), i32(1));
    EXPECT_EQ(raw(map), kDeclaration + "<map><entry><key>a</key><value>1</value></entry>"
                                       "<entry><key>b</key><value>2</value></entry></map>");
}

// Positions are written in sequence order and end with the nil id, which is there even when the
// xarray is empty. Elements are written as entries keyed by position.
TEST(XmlValueEncoder, XArrays) {
    const std::string nil = "00000000-0000-0000-0000-000000000000";
    auto type = TypeXArray::make(TypeInt32::instance());
    EXPECT_EQ(raw(ValueXArray::make(type)),
              kDeclaration + "<xarray><positions>" + nil + "</positions><deleted></deleted><elements/></xarray>");
    auto xarray = ValueXArray::make(type);
    // The ids are chosen so that the two orders differ. Both inserts pass a default UUId first and
    // land just before the closing nil, giving positions p, q, nil; the elements are sorted by id,
    // so q (1) with 8 comes before p (2) with 7.
    const UUId p = idOf(2), q = idOf(1);
    xarray->insert(UUId(), i32(7), p);
    xarray->insert(UUId(), i32(8), q);
    EXPECT_EQ(raw(xarray), kDeclaration + "<xarray><positions>" + p.encoded() + " " + q.encoded() + " " + nil +
                               "</positions><deleted></deleted><elements><entry><key>" + q.encoded() +
                               "</key><value>8</value></entry><entry><key>" + p.encoded() +
                               "</key><value>7</value></entry></elements></xarray>");
}

// A held type that has a plain name goes into an xsi:type attribute, with the value directly
// inside. A composed type such as a vector has no such name, so it is spelled out in a type child
// and the value moves to a value child; xsi is then declared only if something inside uses it.
TEST(XmlValueEncoder, HeldValues) {
    EXPECT_EQ(raw(ValueAny::make(i32(7))), kDeclaration + "<any xsi:type=\"int32\" " + kXsi + ">7</any>");
    EXPECT_EQ(raw(ValueAny::make(vectorOf(TypeInt32::instance(), {i32(1), i32(2)}))),
              kDeclaration + "<any><type><vector><elementType><reference>int32</reference></elementType></vector>"
                             "</type><value>1 2</value></any>");
    auto variant = TypeVariant::make({TypeInt32::instance(), str()});
    EXPECT_EQ(raw(ValueVariant::make(variant, text("x"))),
              kDeclaration + "<variant xsi:type=\"string\" " + kXsi + ">x</variant>");
    // The form keeps the order the variant was made with.
    auto inner = TypeVariant::make({str(), TypeInt32::instance()});
    // Here xsi:type appears only on the inner value, where it names the variant's chosen type, yet
    // the declaration is on the root.
    EXPECT_EQ(raw(ValueAny::make(ValueVariant::make(inner, i32(1)))),
              kDeclaration + "<any " + kXsi + "><type><variant><types><reference>string</reference>"
                             "<reference>int32</reference></types></variant></type>"
                             "<value xsi:type=\"int32\">1</value></any>");
}

// In the short form the outer and the inner any would both put xsi:type on one element, and XML
// allows an attribute name only once per element.
TEST(XmlValueEncoder, HeldAnyNeverDoublesXsiType) {
    // An any in an any: the inner any goes to a "value" child.
    EXPECT_EQ(raw(ValueAny::make(ValueAny::make(i32(7)))),
              kDeclaration + "<any " + kXsi + "><type><reference>any</reference></type>"
                             "<value xsi:type=\"int32\">7</value></any>");
    // The value child is also used when the inner any is empty and would write xsi:nil instead of
    // a second xsi:type.
    auto variant = TypeVariant::make({TypeAny::instance(), str()});
    EXPECT_EQ(raw(ValueVariant::make(variant, ValueAny::make(nullptr))),
              kDeclaration + "<variant " + kXsi + "><type><reference>any</reference></type>"
                             "<value xsi:nil=\"true\"/></variant>");
}

TEST(XmlValueEncoder, Prefixes) {
    // The encoder needs no registry, which would refuse one name for two name spaces.
    const NameSpace first(idOf(9), "geo"), second(idOf(3), "geo"), blank1(idOf(5), ""), blank2(idOf(4), "");
    const NameSpace xsiNamed(idOf(7), "xsi");
    // Enumerations serve here as named types tied to a name space; held in an any, each has to
    // write its qualified name in xsi:type.
    auto a = enumerationOf("A", {"red"}, first);
    auto b = enumerationOf("B", {"red"}, second);
    auto c = enumerationOf("C", {"red"}, blank1);
    auto d = enumerationOf("D", {"red"}, blank2);
    auto e = enumerationOf("E", {"red"}, xsiNamed);
    auto g = enumerationOf("G", {"red"}, NameSpace::global());
    auto tuple = TypeTuple::make({TypeAny::instance(), TypeAny::instance(), TypeAny::instance(), TypeAny::instance(),
                                  TypeAny::instance(), TypeAny::instance()});
    auto value = ValueTuple::make(tuple, {ValueAny::make(ValueEnumeration::make(a, "red")),
                                          ValueAny::make(ValueEnumeration::make(b, "red")),
                                          ValueAny::make(ValueEnumeration::make(c, "red")),
                                          ValueAny::make(ValueEnumeration::make(d, "red")),
                                          ValueAny::make(ValueEnumeration::make(e, "red")),
                                          ValueAny::make(ValueEnumeration::make(g, "red"))});
    // Prefixes by first use; declarations by uuid text; "xsi" never given to a name space.
    const std::string urn = "=\"urn:uuid:00000000-0000-0000-0000-00000000000";
    // First use gives geo (9), geo2 (3), ns (5), ns2 (4) and xsi2 (7): a taken or reserved name
    // gets a number, and a blank name falls back to ns. The declarations then run 3, 4, 5, 7, 9,
    // with xsi last. The type in the global name space has neither prefix nor declaration.
    EXPECT_EQ(raw(value), kDeclaration + "<tuple xmlns:geo2" + urn + "3\" xmlns:ns2" + urn + "4\" xmlns:ns" + urn +
                              "5\" xmlns:xsi2" + urn + "7\" xmlns:geo" + urn + "9\" " + kXsi +
                              "><item xsi:type=\"geo:A\">red</item><item xsi:type=\"geo2:B\">red"
                                         "</item><item xsi:type=\"ns:C\">red</item><item xsi:type=\"ns2:D\">red"
                                         "</item><item xsi:type=\"xsi2:E\">red</item><item xsi:type=\"G\">red</item>"
                                         "</tuple>");
}

TEST(XmlValueEncoder, Refusals) {
    auto map = ValueMap::make(TypeMap::make(str(), TypeInt32::instance()));
    // The bad character sits in a map key, with a plain int32 as the value, so the refusal must
    // come from writing the key.
    map->set(text(std::string("a\x01", 2)), i32(1));
    expectError(caught([&] { raw(map); }), "Korvid.XmlValueEncoder", "TypeErrors", 132,
                "the string contains a control character forbidden by XML (only tab, newline and carriage return "
                "are allowed below U+0020).");
}

// Every character XML forbids is refused wherever a string is written (the
// root, a map key, a field, an element, a held value); the others below and
// around them pass.
TEST(XmlValueEncoder, CharactersXmlForbids) {
    const std::string control =
        "the string contains a control character forbidden by XML (only tab, newline and carriage return "
        "are allowed below U+0020).";
    const std::string notCharacter = "the string contains U+FFFE or U+FFFF, which XML forbids.";
    struct Case {
        std::string text;
        std::string refusal; // empty: written
    };
    // The explicit length on the first case matters, as a string built from the bare literal would
    // stop at the zero byte and be empty. U+1FFFE ends in the same two bytes, BF BE, as U+FFFE (EF
    // BF BE), so a check on less than the full three-byte sequence would refuse it wrongly.
    const std::vector<Case> cases = {
        {std::string("\0", 1), control},
        {"\x01", control},
        {"\x0b\x0c", control},
        {"a\x1f", control},
        {"\xef\xbf\xbe", notCharacter},            // U+FFFE
        {"ab\xef\xbf\xbf", notCharacter},          // U+FFFF
        {"\x01\xef\xbf\xbf", control},            // the first test made is the one named
        {"\t\n\r \x7f", ""},
        {"\xc2\x85\xef\xbf\xbd", ""},            // U+0085, U+FFFD
        {"\xef\xbb\xbf\xef\xbf\xbc", ""},       // U+FEFF, U+FFFC
        {"\xf0\x9f\xbf\xbe\xf4\x8f\xbf\xbf", ""}, // U+1FFFE, U+10FFFF: characters of XML
    };
    auto definitions = Definitions::make();
    auto note = createStructure(*definitions, kGeo, "Note", {{"text", str()}});
    for (const auto& c : cases) {
        // PrintToString escapes unreadable bytes, so a failure shows which case it belongs to.
        SCOPED_TRACE(testing::PrintToString(c.text));
        auto structure = ValueStructure::make(note);
        structure->set("text", text(c.text));
        auto map = ValueMap::make(TypeMap::make(str(), TypeInt32::instance()));
        map->set(text(c.text), i32(1));
        // The same text in five places: as root, map key, structure field, second vector element
        // after a good one, and inside an any.
        const std::vector<std::shared_ptr<Value>> places = {
            text(c.text), map, structure, vectorOf(str(), {text("fine"), text(c.text)}), ValueAny::make(text(c.text))};
        for (const auto& place : places) {
            SCOPED_TRACE(place->type()->representation());
            // Accepted strings are only required not to throw; their encoded text isn't compared
            // here. The unbraced if and else work because the gtest macros guard against a
            // dangling else.
            if (c.refusal.empty())
                EXPECT_NO_THROW(raw(place));
            else
                expectError(caught([&] { raw(place); }), "Korvid.XmlValueEncoder", "TypeErrors", 132, c.refusal);
        }
    }
}

} // namespace KORVID_UNITY_ID
