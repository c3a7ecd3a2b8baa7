/*
 * Builds one structure value with fields of several kinds, turns it into a document tree and
 * checks the nested HTML that documentsDetails makes of it. Nodes with children become foldable
 * blocks and nodes without become single lines, each optionally followed by its type. Small
 * helpers assemble the expected fragments, which are mostly searched for inside the whole output,
 * so the order of sibling fields is not checked.
 */
#include "Korvid_DocumentNode.h"
#include "Korvid_Html.h"
#include "Korvid_HtmlTypeRenderer.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVector.h"

#include "Korvid_TestTypes.h"
#include "test_definitions_support.h"
#include "test_document_support.h"

#include <gtest/gtest.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// The text goes in as given, so expected strings must already carry their entities.
std::string sp(const std::string& cssClass, const std::string& text) {
    return "<span class='" + cssClass + "'>" + text + "</span>";
}
const std::string kEquals = "&nbsp;<span class='clr_operator'>=</span>&nbsp;";

// Takes the type's markup from HtmlTypeRenderer, so these tests check where an annotation goes and
// not how a type is written.
std::string annotation(const std::shared_ptr<Type>& type) {
    return sp("clr_operator", ":") + "&nbsp;" + HtmlTypeRenderer::render(type);
}

// Members initialise in declaration order: color and tagsType have to stand above record, whose
// field list reads them.
struct Tree : DocumentTypes {
    std::shared_ptr<TypeEnumeration> color = createEnumeration(*definitions, kApp, "Color", {"Red", "Blue"});
    std::shared_ptr<TypeMap> tagsType = TypeMap::make(str(), i64());
    std::shared_ptr<TypeStructure> record = createStructure(*definitions, kApp, "Record",
                                                            {{"count", i64()},
                                                             {"flag", TypeBool::instance()},
                                                             {"name", str()},
                                                             {"id", TypeUUId::instance()},
                                                             {"color", color},
                                                             {"tags", tagsType},
                                                             {"empty", TypeVector::make(i64())}});

    // The field named empty is not set here; it keeps the value the structure starts with, which
    // the leaf case expects to show as 0 element.
    std::shared_ptr<DocumentNode> root() const {
        auto value = ValueStructure::make(record);
        value->set("count", ValueInt64::make(-5));
        value->set("flag", ValueBool::True());
        value->set("name", ValueString::make("a<b & 'c'"));
        value->set("id", ValueUUId::make(idOf(7)));
        value->set("color", ValueEnumeration::make(color, "Blue"));
        auto tags = ValueMap::make(tagsType);
        tags->set(ValueString::make("<img onerror=x>"), ValueInt64::make(1));
        value->set("tags", tags);
        return build(value);
    }
};

} // namespace

TEST(HtmlDocumentsDetails, Trees) {
    const Tree t;
    const auto root = t.root();
    const std::string html = Html::documentsDetails({root}, false);
    EXPECT_EQ(html.find('\n'), std::string::npos);
    EXPECT_EQ(html.find("<details open><summary>" + Html::escape(root->stringComponent()) +
                        "</summary><div class='details_indent'>"),
              0u)
        << html;
    // The closing tags take 16 characters, 6 for the div and 10 for the details. On shorter output
    // the unsigned subtraction would wrap, and substr would throw instead of failing the
    // comparison.
    EXPECT_EQ(html.substr(html.size() - 16), "</div></details>");
    struct Case {
        std::string what, markup;
    };
    // String text passes two stages: it is quoted with a backslash before each inner apostrophe,
    // and only then escaped for HTML, which is why the backslashes stand before entities.
    const std::vector<Case> cases{
        {"number", "<div>count" + kEquals + sp("clr_number", "-5") + "</div>"},
        {"bool", "<div>flag" + kEquals + sp("clr_keyword", "true") + "</div>"},
        {"string", "<div>name" + kEquals + sp("clr_string", "&#39;a&lt;b &amp; \\&#39;c\\&#39;&#39;") + "</div>"},
        {"uuid", "<div>id" + kEquals + sp("clr_uuid", idOf(7).encoded()) + "</div>"},
        {"enumeration", "<div>color" + kEquals + sp("clr_user_type", ".Blue") + "</div>"},
        // A deeper branch starts folded; a map key is data, not markup.
        {"branch", "<details ><summary>tags</summary><div class='details_indent'>"},
        {"empty container is a leaf", "<div>empty" + kEquals + "0 element</div>"},
    };
    for (const auto& c : cases)
        EXPECT_NE(html.find(c.markup), std::string::npos) << c.what << "\n" << html;
    EXPECT_EQ(html.find("<img"), std::string::npos) << html;
    EXPECT_NE(html.find("&lt;img onerror=x&gt;"), std::string::npos) << html;

    EXPECT_EQ(Html::documentsDetails({}, true), "");
    // Roots are joined without a separator and duplicates are kept, so the same node twice gives
    // the same markup twice.
    EXPECT_EQ(Html::documentsDetails({root, root}, false), html + html);
}

TEST(HtmlDocumentsDetails, TypesShown) {
    const Tree t;
    const auto root = t.root();
    const std::string html = Html::documentsDetails({root}, true);
    // On a branch the type goes inside the summary, so it stays visible while folded; on a leaf it
    // follows the value.
    EXPECT_EQ(html.find("<details open><summary>" + Html::escape(root->stringComponent()) + annotation(t.record) +
                        "</summary>"),
              0u)
        << html;
    EXPECT_NE(html.find("<div>count" + kEquals + sp("clr_number", "-5") + annotation(i64()) + "</div>"),
              std::string::npos);
    EXPECT_NE(html.find("<summary>tags" + annotation(t.tagsType) + "</summary>"), std::string::npos);

    // A root without children is a plain line; displayed texts are escaped.
    const auto leaf = t.build(ValueString::make("x"));
    EXPECT_EQ(Html::documentsDetails({leaf}, false),
              "<div>" + Html::escape(leaf->stringComponent()) + kEquals + sp("clr_string", "&#39;x&#39;") + "</div>");
}

} // namespace KORVID_UNITY_ID
