/*
 * Shared code of the types with one child.
 */
#include "Korvid_KTLPNodeTypeOneElement.h"

#include <utility>

namespace Korvid::KTLP {

NodeTypeOneElement::NodeTypeOneElement(antlr4::Token* startToken, std::shared_ptr<Node> elementType)
    : elementType(std::move(elementType)), startToken(startToken) {}

// The keyword comes from the derived class through the virtual kind().
std::string NodeTypeOneElement::representation() const { return bracketedType(kind(), elementType->representation()); }

} // namespace Korvid::KTLP
