/*
 * Builds function nodes from their tokens and names their kind by the function keyword.
 */
#include "Korvid_KTLPNodeFunction.h"

#include "Korvid_KTLKeywords.h"

namespace Korvid::KTLP {

// Parameters start empty and returnType null, since neither is an argument; both have to be set on
// the finished node.
NodeFunction::NodeFunction(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* documentationToken)
    : nameToken(nameToken), documentationToken(documentationToken), startToken(startToken) {}

std::shared_ptr<NodeFunction> NodeFunction::make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                 antlr4::Token* documentationToken) {
    return std::make_shared<NodeFunction>(startToken, nameToken, documentationToken);
}

std::string NodeFunction::kind() const { return KTLKeywords::functionKeyword; }

} // namespace Korvid::KTLP
