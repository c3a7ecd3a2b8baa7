/*
 * Builds the function nodes that an attachment function pool holds. They keep only token pointers
 * and take no namespace.
 */
#include "Korvid_KTLPNodeAttachmentFunction.h"

#include "Korvid_KTLKeywords.h"

namespace Korvid::KTLP {

// All three parameters have the same type, so swapped arguments still compile; keep the order
// start, name, documentation.
NodeAttachmentFunction::NodeAttachmentFunction(antlr4::Token* startToken, antlr4::Token* nameToken,
                                               antlr4::Token* documentationToken)
    : nameToken(nameToken), documentationToken(documentationToken), startToken(startToken) {}

std::shared_ptr<NodeAttachmentFunction> NodeAttachmentFunction::make(antlr4::Token* startToken,
                                                                     antlr4::Token* nameToken,
                                                                     antlr4::Token* documentationToken) {
    return std::make_shared<NodeAttachmentFunction>(startToken, nameToken, documentationToken);
}

// The same keyword as for a plain function node, so kind() does not tell the two apart.
std::string NodeAttachmentFunction::kind() const { return KTLKeywords::functionKeyword; }

} // namespace Korvid::KTLP
