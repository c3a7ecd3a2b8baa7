/*
 * Creates structure nodes, which carry the namespace of their declaration, and names their kind by
 * the struct keyword.
 */
#include "Korvid_KTLPNodeStructure.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

// Takes no fields; they have to be added to the node before a check walks them.
NodeStructure::NodeStructure(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                             antlr4::Token* documentationToken)
    : nameSpace(std::move(nameSpace)), nameToken(nameToken), documentationToken(documentationToken),
      startToken(startToken) {}

std::shared_ptr<NodeStructure> NodeStructure::make(NameSpace nameSpace, antlr4::Token* startToken,
                                                   antlr4::Token* nameToken, antlr4::Token* documentationToken) {
    return std::make_shared<NodeStructure>(std::move(nameSpace), startToken, nameToken, documentationToken);
}

std::string NodeStructure::kind() const { return KTLKeywords::structKeyword; }

} // namespace Korvid::KTLP
