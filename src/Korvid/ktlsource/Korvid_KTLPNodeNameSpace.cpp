/*
 * Creates namespace nodes from a ready NameSpace value and the tokens it was written with.
 */
#include "Korvid_KTLPNodeNameSpace.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

// The value is moved in and not derived from the tokens, so agreement between the two is up to the
// caller.
NodeNameSpace::NodeNameSpace(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                             antlr4::Token* uuidToken)
    : nameSpace(std::move(nameSpace)), nameToken(nameToken), uuidToken(uuidToken), startToken(startToken) {}

std::shared_ptr<NodeNameSpace> NodeNameSpace::make(NameSpace nameSpace, antlr4::Token* startToken,
                                                   antlr4::Token* nameToken, antlr4::Token* uuidToken) {
    return std::make_shared<NodeNameSpace>(std::move(nameSpace), startToken, nameToken, uuidToken);
}

std::string NodeNameSpace::kind() const { return KTLKeywords::namespaceKeyword; }

} // namespace Korvid::KTLP
