/*
 * Creates vec type nodes and renders them from element name and size.
 */
#include "Korvid_KTLPNodeTypeVec.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

NodeTypeVec::NodeTypeVec(antlr4::Token* nameToken, std::string elementName, int64_t size)
    : elementName(std::move(elementName)), size(size), nameToken(nameToken) {}

std::shared_ptr<NodeTypeVec> NodeTypeVec::make(antlr4::Token* nameToken, std::string elementName, int64_t size) {
    return std::make_shared<NodeTypeVec>(nameToken, std::move(elementName), size);
}

std::string NodeTypeVec::kind() const { return KTLKeywords::vecKeyword; }

std::string NodeTypeVec::representation() const {
    // Element float and size 3 give "float, 3" between the brackets; the element is plain text, so
    // no child node is rendered.
    return bracketedType(KTLKeywords::vecKeyword, elementName + ", " + std::to_string(size));
}

} // namespace Korvid::KTLP
