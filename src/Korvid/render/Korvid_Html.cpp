#include "Korvid_Html.h"

#include "Korvid_StringHelper.h"

namespace Korvid {

std::string Html::escape(const std::string& text) {
    std::string escaped = text;
    StringHelper::replaceAll(escaped, "&", "&amp;");
    StringHelper::replaceAll(escaped, "<", "&lt;");
    StringHelper::replaceAll(escaped, ">", "&gt;");
    StringHelper::replaceAll(escaped, "\"", "&quot;");
    StringHelper::replaceAll(escaped, "'", "&#39;");
    return escaped;
}

std::string Html::emptySpan() { return "<span></span>"; }
std::string Html::divBegin() { return "<div>"; }
std::string Html::divEnd() { return "</div>"; }
std::string Html::nbsp() { return "&nbsp;"; }
std::string Html::emptyLine() { return "<div>&nbsp;</div>"; }
std::string Html::separator() { return ", &nbsp;"; }
std::string Html::tripleQuotes() { return "\"\"\""; }

std::string Html::divBeginWithClass(const std::string& cssClass) { return "<div class='" + cssClass + "'>"; }

std::string Html::divBeginWithClassAndId(const std::string& cssClass, const std::string& id) {
    return "<div class='" + cssClass + "' id='" + escape(id) + "'>";
}

std::string Html::span(const std::string& cssClass, const std::string& text) {
    // Every token of a page is one: built with a single allocation.
    static const std::string open = "<span class='", middle = "'>", close = "</span>";
    std::string out;
    out.reserve(open.size() + cssClass.size() + middle.size() + text.size() + close.size());
    out += open;
    out += cssClass;
    out += middle;
    out += text;
    out += close;
    return out;
}

std::string Html::linkUserType(const std::string& anchor, const std::string& text) {
    return "<a class='link_type clr_user_type' href='#" + escape(anchor) + "'>" + escape(text) + "</a>";
}

std::string Html::docstring(const std::string& documentation, const std::string& extraClass) {
    return "<pre class='clr_docstr docstr " + extraClass + "'>" + tripleQuotes() + escape(documentation) +
           tripleQuotes() + "</pre>\n";
}

std::string Html::spanOperator(const std::string& text) { return span("clr_operator", text); }
std::string Html::spanKeyword(const std::string& text) { return span("clr_keyword", text); }
std::string Html::spanBuiltinType(const std::string& text) { return span("clr_korvid_type", text); }
std::string Html::spanNumber(const std::string& text) { return span("clr_number", text); }
std::string Html::spanNumber(uint64_t number) { return span("clr_number", std::to_string(number)); }
std::string Html::spanUuid(const std::string& text) { return span("clr_uuid", text); }
std::string Html::spanUserType(const std::string& text) { return span("clr_user_type", escape(text)); }
std::string Html::spanString(const std::string& text) { return span("clr_string", escape(text)); }
std::string Html::spanQuote(const std::string& text) { return span("clr_quote", escape(text)); }
std::string Html::spanComment(const std::string& text) { return span("clr_comment", escape(text)); }

std::string Html::spanBracedUuid(const std::string& text) { return openBrace() + spanUuid(text) + closeBrace(); }

std::string Html::spanKey(const std::string& text) {
    const std::string lower = StringHelper::toLower(text);
    const std::string escaped = escape(text);
    if (StringHelper::endsWith(lower, "keys") || StringHelper::endsWith(lower, "key"))
        return span("key", escaped);
    return escaped;
}

std::string Html::openBrace() { return spanOperator("{"); }
std::string Html::closeBrace() { return spanOperator("}"); }
std::string Html::openAngle() { return spanOperator("&lt;"); }
std::string Html::closeAngle() { return spanOperator("&gt;"); }
std::string Html::openBracket() { return spanOperator("["); }
std::string Html::closeBracket() { return spanOperator("]"); }
std::string Html::openParen() { return spanOperator("("); }
std::string Html::closeParen() { return spanOperator(")"); }
std::string Html::equalSign() { return spanOperator("="); }

std::string Html::style() {
    return "<style>\n"
           ".clr_docstr { color: #A7ACBD; }\n"
           ".clr_text { color: #C8C8C8; }\n"
           ".clr_background { background: #2B2F34; }\n"
           ".clr_keyword { color: #FF7AB2; }\n"
           ".clr_user_type { color: #76B3A5; }\n"
           ".clr_korvid_type { color: #D0A8FF; }\n"
           ".clr_number { color: #CFBE69; }\n"
           ".clr_string { color: #A3C2A3; }\n"
           ".clr_quote { color: #F06860; }\n"
           ".clr_uuid { color: #D78147; }\n"
           ".clr_comment { color: #909090; }\n"
           ".clr_operator { color: #41A0C0;}\n"
           ".docstr { margin-bottom: 0px; }\n"
           ".definition { margin-top: 4px; }\n"
           ".indented { margin-left: 12px; }\n"
           ".ch_indented{margin-left: 2ch;}\n"
           ".link_type { text-decoration: none; }\n"
           ".key { text-decoration: underline;}\n"
           "</style>\n";
}

std::string Html::body(const std::string& content) {
    return "<body class='clr_background clr_text'>\n" + content + "\n</body>\n";
}

std::string Html::document(const std::string& title, const std::string& style, const std::string& body) {
    return "<!DOCTYPE html>\n"
           "<html lang='en'><head>\n"
           "<meta charset='UTF-8'>\n"
           "<meta name='viewport' content='width=device-width, initial-scale=1'>\n" +
           style + "\n<title>" + escape(title) + "</title>\n</head>\n" + body + "\n</html>\n";
}

} // namespace Korvid
