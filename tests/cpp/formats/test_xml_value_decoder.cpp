/*
 * Reads XML text into typed values and checks the results as well as the errors. The tests go
 * through decode(), which hands a text, a type and definitions to XmlValueDecoder::from_string;
 * the round trips first get their text from XmlValueEncoder, so reader and writer are held against
 * each other. Malformed text is refused before a value is read. After that the type leads the
 * descent, and most errors end with the path reached, $ being the root. Registry supplies named
 * types, whose definitions have to reach decode() along with the text.
 */
#include "Korvid_DecodeBudget.h"
#include "Korvid_Definitions.h"
#include "Korvid_NameSpace.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeCommitId.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_XmlValueDecoder.h"
#include "Korvid_XmlValueEncoder.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "test_definitions_support.h"
#include "test_xml_value_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

const std::string kDecoder = "Korvid.XmlValueDecoder";
const std::string kErrors = "XmlValueDecoderErrors";

// The default is an empty registry made anew for each call. It is enough as long as neither the
// type nor the text names a structure, an enumeration or a concept.
std::shared_ptr<Value> decode(const std::string& text, const std::shared_ptr<Type>& type,
                              const std::shared_ptr<Definitions>& definitions = Definitions::make()) {
    return XmlValueDecoder::from_string(text, type, definitions);
}

// A registry with a structure, an enumeration and two concepts in App.
struct Registry {
    // Initialisers run from top to bottom, so the order matters: `definitions` comes before all
    // that register in it, `animal` before `dog`, which takes it as its parent, and `colour`
    // before `point`, whose field c uses it.
    std::shared_ptr<Definitions> definitions = Definitions::make();
    std::shared_ptr<TypeEnumeration> colour = createEnumeration(*definitions, kApp, "Colour", {"Red", "Green"});
    std::shared_ptr<TypeConcept> animal = definitions->createConcept(kApp, "Animal", "");
    std::shared_ptr<TypeConcept> dog = definitions->createConcept(kApp, "Dog", animal, "");
    std::shared_ptr<TypeConcept> plant = definitions->createConcept(kApp, "Plant", "");
    std::shared_ptr<TypeStructure> point =
        createStructure(*definitions, kApp, "Point",
                        {{"x", TypeDouble::instance()}, {"tags", TypeVector::make(str())}, {"c", colour}});
};

} // namespace

TEST(XmlValueDecoder, RoundTripsEveryKind) {
    Registry r;
    auto tuple = TypeTuple::make({TypeInt32::instance(), str()});
    auto map = ValueMap::make(TypeMap::make(str(), TypeAny::instance()));
    map->set(text("a"), ValueAny::make(i32(1)));
    map->set(text("b"), ValueAny::make(vectorOf(TypeInt32::instance(), {i32(2)})));
    auto set = ValueSet::make(TypeSet::make(TypeDouble::instance()));
    set->add(ValueDouble::make(0.1));
    set->add(ValueDouble::make(-2.5));
    auto xarray = ValueXArray::make(TypeXArray::make(str()));
    xarray->insert(UUId(), text("p"), idOf(2));
    xarray->insert(UUId(), text("q"), idOf(1));
    // Disables the position of the first string, so the round trip covers an xarray with a
    // disabled position beside an enabled one.
    xarray->disablePosition(idOf(2));
    auto vec = ValueVec::make(TypeVec::make(TypeFloat::instance(), 3));
    vec->set(1, ValueFloat::make(2.5f));
    auto structure = ValueStructure::make(r.point);
    structure->set("x", ValueDouble::make(1.5));
    // An XML parser turns a carriage return and line feed into a bare line feed, so this text
    // comes back intact just when the writer escapes the carriage return. The leading blank has to
    // survive too.
    structure->set("tags", vectorOf(str(), {text("a"), text(" b\r\n")}));
    structure->set("c", ValueEnumeration::make(r.colour, "Green"));
    // The key's type names Animal while its concept is Dog, so the type given to the reader does
    // not tell the concept and the text has to.
    auto key = ValueKey::make(TypeKey::make(r.animal), r.dog, idOf(42));
    auto variant = TypeVariant::make({TypeAny::instance(), tuple, r.point});
    // Several of these sit on an edge: the largest uint64, 18446744073709551615, cannot be held
    // exactly by a double, 0.1 has no exact binary form, one optional and one vector are empty,
    // one any holds nothing and another is nested three deep.
    const std::vector<std::shared_ptr<Value>> values = {
        ValueBool::make(false),
        ValueUInt64::make(std::numeric_limits<uint64_t>::max()),
        ValueFloat::make(-std::numeric_limits<float>::infinity()),
        ValueDouble::make(0.1),
        ValueUUId::make(idOf(7)),
        text("tab\tcr\r"),
        ValueBlob::make(Blob{0, 1, 254}),
        vec,
        ValueMat::make(TypeMat::make(TypeInt32::instance(), 2, 3)),
        ValueTuple::make(tuple, {i32(4), text("x")}),
        ValueOptional::make(TypeOptional::make(str()), text("s")),
        ValueOptional::make(TypeOptional::make(str())),
        vectorOf(str(), {}),
        set,
        map,
        xarray,
        ValueAny::make(nullptr),
        ValueAny::make(ValueAny::make(ValueAny::make(i32(3)))),
        ValueAny::make(structure),
        ValueVariant::make(variant, ValueAny::make(key)),
        ValueVariant::make(variant, ValueTuple::make(tuple, {i32(1), text("y")})),
        ValueEnumeration::make(r.colour, "Red"),
        structure,
        key,
    };
    for (const auto& value : values)
        for (int indent : {-1, 2}) {
            // An indent of 2 may put whitespace between elements, which the reader must not take
            // for content.
            const std::string xml = XmlValueEncoder::to_string(value, indent);
            const auto back = decode(xml, value->type(), r.definitions);
            EXPECT_TRUE(back->equal(value)) << xml << "\n" << back->representation();
        }
}

TEST(XmlValueDecoder, SubnormalRealsRoundTrip) {
    // Below the smallest normal number the texts written are inexact, and
    // the conversion flags them as out of range; they read back as themselves.
    const std::vector<std::shared_ptr<Value>> values = {
        ValueDouble::make(std::numeric_limits<double>::denorm_min()),
        ValueDouble::make(5e-324),
        ValueDouble::make(1e-310),
        ValueDouble::make(-1e-310),
        ValueDouble::make(std::nextafter(std::numeric_limits<double>::min(), 0.0)),
        ValueFloat::make(std::numeric_limits<float>::denorm_min()),
        ValueFloat::make(-1e-40f),
        vectorOf(TypeDouble::instance(), {ValueDouble::make(5e-324), ValueDouble::make(1e-310)}),
    };
    for (const auto& value : values) {
        const std::string xml = XmlValueEncoder::to_string(value, -1);
        SCOPED_TRACE(xml);
        const auto back = decode(xml, value->type());
        EXPECT_TRUE(back->equal(value)) << back->representation();
    }
    // Underflow to zero and overflow are still refused.
    for (const char* text : {"<d>1e-400</d>", "<d>-2e-324</d>", "<d>1e309</d>"}) {
        // The smallest double above zero is about 4.94e-324. The text 5e-324 rounds to it, but
        // 2e-324 is less than half of it and rounds to zero, so it is refused like 1e-400. The
        // third, 1e309, is above the largest double, about 1.8e308.
        SCOPED_TRACE(text);
        // Cuts the number out of its tags. The first text has 13 characters, 3 for the opening tag
        // and 4 for the closing one, which leaves the 6 of 1e-400 that the message quotes.
        expectError(caught([&] { decode(text, TypeDouble::instance()); }), kDecoder, "NumericParserErrors", 2,
                    std::string(text).substr(3, std::string(text).size() - 7) + " is not in a real [$].");
    }
}

TEST(XmlValueDecoder, EachKindIsWrittenAndReadByItsName) {
    // A held value of a keyword scalar names it in xsi:type; the other kinds
    // are elements of the type form, any and any_concept references in it.
    const struct {
        std::shared_ptr<Type> held;
        std::string form;
    } cases[] = {
        {TypeBool::instance(), "xsi:type=\"bool\""},
        {TypeUInt8::instance(), "xsi:type=\"uint8\""},
        {TypeUInt16::instance(), "xsi:type=\"uint16\""},
        {TypeUInt32::instance(), "xsi:type=\"uint32\""},
        {TypeUInt64::instance(), "xsi:type=\"uint64\""},
        {TypeInt8::instance(), "xsi:type=\"int8\""},
        {TypeInt16::instance(), "xsi:type=\"int16\""},
        {TypeInt32::instance(), "xsi:type=\"int32\""},
        {TypeInt64::instance(), "xsi:type=\"int64\""},
        {TypeFloat::instance(), "xsi:type=\"float\""},
        {TypeDouble::instance(), "xsi:type=\"double\""},
        {TypeBlobId::instance(), "xsi:type=\"blob_id\""},
        {TypeCommitId::instance(), "xsi:type=\"commit_id\""},
        {TypeUUId::instance(), "xsi:type=\"uuid\""},
        {TypeString::instance(), "xsi:type=\"string\""},
        {TypeBlob::instance(), "xsi:type=\"blob\""},
        {TypeVector::make(TypeAny::instance()), "<vector><elementType><reference>any</reference>"},
        {TypeAnyConcept::keyType(), "<key><elementType><reference>any_concept</reference>"},
        {TypeVec::make(TypeInt32::instance(), 2), "<vec size=\"2\">"},
        {TypeMat::make(TypeFloat::instance(), 1, 2), "<mat columns=\"1\" rows=\"2\">"},
        {TypeTuple::make({TypeInt32::instance(), str()}), "<tuple><types>"},
        {TypeVariant::make({TypeInt32::instance(), str()}), "<variant><types>"},
        {TypeOptional::make(str()), "<optional><elementType>"},
        {TypeSet::make(TypeInt32::instance()), "<set><elementType>"},
        {TypeMap::make(str(), TypeInt32::instance()), "<map><keyType>"},
        {TypeXArray::make(str()), "<xarray><elementType>"},
    };
    for (const auto& c : cases) {
        // Value::create needs nothing but the type. Wrapping its result in an any forces the
        // writer to name the type in the text, as the reader is told no more than any.
        const auto value = ValueAny::make(Value::create(c.held));
        const std::string xml = XmlValueEncoder::to_string(value, -1);
        // Finding the start of the form is enough to tell the kind. TypeMat takes columns before
        // rows, so its arguments 1 and 2 come out as columns 1 and rows 2.
        EXPECT_NE(xml.find(c.form), std::string::npos) << xml;
        EXPECT_TRUE(decode(xml, TypeAny::instance())->equal(value)) << xml;
    }
    // void: a held void is written nil, yet by its name it reads back.
    EXPECT_TRUE(decode("<a xsi:type=\"void\"/>", TypeAny::instance())->equal(ValueAny::make(ValueVoid::make())));
}

TEST(XmlValueDecoder, Scalars) {
    EXPECT_TRUE(decode("<i> 12 </i>", TypeInt32::instance())->equal(i32(12)));
    // Reading stops at the first character that is no digit, so 12abc gives 12. A text with no
    // digit at its start, as in the next case, is an error.
    EXPECT_TRUE(decode("<i>12abc</i>", TypeInt32::instance())->equal(i32(12)));
    expectError(caught([] { decode("<i>abc</i>", TypeInt32::instance()); }), kDecoder, "NumericParserErrors", 1,
                "abc is not in a integer [$].");
    expectError(caught([] { decode("<i>300</i>", TypeUInt8::instance()); }), kDecoder, "NumericParserErrors", 10,
                "300 is not in the range of uint8_t [$].");
    EXPECT_EQ(caught([] { decode("<i>-1</i>", TypeUInt16::instance()); }).code(), 0);
    // Integers tolerate a leading blank, as shown above, but for a bool the blank alone is enough
    // to be refused.
    expectError(caught([] { decode("<b> true</b>", TypeBool::instance()); }), kDecoder, kErrors, 0,
                "expected bool [$].");
    // A nan is unequal to itself, so the test asks isnan instead of comparing values.
    EXPECT_TRUE(std::isnan(ValueFloat::cast(decode("<f>nan</f>", TypeFloat::instance()))->value()));
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38, and gives code 10.
    // The 1e400 of the next line does not fit a double either and gives code 2.
    EXPECT_EQ(caught([] { decode("<f>1e39</f>", TypeFloat::instance()); }).code(), 10);
    EXPECT_EQ(caught([] { decode("<f>1e400</f>", TypeDouble::instance()); }).code(), 2);
    EXPECT_TRUE(decode("<s>  </s>", str())->equal(text("  ")));
    EXPECT_TRUE(decode("<s><![CDATA[<a>]]></s>", str())->equal(text("<a>")));
    // XML has the parser turn a bare carriage return into a line feed, so a writer has to escape
    // one that is meant to come back.
    EXPECT_TRUE(decode("<s>a\rb</s>", str())->equal(text("a\nb")));
    // The urn:uuid: prefix is used in name space declarations. A uuid value is written without it,
    // and the refusal carries the uuid's own error domain.
    EXPECT_EQ(caught([] { decode("<u>urn:uuid:00000000-0000-0000-0000-000000000000</u>", TypeUUId::instance()); })
                  .domain(),
              "UUIdErrors");
}

TEST(XmlValueDecoder, SequencesAndPaths) {
    auto vec = TypeVec::make(TypeInt32::instance(), 3);
    // A tab separates components as a blank does, and the third component, left out, reads as 0.
    EXPECT_EQ(decode("<v>1\t2</v>", vec)->representation(), ValueVec::cast(decode("<v>1 2 0</v>", vec))->representation());
    // The fourth number goes to index 3 of a vec of 3. The array itself refuses it, so the error
    // names NumericArray and not the decoder.
    expectError(caught([&] { decode("<v>1 2 3 4</v>", vec); }), "Korvid.NumericArray", "ContainerErrors", -2,
                "Index 3 is out of range [set].");
    auto tuple = TypeTuple::make({TypeInt32::instance(), str()});
    // Missing items take their defaults, extra ones are ignored.
    EXPECT_TRUE(decode("<t><item>4</item></t>", tuple)->equal(ValueTuple::make(tuple, {i32(4), text("")})));
    EXPECT_TRUE(decode("<t><item>4</item><item>x</item><item>9</item></t>", tuple)
                    ->equal(ValueTuple::make(tuple, {i32(4), text("x")})));
    Registry r;
    auto points = TypeMap::make(str(), TypeVector::make(r.point));
    // The path follows the descent: entry 0 of the map, its value, item 1 of the vector, field x.
    // Item 0 is an empty element and passes, so leaving out a structure's fields is no error.
    expectError(caught([&] {
                    decode("<m><entry><key>k</key><value><item/><item><x>q</x></item></value></entry></m>", points,
                           r.definitions);
                }),
                kDecoder, "NumericParserErrors", 2, "q is not in a real [[0].value[1].x].");
    // The part before the dot has to be the enumeration's name, Colour, so Color is refused. With
    // nothing before the dot, as in the next case, the name after it is enough.
    expectError(caught([&] { decode("<p><c>Color.Red</c></p>", r.point, r.definitions); }), kDecoder, kErrors, 10,
                "malformed enum case Color.Red while decoding c.");
    EXPECT_TRUE(decode("<p><c>.Green</c></p>", r.point, r.definitions)
                    ->equal(decode("<p><c>Green</c></p>", r.point, r.definitions)));
}

TEST(XmlValueDecoder, HeldValuesAndNames) {
    Registry r;
    auto variant = TypeVariant::make({TypeInt32::instance(), str()});
    expectError(caught([&] { decode("<v xsi:type=\"double\">1</v>", variant); }), kDecoder, kErrors, 22,
                "the type double is not a member of " + variant->description() + " [$].");
    // An any needs its type spelled out, in xsi:type or in a `type` child. With neither of them
    // the reader has nothing to decode by.
    expectError(caught([] { decode("<a/>", TypeAny::instance()); }), kDecoder, kErrors, 1,
                "expected element xsi:type [$].");
    expectError(caught([] { decode("<a xsi:type=\"Foo\"/>", TypeAny::instance()); }), kDecoder, kErrors, 0,
                "expected Foo [$].");
    expectError(caught([] { decode("<a><type><bar/></type></a>", TypeAny::instance()); }), kDecoder, kErrors, 0,
                "expected bar [type].");
    // An empty type form has no name to quote, which leaves two blanks in a row in the message.
    expectError(caught([] { decode("<a><type/></a>", TypeAny::instance()); }), kDecoder, kErrors, 0,
                "expected  [type].");
    // A declared prefix must name the name space; an undeclared one is ignored.
    const std::string app = kApp.uuid().encoded();
    // The prefix q is bound to the urn of App's uuid, so the name is looked up there. These texts
    // do not declare xsi, and yet xsi:type is read: the attribute is recognised by its spelling.
    EXPECT_TRUE(decode("<a xmlns:q=\"urn:uuid:" + app + "\" xsi:type=\"q:Colour\">Red</a>", TypeAny::instance(),
                       r.definitions)
                    ->equal(ValueAny::make(ValueEnumeration::make(r.colour, "Red"))));
    EXPECT_TRUE(decode("<a xsi:type=\"zz:Colour\">Red</a>", TypeAny::instance(), r.definitions)
                    ->equal(ValueAny::make(ValueEnumeration::make(r.colour, "Red"))));
    // With a declared prefix the name is sought in App, which has no int32, so the keyword of that
    // name does not apply. The message quotes the name with its prefix.
    EXPECT_EQ(caught([&] {
                  decode("<a xmlns:q=\"urn:uuid:" + app + "\" xsi:type=\"q:int32\">1</a>", TypeAny::instance(),
                         r.definitions);
              }).message(),
              "expected q:int32 [$].");
    expectError(caught([&] { decode("<k><instance>x</instance></k>", TypeKey::make(r.animal), r.definitions); }),
                kDecoder, kErrors, 2, "expected element instance of type uuid [$].");
    // The key is typed by Animal, and Plant is not below it, so the concept in the text is
    // refused. A Dog in the same place passes in the round trips above.
    const std::string plantKey = "<k><instance>" + idOf(1).encoded() + "</instance><concept>" +
                                 r.plant->runtimeId().encoded() + "</concept></k>";
    EXPECT_EQ(caught([&] { decode(plantKey, TypeKey::make(r.animal), r.definitions); }).code(), 20);
    // A concept serves as a type for keys and has no values of its own here, so decodeValue ends
    // in a panic. The bracket then holds the function's name and not a path.
    expectError(caught([&] { decode("<c/>", r.animal, r.definitions); }), kDecoder, "PanicErrors", 0,
                "Panic: unhandled type App::Animal [decodeValue].");
}

// any is refused where xsi:type names it, because the held value is then the same element. In a
// `type` child it stays allowed: the value sits in a `value` child, so each step goes down an
// element and the depth bound ends it, as DepthAndSizesAreBounded shows. The variant and the
// optional reach the same refusal by way of another type.
TEST(XmlValueDecoder, HeldAnyInXsiTypeEndsWithAnError) {
    // What a writer that put two "xsi:type" on one element would produce:
    // the held value would be the same element read as any for ever.
    for (const auto& type :
         {std::shared_ptr<Type>(TypeAny::instance()), std::shared_ptr<Type>(TypeVariant::make({TypeAny::instance()})),
          std::shared_ptr<Type>(TypeOptional::make(TypeAny::instance()))})
        expectError(caught([&] { decode("<a xsi:type=\"any\">7</a>", type); }), kDecoder, kErrors, 0,
                    "expected a type other than any in xsi:type [$].");
}

TEST(XmlValueDecoder, MalformedDocuments) {
    // These texts fail in the parser, before the type is looked at, so the bracket holds the
    // function's name and not a path.
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "No document element found"},
        {"<?xml version=\"1.0\"?><!-- c -->", "No document element found"},
        {"<a><b></a>", "Start-end tags mismatch"},
    };
    for (const auto& c : cases)
        expectError(caught([&] { decode(c.text, TypeInt32::instance()); }), kDecoder, kErrors, 11,
                    "malformed document: " + c.reason + " [from_string].");
}

TEST(XmlValueDecoder, DepthAndSizesAreBounded) {
    // Held anys nested through "type"/"value" children, far deeper than allowed.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<value><type><reference>any</reference></type>";
    // The outermost any comes with its own type form, followed by 5000 openings and as many
    // closings, almost twenty times the bound.
    std::string text = "<any><type><reference>any</reference></type>" + deep;
    for (int i = 0; i < 5000; ++i)
        text += "</value>";
    text += "</any>";
    // rfind with position 0 can match at the start alone, so this tests for a prefix and leaves
    // the path after the bracket open.
    EXPECT_EQ(caught([&] { decode(text, TypeAny::instance()); }).message().rfind("the document nests deeper than 256 levels [", 0), 0u);
    // Here the depth lies in the type form and not in values: 5000 optionals around an int32,
    // refused while `type` is being read.
    std::string forms;
    for (int i = 0; i < 5000; ++i)
        forms += "<optional><elementType>";
    forms += "<reference>int32</reference>";
    for (int i = 0; i < 5000; ++i)
        forms += "</elementType></optional>";
    EXPECT_EQ(caught([&] { decode("<a><type>" + forms + "</type><value/></a>", TypeAny::instance()); })
                  .message()
                  .rfind("the document nests deeper than 256 levels [type].", 0),
              0u);
    // Deep elements the reader never visits cost nothing but the parse.
    std::string unread = "<i>1";
    // These elements stand inside the int32, after its digit. The reader takes the number and does
    // not descend, so the depth bound does not apply, but the parser has to get through all
    // 200000.
    for (int i = 0; i < 200000; ++i)
        unread += "<x>";
    for (int i = 0; i < 200000; ++i)
        unread += "</x>";
    EXPECT_TRUE(decode(unread + "</i>", TypeInt32::instance())->equal(i32(1)));
    // A type form must not make the reader allocate what the document cannot hold.
    EXPECT_EQ(caught([] {
                  decode("<a><type><vec size=\"1000000000000\"><elementType><reference>uint8</reference>"
                         "</elementType></vec></type><value/></a>",
                         TypeAny::instance());
              }).message(),
              "a vec of 1000000000000 components is larger than the document [type].");
    // 4294967296 is 2 to the power of 32, so columns times rows is 2 to the power of 64, which
    // wraps to 0 in 64 bits. Comparing the plain product with the length of the document would let
    // this mat pass, so the check has to hold up under overflow.
    EXPECT_EQ(caught([] {
                  decode("<a><type><mat columns=\"4294967296\" rows=\"4294967296\"><elementType><reference>uint8"
                         "</reference></elementType></mat></type><value/></a>",
                         TypeAny::instance());
              }).message(),
              "a mat of 4294967296 columns and 4294967296 rows is larger than the document [type].");
}

TEST(XmlValueDecoder, ComponentsTheTextLeavesOutDrawOnTheBudget) {
    // Anys whose type asks for as many components as the document is long,
    // with none written: each held value alone fits the document, all of them
    // together would make their count times its size.
    struct Case {
        const char* name;
        std::string (*held)(uint64_t size);
    };
    // In the first case the vec is the held value itself; in the second it is the sole member of a
    // tuple, and its item is missing. Both have to draw on the same budget.
    const std::vector<Case> cases{
        {"vec left empty",
         [](uint64_t size) {
             return "<item><type><vec size=\"" + std::to_string(size) +
                    "\"><elementType><reference>float</reference></elementType></vec></type><value/></item>";
         }},
        {"tuple member left out",
         [](uint64_t size) {
             return "<item><type><tuple><types><vec size=\"" + std::to_string(size) +
                    "\"><elementType><reference>float</reference></elementType></vec></types></tuple></type>"
                    "<value/></item>";
         }},
    };
    const auto anys = TypeVector::make(TypeAny::instance());
    for (const auto& c : cases) {
        // The sizes asked for have to stay below the length of the text, or the check of a single
        // vec against the document would refuse it before the budget is spent.
        auto document = [&](uint64_t items, uint64_t size) {
            std::string text = "<vector>";
            for (uint64_t i = 0; i < items; ++i)
                text += c.held(size);
            return text + "</vector>";
        };
        // A few such values are within the budget.
        EXPECT_EQ(ValueVector::cast(decode(document(4, 400), anys))->size(), 4u) << c.name;
        // In the vec case an item has 112 characters, so 40 items and the vector around them make
        // 4497. A size of 3000 is below that and passes alone, but together they ask for 120000
        // components. The document before it asked for 1600 in a text of 461 characters.
        const std::string hostile = document(40, 3000);
        const auto error = caught([&] { decode(hostile, anys); });
        // For texts of this length the budget quoted is DecodeBudget::minimum, so the expectation
        // follows the constant if it changes.
        expectError(error, kDecoder, "GeneralErrors", 0,
                    "the work of a decode of " + std::to_string(hostile.size()) + " bytes exceeds its budget of " +
                        std::to_string(DecodeBudget::minimum) + " [decodeValue].");
    }
}

TEST(XmlValueDecoder, GarbledInputEndsWithAnError) {
    Registry r;
    auto map = ValueMap::make(TypeMap::make(str(), TypeAny::instance()));
    map->set(text("a"), ValueAny::make(ValueStructure::make(r.point)));
    map->set(text("b"), ValueAny::make(ValueAny::make(vectorOf(TypeInt32::instance(), {i32(1), i32(2)}))));
    const std::string xml = XmlValueEncoder::to_string(map, -1);
    // The C++ standard fixes the numbers mt19937 draws from a given seed, so each run garbles the
    // same places and a failure can be repeated.
    std::mt19937 random(7);
    for (size_t cut = 0; cut < xml.size(); ++cut) {
        try {
            // A value and an Error are both accepted. What fails the test is a crash, a hang or an
            // exception of another class, which would leave the try block.
            decode(xml.substr(0, cut), map->type(), r.definitions);
        } catch (const Error&) {
        }
    }
    for (int round = 0; round < 2000; ++round) {
        std::string garbled = xml;
        // At most three characters change, fewer if a place is drawn twice. The literal has 9
        // characters, so the remainder by 9 can reach each of them but not the terminating zero.
        for (int n = 0; n < 3; ++n)
            garbled[random() % garbled.size()] = "<>/ \"=x1:"[random() % 9];
        try {
            decode(garbled, map->type(), r.definitions);
        } catch (const Error&) {
        }
    }
}

} // namespace KORVID_UNITY_ID
