/*
 * Builds attachment nodes and derives their kind and identity. The token pointers are stored as
 * given, and their text is read again on each request.
 */
#include "Korvid_KTLPNodeAttachment.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

// Inside std::move, nameSpace is the parameter, not the member. documentType and resolvedKey are
// not passed in and start empty.
NodeAttachment::NodeAttachment(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                               antlr4::Token* keyToken, antlr4::Token* documentationToken)
    : nameSpace(std::move(nameSpace)), nameToken(nameToken), keyToken(keyToken),
      documentationToken(documentationToken), startToken(startToken) {}

std::shared_ptr<NodeAttachment> NodeAttachment::make(NameSpace nameSpace, antlr4::Token* startToken,
                                                     antlr4::Token* nameToken, antlr4::Token* keyToken,
                                                     antlr4::Token* documentationToken) {
    return std::make_shared<NodeAttachment>(std::move(nameSpace), startToken, nameToken, keyToken,
                                            documentationToken);
}

std::string NodeAttachment::kind() const { return KTLKeywords::attachmentKeyword; }

// Namespace Shop, key token Order and name token note give "Shop::Order.note"; a null token leaves
// its part empty.
std::string NodeAttachment::identity() const { return nameSpace.name() + "::" + keyName() + "." + tokenText(nameToken); }

} // namespace Korvid::KTLP
