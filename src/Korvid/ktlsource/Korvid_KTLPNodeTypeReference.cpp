/*
 * Creates nodes for types given by a plain name.
 */
#include "Korvid_KTLPNodeTypeReference.h"

#include <utility>

namespace Korvid::KTLP {

NodeTypeReference::NodeTypeReference(NameSpace nameSpace, antlr4::Token* nameToken, std::string name)
    : nameSpace(std::move(nameSpace)), nameToken(nameToken), name(std::move(name)) {}

std::shared_ptr<NodeTypeReference> NodeTypeReference::make(NameSpace nameSpace, antlr4::Token* nameToken,
                                                           std::string name) {
    return std::make_shared<NodeTypeReference>(std::move(nameSpace), nameToken, std::move(name));
}

// A fixed word and not one of the KTLKeywords, so it does not appear in the rendering, which is
// the name alone.
std::string NodeTypeReference::kind() const { return "reference"; }

} // namespace Korvid::KTLP
