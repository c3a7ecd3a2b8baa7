// Html's rendering of document trees.
#include "Korvid_Html.h"

#include "Korvid_DocumentNode.h"
#include "Korvid_HtmlTypeRenderer.h"
#include "Korvid_Value.h"
#include "Korvid_ValueVisit.h"

#include <ostream>
#include <sstream>

namespace Korvid {

std::string Html::documentsDetails(const std::vector<std::shared_ptr<DocumentNode>>& documents, bool showType) {
    std::ostringstream out;
    for (const auto& document : documents)
        renderDocumentNode(document, showType, out, 0);
    return out.str();
}

void Html::renderDocumentNode(const std::shared_ptr<DocumentNode>& node, bool showType, std::ostream& out,
                              uint64_t depth) {
    // Labels are map keys and other data: text, never markup.
    const std::string label = escape(node->stringComponent());
    if (node->children().empty()) {
        out << divBegin() << label << nbsp() << spanOperator("=") << nbsp() << documentNodeValue(node);
        if (showType)
            typeAnnotation(node->value()->type(), out);
        out << divEnd();
        return;
    }
    out << "<details " << (depth == 0 ? "open" : "") << "><summary>" << label;
    if (showType)
        typeAnnotation(node->value()->type(), out);
    out << "</summary>" << divBeginWithClass("details_indent");
    for (const auto& child : node->children())
        renderDocumentNode(child, showType, out, depth + 1);
    out << divEnd() << "</details>";
}

std::string Html::documentNodeValue(const std::shared_ptr<DocumentNode>& node) {
    const auto& value = node->value();
    const std::string text = escape(node->stringValue());
    return visitValue<std::string>(*value, Overloaded{
        [&](const ValueBool&) { return spanKeyword(text); },
        [&](const ValueUUId&) { return spanUuid(text); },
        [&](const ValueKey&) { return spanUuid(text); },
        [&](const ValueString&) { return spanString(value->representation()); },
        [&](const ValueEnumeration&) { return spanUserType(value->representation()); },
        // Numbers, the other ids and containers.
        [&](const auto&) { return node->type() == DocumentNodeType::Primitive ? spanNumber(text) : text; },
    });
}

void Html::typeAnnotation(const std::shared_ptr<Type>& type, std::ostream& out) {
    out << spanOperator(":") << nbsp() << HtmlTypeRenderer::render(type);
}

} // namespace Korvid
