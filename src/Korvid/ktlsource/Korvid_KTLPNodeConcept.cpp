/*
 * Builds concept nodes without a parent; the parent's token and its resolved name are set on the
 * finished node.
 */
#include "Korvid_KTLPNodeConcept.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

NodeConcept::NodeConcept(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                         antlr4::Token* documentationToken)
    : nameSpace(std::move(nameSpace)), nameToken(nameToken), documentationToken(documentationToken),
      startToken(startToken) {}

std::shared_ptr<NodeConcept> NodeConcept::make(NameSpace nameSpace, antlr4::Token* startToken,
                                               antlr4::Token* nameToken, antlr4::Token* documentationToken) {
    // Passes on the namespace by move and the tokens in the constructor's order: start, name,
    // documentation.
    return std::make_shared<NodeConcept>(std::move(nameSpace), startToken, nameToken, documentationToken);
}

std::string NodeConcept::kind() const { return KTLKeywords::conceptKeyword; }

} // namespace Korvid::KTLP
