/*
 * Pins the exact strings the Html helpers produce, from single escapes up to whole pages, so a
 * changed quote, space or newline fails. What runs through the tests is who escapes: some helpers
 * take text and escape it, others take finished markup and insert it untouched. Passing the wrong
 * kind either doubles the entities or lets raw characters into the page. The tests share no state
 * and can run in any order.
 */
#include "Korvid_Html.h"
#include "Korvid_StringHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

TEST(Html, Escape) {
    struct Case {
        std::string text, escaped;
    };
    // Escaping is not idempotent: the fourth row is already escaped, and its ampersand gets
    // escaped again. Text must go through escape exactly once on its way into a page.
    const std::vector<Case> cases{
        {"", ""},
        {"plain text", "plain text"},
        {"a<b", "a&lt;b"},
        {"&lt;", "&amp;lt;"},
        {"it's", "it&#39;s"},
        {"\"q\" > & <", "&quot;q&quot; &gt; &amp; &lt;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Html::escape(c.text), c.escaped) << c.text;
}

TEST(Html, SpansEscapeOnlyWhereTheySay) {
    const std::string raw = "<&'>";
    const std::string escaped = "&lt;&amp;&#39;&gt;";
    struct Case {
        std::string markup, cssClass, inner;
    };
    // The first six rows return the inner text unchanged, so callers of those helpers must escape
    // beforehand; the last four escape it themselves, and escaping first would double the
    // entities.
    const std::vector<Case> cases{
        {Html::spanOperator(raw), "clr_operator", raw},
        {Html::spanKeyword(raw), "clr_keyword", raw},
        {Html::spanBuiltinType(raw), "clr_korvid_type", raw},
        {Html::spanNumber(raw), "clr_number", raw},
        {Html::spanUuid(raw), "clr_uuid", raw},
        {Html::span("any", raw), "any", raw},
        {Html::spanUserType(raw), "clr_user_type", escaped},
        {Html::spanString(raw), "clr_string", escaped},
        {Html::spanQuote(raw), "clr_quote", escaped},
        {Html::spanComment(raw), "clr_comment", escaped},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.markup, "<span class='" + c.cssClass + "'>" + c.inner + "</span>");
    // The largest unsigned 64-bit value shows that the number is not narrowed to a signed type,
    // where it would print as -1.
    EXPECT_EQ(Html::spanNumber(std::numeric_limits<uint64_t>::max()),
              "<span class='clr_number'>18446744073709551615</span>");
    EXPECT_EQ(Html::spanNumber(uint64_t(0)), "<span class='clr_number'>0</span>");
    EXPECT_EQ(Html::divBeginWithClassAndId("a'b", "x'y"), "<div class='a'b' id='x&#39;y'>");
    EXPECT_EQ(Html::linkUserType("A::<", "<"), "<a class='link_type clr_user_type' href='#A::&lt;'>&lt;</a>");
    EXPECT_EQ(Html::docstring("a < b\nc", ""), "<pre class='clr_docstr docstr '>\"\"\"a &lt; b\nc\"\"\"</pre>\n");
    EXPECT_EQ(Html::docstring("d", "indented"), "<pre class='clr_docstr docstr indented'>\"\"\"d\"\"\"</pre>\n");
    EXPECT_EQ(Html::spanBracedUuid("u"), "<span class='clr_operator'>{</span><span class='clr_uuid'>u</span>"
                                         "<span class='clr_operator'>}</span>");
    EXPECT_EQ(Html::openAngle(), "<span class='clr_operator'>&lt;</span>");
    EXPECT_EQ(Html::separator(), ", &nbsp;");
    EXPECT_EQ(Html::emptyLine(), "<div>&nbsp;</div>");
}

TEST(Html, SpanKeyUnderlinesKeyNames) {
    struct Case {
        std::string text, markup;
    };
    // The underline depends on how the text ends, ignoring case: key or keys must close it, so
    // ownerKey and apiKEYS match while keyword, keyName and a trailing space do not. Text is
    // escaped on both paths.
    const std::vector<Case> cases{
        {"key", "<span class='key'>key</span>"},
        {"ownerKey", "<span class='key'>ownerKey</span>"},
        {"apiKEYS", "<span class='key'>apiKEYS</span>"},
        {"<key", "<span class='key'>&lt;key</span>"},
        {"keyword", "keyword"},
        {"keyName", "keyName"},
        {"key ", "key "},
        {"ke", "ke"},
        {"", ""},
        {"a&b", "a&amp;b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Html::spanKey(c.text), c.markup) << c.text;
}

TEST(Html, Pages) {
    const std::string style = Html::style();
    const auto lines = StringHelper::split(style, '\n');
    // A fatal assertion, because the checks below index up to lines[19] and would read past the
    // end if the stylesheet were shorter.
    ASSERT_EQ(StringHelper::countLines(style), 20);
    EXPECT_EQ(style.back(), '\n');
    EXPECT_EQ(lines.front(), "<style>");
    EXPECT_EQ(lines[12], ".clr_operator { color: #41A0C0;}");
    EXPECT_EQ(lines[16], ".ch_indented{margin-left: 2ch;}");
    EXPECT_EQ(lines[18], ".key { text-decoration: underline;}");
    EXPECT_EQ(lines[19], "</style>");

    EXPECT_EQ(Html::body(""), "<body class='clr_background clr_text'>\n\n</body>\n");
    // The title is text; style and body are markup and stay as given.
    EXPECT_EQ(Html::document("a<b & 'c'", "<style></style>", "<body></body>"),
              "<!DOCTYPE html>\n"
              "<html lang='en'><head>\n"
              "<meta charset='UTF-8'>\n"
              "<meta name='viewport' content='width=device-width, initial-scale=1'>\n"
              "<style></style>\n"
              "<title>a&lt;b &amp; &#39;c&#39;</title>\n"
              "</head>\n"
              "<body></body>\n"
              "</html>\n");
    // Empty arguments keep their line: style and body each leave a blank one, and the rest of the
    // skeleton stays put.
    EXPECT_EQ(Html::document("", "", ""), "<!DOCTYPE html>\n<html lang='en'><head>\n<meta charset='UTF-8'>\n"
                                          "<meta name='viewport' content='width=device-width, initial-scale=1'>\n"
                                          "\n<title></title>\n</head>\n\n</html>\n");
}

} // namespace KORVID_UNITY_ID
