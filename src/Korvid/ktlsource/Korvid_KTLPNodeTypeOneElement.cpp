#include "Korvid_KTLPNodeTypeOneElement.h"

#include <utility>

namespace Korvid::KTLP {

NodeTypeOneElement::NodeTypeOneElement(antlr4::Token* startToken, std::shared_ptr<Node> elementType)
    : elementType(std::move(elementType)), startToken(startToken) {}

std::string NodeTypeOneElement::representation() const { return bracketedType(kind(), elementType->representation()); }

std::shared_ptr<NodeTypeOptional> NodeTypeOptional::make(antlr4::Token* startToken, std::shared_ptr<Node> elementType) {
    return std::make_shared<NodeTypeOptional>(startToken, std::move(elementType));
}

} // namespace Korvid::KTLP
