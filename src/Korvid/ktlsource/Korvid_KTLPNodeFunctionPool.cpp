/*
 * Creates function pool nodes and turns the uuid token into a UUId on request.
 */
#include "Korvid_KTLPNodeFunctionPool.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"

namespace Korvid::KTLP {

NodeFunctionPool::NodeFunctionPool(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* uuidToken,
                                   antlr4::Token* documentationToken)
    : nameToken(nameToken), uuidToken(uuidToken), documentationToken(documentationToken), startToken(startToken) {}

std::shared_ptr<NodeFunctionPool> NodeFunctionPool::make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                         antlr4::Token* uuidToken, antlr4::Token* documentationToken) {
    return std::make_shared<NodeFunctionPool>(startToken, nameToken, uuidToken, documentationToken);
}

std::string NodeFunctionPool::kind() const { return KTLKeywords::functionPoolKeyword; }

// The token's text still has its braces, so one character is cut from each end before parsing. The
// parse runs per call, so a malformed uuid raises here and not when the node is built.
UUId NodeFunctionPool::uuid() const { return UUId::parse(StringHelper::trimEnds(tokenText(uuidToken), 1)); }

} // namespace Korvid::KTLP
