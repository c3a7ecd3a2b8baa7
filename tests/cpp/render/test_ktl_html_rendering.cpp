// Tests of rendering KTL definitions as HTML: examples, declarations, literals, data never markup.
#include "Korvid_Html.h"
#include "Korvid_KTLDefinitionsInspector.h"
#include "Korvid_KTLErrors.h"

#include "Korvid_TestRender.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;
using D = KTLLiteralDomain;

namespace {

// The uuid and the name return literally in the expected block heads and anchors below, so a
// change here means changing those strings too.
const NameSpace kGeoNs(UUId::parse("22222222-0000-0000-0000-000000000000"), "Geo");

// Spelled out by hand rather than asked from the renderer, so a renamed style class or a lost span
// shows up as a mismatch.
const std::string kInt64 = "<span class='clr_korvid_type'>int64</span>";
const std::string kString = "<span class='clr_korvid_type'>string</span>";
// The angle brackets of a type are text of the page and therefore escaped, each in an operator
// span of its own.
const std::string kOpen = "<span class='clr_operator'>&lt;</span>";
const std::string kClose = "<span class='clr_operator'>&gt;</span>";

// Inserts both arguments as they are. Callers pass text that is already escaped, as the case of
// the quoted structure name below does, and the anchor has to equal the id that the declaration's
// own div carries.
std::string anchorLink(const std::string& anchor, const std::string& text) {
    return "<a class='link_type clr_user_type' href='#" + anchor + "'>" + text + "</a>";
}

} // namespace

// Checks one declaration with a parent, then the block around it from both ends. The first
// declaration in between is left out of the comparison.
TEST(KTLDefinitionsRendererHtml, ConceptExample) {
    auto defs = KTLDefinitions::make();
    defs->concepts = {ktlConceptDeclaration("Shape", nullptr, kGeoNs),
                      ktlConceptDeclaration("Circle", ktlConcept("Shape", kGeoNs), kGeoNs)};
    const std::string html = renderHtml(defs);
    // The link text is the bare Shape because the parent lives in the block's own name space,
    // while the href keeps the qualified Geo::Shape. The anchor has to be qualified, as two name
    // spaces may declare the same bare name on one page.
    EXPECT_NE(html.find("<div class='definition' id='Geo::Circle'><span class='clr_keyword'>concept</span>&nbsp;"
                        "<span class='clr_user_type'>Circle</span>&nbsp;<span class='clr_keyword'>is a</span>&nbsp;"
                        "<a class='link_type clr_user_type' href='#Geo::Shape'>Shape</a>;</div>\n"),
              std::string::npos)
        << html;
    // The block around them, and its end.
    EXPECT_EQ(html.find("<div class='definition'><span class='clr_keyword'>namespace</span>&nbsp;"
                        "<span class='clr_user_type'>Geo</span>&nbsp;<span class='clr_operator'>{</span>"
                        "<span class='clr_uuid'>22222222-0000-0000-0000-000000000000</span>"
                        "<span class='clr_operator'>}</span>&nbsp;<span class='clr_operator'>{</span>\n"),
              0u);
    // Compared as a suffix, so nothing may follow the empty line that ends the block. The leading
    // line break belongs to the end of the block, not to the last declaration.
    const std::string end = "\n<span class='clr_operator'>}</span>;<span class='clr_comment'>&nbsp;// ns Geo</span>"
                            "</div><div>&nbsp;</div>";
    EXPECT_EQ(html.substr(html.size() - end.size()), end);
}

TEST(KTLDefinitionsRendererHtml, FieldAndMapExamples) {
    auto defs = KTLDefinitions::make();
    // The positions matter: the test later reads the map field from index 1 and replaces the
    // structure at index 0.
    defs->structures = {
        ktlStructure("Point", {}, kGeoNs),
        ktlStructure("Shape",
                     {ktlField("count", KTLTypeReference::typeInt64(), intLit("1")),
                      ktlField("points", KTLTypeMap::make(KTLTypeReference::typeString(), ktlStruct("Point", kGeoNs)))},
                     kGeoNs)};
    const std::string html = renderHtml(defs);
    EXPECT_NE(html.find("<div class='indented'><span class='clr_korvid_type'>int64</span>&nbsp;count&nbsp;"
                        "<span class='clr_operator'>=</span>&nbsp;<span class='clr_number'>1</span>;</div>\n"),
              std::string::npos)
        << html;
    // The separator is written out here as a comma, a space and a non-breaking space. The table of
    // type expressions expects the same text by way of Html::separator().
    const std::string map = "<span class='clr_korvid_type'>map</span><span class='clr_operator'>&lt;</span>"
                            "<span class='clr_korvid_type'>string</span>, &nbsp;<a class='link_type clr_user_type' "
                            "href='#Geo::Point'>Point</a><span class='clr_operator'>&gt;</span>";
    EXPECT_NE(html.find(map), std::string::npos) << html;
    // Converting the type on its own must give exactly what the whole page holds, provided the
    // same name space is passed as the context.
    EXPECT_EQ(KTLDefinitionsRendererHtml::convertTypeIn(kGeoNs, defs->structures[1]->fields()[1]->type()), map);

    // Field documentation follows the flag; key-like names are underlined.
    defs->structures[0] =
        ktlStructure("Point", {ktlField("ownerKey", KTLTypeReference::typeUUId(), nullptr, "the <owner>")}, kGeoNs);
    // Only the name ownerKey gets a span, with the class key; the field count above stands there
    // as plain text. Without a default value the semicolon follows the name directly, with no
    // equals sign.
    const std::string field = "<div class='indented'><span class='clr_korvid_type'>uuid</span>&nbsp;"
                              "<span class='key'>ownerKey</span>;</div>\n";
    // With the flag on, the documentation comes as a block of its own on the line before the
    // field, indented like it, and its angle brackets are escaped.
    const std::string documented = renderHtml(defs, true);
    EXPECT_NE(documented.find("<pre class='clr_docstr docstr indented'>\"\"\"the &lt;owner&gt;\"\"\"</pre>\n" + field),
              std::string::npos)
        << documented;
    // Looks for the escaped tail of the documentation, since the bare word owner would also match
    // the field name ownerKey. The helper's default leaves documentation out.
    EXPECT_EQ(renderHtml(defs).find("owner&gt;"), std::string::npos);
    EXPECT_NE(renderHtml(defs).find(field), std::string::npos);
}

// Compares two ways to shorten a type name. convertTypeIn drops the name space only when it is the
// one passed in, while convertType drops it whenever the inspector's definitions leave the bare
// name unambiguous.
TEST(KTLDefinitionsRendererHtml, TypeExpressions) {
    auto defs = KTLDefinitions::make();
    // Point exists in two name spaces and Solo in one, so the two ways give opposite results. Seen
    // from Geo, its Point is bare and Solo is Lib::Solo; by the shortest form, Point becomes
    // Geo::Point and Solo is bare.
    defs->structures = {ktlStructure("Point", {}, kGeoNs), ktlStructure("Point", {}, kLib),
                        ktlStructure("Solo", {}, kLib)};
    auto inspector = KTLDefinitionsInspector::make(defs);
    auto i64 = KTLTypeReference::typeInt64();
    // Holds only for convertTypeIn. The shortest form puts a bare comma between the arguments, as
    // the map case shows.
    const std::string sep = Html::separator();
    // An empty shortest means that convertType is not checked for this case, not that it should
    // give an empty result.
    struct Case {
        std::shared_ptr<KTLType> type;
        std::string in, shortest;
    };
    // Composite types repeat the bracket pair at each level, so the optional around a vector
    // around a set around an xarray ends in four closing spans. The last structure is not among
    // the definitions, which convertTypeIn can do without because it takes no inspector. Its quote
    // is escaped in the href as well as in the link text, where it would otherwise end the
    // attribute.
    const std::vector<Case> cases{
        {KTLTypeReference::typeAnyConcept(), "<span class='clr_korvid_type'>any_concept</span>",
         "<span class='clr_korvid_type'>any_concept</span>"},
        {KTLTypeKey::make(KTLTypeReference::typeAnyConcept()),
         "<span class='clr_korvid_type'>key</span>" + kOpen + "<span class='clr_korvid_type'>any_concept</span>" +
             kClose,
         ""},
        {ktlStruct("Point", kGeoNs), anchorLink("Geo::Point", "Point"), anchorLink("Geo::Point", "Geo::Point")},
        {ktlStruct("Solo", kLib), anchorLink("Lib::Solo", "Lib::Solo"), anchorLink("Lib::Solo", "Solo")},
        {KTLTypeMap::make(i64, i64),
         "<span class='clr_korvid_type'>map</span>" + kOpen + kInt64 + sep + kInt64 + kClose,
         "<span class='clr_korvid_type'>map</span>" + kOpen + kInt64 + "," + kInt64 + kClose},
        {KTLTypeVec::make(i64, 3),
         "<span class='clr_korvid_type'>vec</span>" + kOpen + kInt64 + sep + "<span class='clr_number'>3</span>" +
             kClose,
         ""},
        {KTLTypeMat::make(i64, 2, 4),
         "<span class='clr_korvid_type'>mat</span>" + kOpen + kInt64 + sep + "<span class='clr_number'>2</span>" + sep +
             "<span class='clr_number'>4</span>" + kClose,
         ""},
        {KTLTypeTuple::make({i64}), "<span class='clr_korvid_type'>tuple</span>" + kOpen + kInt64 + kClose, ""},
        {KTLTypeVariant::make({i64, KTLTypeReference::typeString()}),
         "<span class='clr_korvid_type'>variant</span>" + kOpen + kInt64 + sep + kString + kClose, ""},
        {KTLTypeOptional::make(KTLTypeVector::make(KTLTypeSet::make(KTLTypeXArray::make(i64)))),
         "<span class='clr_korvid_type'>optional</span>" + kOpen + "<span class='clr_korvid_type'>vector</span>" +
             kOpen + "<span class='clr_korvid_type'>set</span>" + kOpen +
             "<span class='clr_korvid_type'>xarray</span>" + kOpen + kInt64 + kClose + kClose + kClose + kClose,
         ""},
        // Names that did not come through the parser are data, not markup.
        {KTLTypeReference::make(TypeName(NameSpace(), "<b>"), KTLTypeReferenceDomain::Primitive),
         "<span class='clr_korvid_type'>&lt;b&gt;</span>", ""},
        {ktlStruct("a'b", kGeoNs), anchorLink("Geo::a&#39;b", "a&#39;b"), ""},
    };
    // The cases have no names, so a failure prints the type's representation to tell them apart.
    for (const auto& c : cases) {
        EXPECT_EQ(KTLDefinitionsRendererHtml::convertTypeIn(kGeoNs, c.type), c.in) << c.type->representation();
        if (!c.shortest.empty()) {
            EXPECT_EQ(KTLDefinitionsRendererHtml::convertType(inspector, c.type), c.shortest)
                << c.type->representation();
        }
    }
    // A type of a class that the renderer has no branch for. It must end in an error rather than
    // in a gap in the page.
    auto strange = std::make_shared<StrangeKTLType>();
    // The vector around it is known, so the error can only come from the step into the element
    // type. The message names that inner type and, in brackets, the method that gave up.
    expectError(caught([&] { KTLDefinitionsRendererHtml::convertTypeIn(kGeoNs, KTLTypeVector::make(strange)); }),
                "Korvid.KTLDefinitionsRendererHtml", "KTLErrors", 0, "Unhandled type strange [convertTypeIn].");
    // The other conversion has its own check and reports its own name.
    expectError(caught([&] { KTLDefinitionsRendererHtml::convertType(inspector, strange); }),
                "Korvid.KTLDefinitionsRendererHtml", "KTLErrors", 0, "Unhandled type strange [convertType].");
}

// Each domain has its own span, except the enumeration case, which is plain text after a dot. The
// text of a literal is not checked against its domain, so it has to be escaped in each of them.
TEST(KTLDefinitionsRendererHtml, Literals) {
    struct Case {
        std::shared_ptr<KTLLiteral> literal;
        std::string markup;
    };
    // A string is escaped twice, first as KTL and then as HTML. An inner quote gets its backslash
    // in the first step and turns into an entity in the second, which leaves the backslash in
    // front of the entity. In the other order there would be no quote left to put a backslash
    // before. Lists are separated by a comma and a plain space, and an empty list is just its two
    // braces.
    const std::vector<Case> cases{
        {lit(D::Boolean, "true"), "<span class='clr_keyword'>true</span>"},
        {intLit("-3"), "<span class='clr_number'>-3</span>"},
        {lit(D::Double, "0.25"), "<span class='clr_number'>0.25</span>"},
        {lit(D::String, "a<b \"c\" & 'd'"),
         "<span class='clr_string'>&quot;a&lt;b \\&quot;c\\&quot; &amp; &#39;d&#39;&quot;</span>"},
        {lit(D::UUId, "6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e"),
         "<span class='clr_uuid'>6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e</span>"},
        {lit(D::EnumerationCase, "Red"), ".Red"},
        {noLiteral(), ""},
        {listLit({listLit({intLit("1"), intLit("2")}), listLit({})}),
         "<span class='clr_operator'>{</span><span class='clr_operator'>{</span><span class='clr_number'>1</span>, "
         "<span class='clr_number'>2</span><span class='clr_operator'>}</span>, <span class='clr_operator'>{</span>"
         "<span class='clr_operator'>}</span><span class='clr_operator'>}</span>"},
        // Texts that are not of their domain stay text.
        {lit(D::Integer, "1<script>"), "<span class='clr_number'>1&lt;script&gt;</span>"},
        {lit(D::Boolean, "<b>"), "<span class='clr_keyword'>&lt;b&gt;</span>"},
        {lit(D::UUId, "'x'"), "<span class='clr_uuid'>&#39;x&#39;</span>"},
        {lit(D::EnumerationCase, "a&b"), ".a&amp;b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KTLDefinitionsRendererHtml::convertLiteral(c.literal), c.markup) << c.literal->representation();
    // The unknown literal sits inside a list, so the error has to pass through the recursion. Code
    // 20 sets it apart from an unknown type, which reports 0.
    expectError(
        caught([&] { KTLDefinitionsRendererHtml::convertLiteral(listLit({std::make_shared<StrangeKTLLiteral>()})); }),
        "Korvid.KTLDefinitionsRendererHtml", "KTLErrors", 20, "Unhandled literal for ?! [convertLiteral].");
}

// Renders the shop model once with documentation and runtime ids switched on, then looks for one
// piece of each kind of declaration. The order of the pieces is not checked here.
TEST(KTLDefinitionsRendererHtml, Declarations) {
    auto defs = shopModel();
    const std::string html = renderHtml(defs, true, true);
    // Stops before the last digit of the id, and each case adds its own: 3 for the enumeration, 1
    // for the concept, 2 for the club and 5 for the attachment. The cases go on to close the brace
    // and the span.
    const std::string rid = "&nbsp;<span class='clr_comment'>// Runtime ID {00000000-0000-0000-0000-00000000000";
    // The member what only labels the failure message.
    struct Case {
        std::string what, markup;
    };
    // The last enumeration case has no comma, so open ends in one and closed does not. The block
    // around an attachment differs from the other blocks: its head has the name space name without
    // a span, and its end has no comment repeating that name. A documentation block outside a body
    // keeps a trailing space in its class list, where the indented one has a further class. The
    // function pool uses its uuid as the anchor, where declarations use their qualified name.
    const std::vector<Case> cases{
        {"comment", "<div class='clr_comment'>// Types for Shop::Customer.orders</div>\n"},
        {"enumeration head", "<div class='definition' id='Shop::Status'><span class='clr_keyword'>enum</span>&nbsp;"
                             "<span class='clr_user_type'>Status</span><span class='clr_operator'>{</span>" +
                                 rid + "3}</span>\n"},
        {"cases", "<div class='indented'><span></span>open,</div>\n<pre class='clr_docstr docstr indented'>"
                  "\"\"\"Paid in full.\"\"\"</pre>\n<div class='indented'><span></span>closed</div>\n"
                  "<span class='clr_operator'>}</span>;\n</div>\n"},
        {"field with enumeration default", "<div class='indented'>" + anchorLink("Shop::Status", "Status") +
                                               "&nbsp;status&nbsp;<span class='clr_operator'>=</span>&nbsp;.open;"
                                               "</div>\n"},
        {"field without default", "<div class='indented'>" + kString + "&nbsp;note;</div>\n"},
        {"documented concept", "<pre class='clr_docstr docstr '>\"\"\"A buyer.\"\"\"</pre>\n<div class='definition' "
                               "id='Shop::Customer'><span class='clr_keyword'>concept</span>&nbsp;<span "
                               "class='clr_user_type'>Customer</span>;" +
                                   rid + "1}</span></div>\n"},
        {"club", "<span class='clr_user_type'>Party</span>&nbsp;;" + rid +
                     "2}</span></div>\n<div><span class='clr_keyword'>membership</span>&nbsp;<span "
                     "class='clr_user_type'>Party</span>&nbsp;" +
                     anchorLink("Shop::Customer", "Customer") + ";</div>\n<div>&nbsp;</div>"},
        {"attachment",
         "<div class='clr_comment'>// Definition </div>\n<div class='definition'><span "
         "class='clr_keyword'>namespace</span>&nbsp;Shop&nbsp;<span class='clr_operator'>{</span><span "
         "class='clr_uuid'>11111111-2222-3333-4444-555555555555</span><span class='clr_operator'>}</span>&nbsp;<span "
         "class='clr_operator'>{</span><div class='definition' id='Shop::Customer.orders'><span "
         "class='clr_keyword'>attachment</span>" +
             kOpen + anchorLink("Shop::Customer", "Customer") + ", &nbsp;" + anchorLink("Shop::Order", "Order") +
             kClose + "&nbsp;orders&nbsp;;" + rid +
             "5}</span></div>\n\n<span class='clr_operator'>}</span>;</div>\n"
             "<div>&nbsp;</div>"},
        {"pool", "<div class='definition' id='aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee'><span "
                 "class='clr_keyword'>function_pool</span>&nbsp;Tools&nbsp;<span class='clr_operator'>{</span><span "
                 "class='clr_uuid'>aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee</span><span "
                 "class='clr_operator'>}</span>&nbsp;<span class='clr_operator'>{</span><div>" +
                     kInt64 + "&nbsp;count<span class='clr_operator'>(</span>" + anchorLink("Shop::Order", "Order") +
                     "&nbsp;order<span class='clr_operator'>)</span>;</div><span "
                     "class='clr_operator'>}</span>;</div>\n"},
    };
    for (const auto& c : cases)
        EXPECT_NE(html.find(c.markup), std::string::npos) << c.what << "\n" << html;
    // Both extras are off by default, so the pieces found above must come from the flags and not
    // from the model alone.
    EXPECT_EQ(renderHtml(defs).find("Runtime ID"), std::string::npos);
    EXPECT_EQ(renderHtml(defs).find("A buyer."), std::string::npos);
}

// Puts markup into each place that takes a free text: names of name spaces, declarations, cases,
// fields, parameters, functions and pools, documentation, and literals.
TEST(KTLDefinitionsRendererHtml, DataNeverBecomesMarkup) {
    // Names and texts built by other means than the parser, holding markup.
    const NameSpace evil(UUId::parse("33333333-0000-0000-0000-000000000000"), "<i>ns");
    auto defs = KTLDefinitions::make();
    defs->concepts = {ktlConceptDeclaration("<b>C", nullptr, evil)};
    defs->enumerations = {
        KTLEnumeration::make(TypeName(evil, "E"), {KTLEnumerationCase::make("<x>", "a<b")}, "", UUId())};
    // The string default tries to close the span it is written in and ends in both kinds of
    // quotes. The second field holds a tag in an integer literal, which has no quoting of its own
    // to hide behind.
    defs->structures = {
        ktlStructure("S",
                     {ktlField("f&x", KTLTypeReference::typeString(), lit(D::String, "</span><script>'\"")),
                      ktlField("g", KTLTypeReference::typeInt64(), lit(D::Integer, "<img>"))},
                     evil)};
    // The key and the document type repeat the names declared above, so the same texts also pass
    // through links and their anchors.
    defs->attachments = {
        KTLAttachment::make(TypeName(evil, "<a>"), ktlConcept("<b>C", evil), ktlStruct("S", evil), "<doc>", UUId())};
    auto prototype =
        KTLFunctionPrototype::make("<f>", {{"<p>", KTLTypeReference::typeInt64()}}, KTLTypeReference::typeVoid());
    defs->functionPools = {KTLFunctionPool::make(idOf(1), "<pool>", {KTLFunction::make(prototype, "<d>")}, "")};
    // Documentation has to be switched on here. Otherwise the texts of the attachment and of the
    // function would never be written, and the search for their raw form would succeed without
    // testing anything.
    const std::string html = renderHtml(defs, true, false);
    // None of these occurs in the renderer's own output, so a hit can only come from the data. Its
    // own links, for example, carry attributes and do not match the bare tag in the list.
    for (const std::string raw :
         {"<b>", "<i>", "<x>", "<script>", "<img>", "<a>", "<doc>", "<f>", "<p>", "<pool>", "<d>", "a<b", "f&x", "'\""})
        EXPECT_EQ(html.find(raw), std::string::npos) << raw << "\n" << html;
    // The search above would also pass if the renderer dropped the names, so they must be present
    // in escaped form. The script case ends in an escaped single quote, a backslash and an escaped
    // double quote: KTL quoting touches only the double one.
    for (const std::string escaped :
         {"&lt;b&gt;C", "&lt;i&gt;ns", "// ns &lt;i&gt;ns</span>", "&lt;x&gt;", "&lt;script&gt;&#39;\\&quot;",
          "&lt;img&gt;", "&nbsp;&lt;a&gt;&nbsp;", "&lt;f&gt;", "&lt;p&gt;", "&lt;pool&gt;", "f&amp;x"})
        EXPECT_NE(html.find(escaped), std::string::npos) << escaped << "\n" << html;
}

// A rendering object collects its output over several calls, whether they come from the caller or
// from the driver.
TEST(KTLDefinitionsRendererHtml, ResultAccumulates) {
    auto configuration = KTLDefinitionsRenderConfiguration::make(false, false);
    auto rendering = KTLDefinitionsRendererHtml::make(configuration);
    // Starts out empty, with no page head or frame written in advance.
    EXPECT_EQ(rendering->result(), "");
    rendering->renderEmptyLine();
    rendering->renderComment("// a<b");
    // The empty line brings no line break of its own, while the comment ends with one. The
    // comment's text is escaped like any other.
    EXPECT_EQ(rendering->result(), "<div>&nbsp;</div><div class='clr_comment'>// a&lt;b</div>\n");
    // The caller's configuration stays for the driver.
    ASSERT_TRUE(configuration);
    // The driver writes into the object it is given and returns everything gathered so far,
    // including what was there before the call. Reading the result earlier has not cleared it. No
    // attachment is picked out by the empty list, and the output goes on with the comment for the
    // shop's attachment.
    const std::string twice = KTLDefinitionsRenderer::render(shopModel(), configuration, rendering, {});
    EXPECT_EQ(twice.find("<div>&nbsp;</div><div class='clr_comment'>// a&lt;b</div>\n<div class='clr_comment'>"), 0u);
}

// Covers the pool of functions working on attachments, and a name space block written by hand
// without the driver.
TEST(KTLDefinitionsRendererHtml, AttachmentFunctionPoolsAndEmptyBlocks) {
    auto defs = KTLDefinitions::make();
    auto reset = KTLFunctionPrototype::make("reset", {}, KTLTypeReference::typeVoid());
    // The map parameter shows which conversion the signature uses: its arguments are joined by a
    // bare comma, the shortest form, and not by the separator used inside a name space block.
    auto size = KTLFunctionPrototype::make("size", {{"m", KTLTypeMap::make(KTLTypeReference::typeString(),
                                                                           KTLTypeReference::typeInt64())}},
                                           KTLTypeReference::typeInt64());
    // The first argument decides whether the function is marked mutable. Here reset has the mark
    // and documentation, size has neither.
    defs->attachmentFunctionPools = {KTLAttachmentFunctionPool::make(
        idOf(1), "Pool",
        {KTLAttachmentFunction::make(true, reset, "clears"), KTLAttachmentFunction::make(false, size, "")}, "")};
    // The documentation and the keyword are both inside the function's div, in that order. An
    // undocumented function starts directly with its return type.
    const std::string functions =
        "<div><pre class='clr_docstr docstr '>\"\"\"clears\"\"\"</pre>\n<span class='clr_keyword'>mutable</span>&nbsp;"
        "<span class='clr_korvid_type'>void</span>&nbsp;reset<span class='clr_operator'>(</span>"
        "<span class='clr_operator'>)</span>;</div><div>" +
        kInt64 + "&nbsp;size<span class='clr_operator'>(</span><span class='clr_korvid_type'>map</span>" + kOpen +
        kString + "," + kInt64 + kClose + "&nbsp;m<span class='clr_operator'>)</span>;</div>";
    // Compared as a whole: with nothing but a pool defined there is no name space block and no
    // comment around it.
    EXPECT_EQ(renderHtml(defs, true),
              "<div class='definition' id='00000000-0000-0000-0000-000000000001'><span "
              "class='clr_keyword'>attachment_function_pool</span>&nbsp;Pool&nbsp;<span class='clr_operator'>{</span>"
              "<span class='clr_uuid'>00000000-0000-0000-0000-000000000001</span><span "
              "class='clr_operator'>}</span>&nbsp;<span class='clr_operator'>{</span>" +
                  functions + "<span class='clr_operator'>}</span>;</div>\n");

    // A block without declarations: its head, then directly its end.
    auto rendering = KTLDefinitionsRendererHtml::make(KTLDefinitionsRenderConfiguration::make(false, false));
    // Begin opens a div that only End closes, so the two calls belong together and take the same
    // name space.
    rendering->renderNameSpaceBegin(kGeoNs);
    rendering->renderNameSpaceEnd(kGeoNs);
    // Two line breaks meet in the middle, one ending the head and one starting the end. With
    // declarations in between, each is on its own side of them.
    EXPECT_EQ(rendering->result(),
              "<div class='definition'><span class='clr_keyword'>namespace</span>&nbsp;<span "
              "class='clr_user_type'>Geo</span>&nbsp;<span class='clr_operator'>{</span><span "
              "class='clr_uuid'>22222222-0000-0000-0000-000000000000</span><span "
              "class='clr_operator'>}</span>&nbsp;<span class='clr_operator'>{</span>\n\n<span "
              "class='clr_operator'>}</span>;<span class='clr_comment'>&nbsp;// ns Geo</span></div><div>&nbsp;</div>");
}

TEST(KTLDefinitionsRendererHtml, EmptyBodiesAndClubsWithoutMembers) {
    // Unlike the text, an empty body keeps the line break after its head,
    // runtime id or not, and a club without members adds no empty line.
    auto structure = KTLDefinitions::make();
    // Distinct ids are used here, 9 for the structure, 7 for the enumeration and 1 for the club,
    // so that the expected runtime id shows which declaration it came from.
    structure->structures = {KTLStructure::make(TypeName(kGeoNs, "E"), {}, "", idOf(9))};
    auto enumeration = KTLDefinitions::make();
    enumeration->enumerations = {KTLEnumeration::make(TypeName(kGeoNs, "Void"), {}, "", idOf(7))};
    auto club = KTLDefinitions::make();
    club->clubs = {KTLClub::make(TypeName(kGeoNs, "Lonely"), {}, "", idOf(1))};
    // The frame is the same in each case, which leaves the body as the only part that varies.
    const std::string begin = "<div class='definition'><span class='clr_keyword'>namespace</span>&nbsp;"
                              "<span class='clr_user_type'>Geo</span>&nbsp;<span class='clr_operator'>{</span>"
                              "<span class='clr_uuid'>22222222-0000-0000-0000-000000000000</span>"
                              "<span class='clr_operator'>}</span>&nbsp;<span class='clr_operator'>{</span>\n";
    const std::string end = "\n<span class='clr_operator'>}</span>;<span class='clr_comment'>&nbsp;// ns Geo</span>"
                            "</div><div>&nbsp;</div>";
    // Again without its last digit, which the cases supply.
    const std::string rid = "&nbsp;<span class='clr_comment'>// Runtime ID {00000000-0000-0000-0000-00000000000";
    const std::string close = "<span class='clr_operator'>}</span>;\n</div>\n";
    // The heads stop right after the opening brace, or after the club's semicolon, because the
    // runtime id is inserted at that point.
    const std::string structHead = "<div class='definition' id='Geo::E'><span class='clr_keyword'>struct</span>&nbsp;"
                                   "<span class='clr_user_type'>E</span><span class='clr_operator'>{</span>";
    const std::string enumHead = "<div class='definition' id='Geo::Void'><span class='clr_keyword'>enum</span>&nbsp;"
                                 "<span class='clr_user_type'>Void</span><span class='clr_operator'>{</span>";
    const std::string clubHead = "<div class='definition' id='Geo::Lonely'><span class='clr_keyword'>club</span>"
                                 "&nbsp;<span class='clr_user_type'>Lonely</span>&nbsp;;";
    struct Case {
        std::string what;
        std::shared_ptr<KTLDefinitions> definitions;
        bool showRuntimeId;
        std::string body;
    };
    // For structures and enumerations the line break comes after the runtime id, so the closing
    // brace begins a new line in both variants. The club has no body, and its id is placed inside
    // the div before it closes.
    const std::vector<Case> cases{
        {"empty structure", structure, false, structHead + "\n" + close},
        {"empty structure with runtime id", structure, true, structHead + rid + "9}</span>\n" + close},
        {"empty enumeration", enumeration, false, enumHead + "\n" + close},
        {"empty enumeration with runtime id", enumeration, true, enumHead + rid + "7}</span>\n" + close},
        {"club without members", club, false, clubHead + "</div>\n"},
        {"club without members with runtime id", club, true, clubHead + rid + "1}</span></div>\n"},
    };
    // An exact comparison, so an extra empty line after the club would fail. Documentation is
    // switched on, yet the empty documentation texts must leave no block behind.
    for (const auto& c : cases)
        EXPECT_EQ(renderHtml(c.definitions, true, c.showRuntimeId), begin + c.body + end) << c.what;
}

} // namespace KORVID_UNITY_ID
