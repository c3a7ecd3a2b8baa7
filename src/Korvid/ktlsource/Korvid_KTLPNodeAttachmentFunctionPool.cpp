/*
 * Builds the nodes for pools of attachment functions and reads their uuid from the source token.
 * The pool is created first, without functions, and these are added to its list afterwards.
 */
#include "Korvid_KTLPNodeAttachmentFunctionPool.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"

namespace Korvid::KTLP {

// The uuid token comes third, before the documentation; all four share one type, so the compiler
// does not catch a wrong order.
NodeAttachmentFunctionPool::NodeAttachmentFunctionPool(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                       antlr4::Token* uuidToken, antlr4::Token* documentationToken)
    : nameToken(nameToken), uuidToken(uuidToken), documentationToken(documentationToken), startToken(startToken) {}

std::shared_ptr<NodeAttachmentFunctionPool> NodeAttachmentFunctionPool::make(antlr4::Token* startToken,
                                                                             antlr4::Token* nameToken,
                                                                             antlr4::Token* uuidToken,
                                                                             antlr4::Token* documentationToken) {
    return std::make_shared<NodeAttachmentFunctionPool>(startToken, nameToken, uuidToken, documentationToken);
}

std::string NodeAttachmentFunctionPool::kind() const { return KTLKeywords::attachmentFunctionPoolKeyword; }

// Parsed anew from the token on each call, with the text trimmed by 1 at its ends first. A null
// token passes on an empty text.
UUId NodeAttachmentFunctionPool::uuid() const { return UUId::parse(StringHelper::trimEnds(tokenText(uuidToken), 1)); }

} // namespace Korvid::KTLP
