/*
 * Builds club nodes from a namespace and three tokens, and gives them the club keyword as their
 * kind.
 */
#include "Korvid_KTLPNodeClub.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

NodeClub::NodeClub(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                   antlr4::Token* documentationToken)
    : nameSpace(std::move(nameSpace)), nameToken(nameToken), documentationToken(documentationToken),
      startToken(startToken) {}

std::shared_ptr<NodeClub> NodeClub::make(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                                         antlr4::Token* documentationToken) {
    // nameSpace was taken by value, so moving it hands on this function's own object instead of
    // copying it again.
    return std::make_shared<NodeClub>(std::move(nameSpace), startToken, nameToken, documentationToken);
}

std::string NodeClub::kind() const { return KTLKeywords::clubKeyword; }

} // namespace Korvid::KTLP
