/*
 * Builds enumeration nodes from a namespace and three tokens. Cases are not passed in, so they
 * have to be attached once the node exists.
 */
#include "Korvid_KTLPNodeEnumeration.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

// The parameter nameSpace is moved from here; any code added to the body would have to use
// this->nameSpace instead.
NodeEnumeration::NodeEnumeration(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                                 antlr4::Token* documentationToken)
    : nameSpace(std::move(nameSpace)), nameToken(nameToken), documentationToken(documentationToken),
      startToken(startToken) {}

std::shared_ptr<NodeEnumeration> NodeEnumeration::make(NameSpace nameSpace, antlr4::Token* startToken,
                                                       antlr4::Token* nameToken, antlr4::Token* documentationToken) {
    return std::make_shared<NodeEnumeration>(std::move(nameSpace), startToken, nameToken, documentationToken);
}

// Returns the keyword of the declaration, not the name of the enumeration.
std::string NodeEnumeration::kind() const { return KTLKeywords::enumKeyword; }

} // namespace Korvid::KTLP
