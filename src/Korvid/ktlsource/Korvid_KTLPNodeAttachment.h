/*
 * Node for one attachment declaration, which ties a name and a document type to a key. The
 * constructor sets the namespace and the tokens, while the document type and the resolved key are
 * filled in later. Names are read from the tokens on each call.
 */
#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <optional>
#include <string>

namespace Korvid::KTLP {

class NodeAttachment final : public Node {
public:
    NodeAttachment(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* keyToken,
                   antlr4::Token* documentationToken);
    static std::shared_ptr<NodeAttachment> make(NameSpace nameSpace, antlr4::Token* startToken,
                                                antlr4::Token* nameToken, antlr4::Token* keyToken,
                                                antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }
    // The key is not part of this name, so attachments of one name on different keys in a
    // namespace are told apart by identity().
    TypeName typeName() const { return TypeName(nameSpace, tokenText(nameToken)); }
    std::string keyName() const { return tokenText(keyToken); }
    // "Space::Key.name", the key as written.
    std::string identity() const;

    NameSpace nameSpace;
    antlr4::Token* nameToken;
    antlr4::Token* keyToken;
    // Null until set; the namespace dependency pass skips a null type.
    std::shared_ptr<Node> documentType;
    antlr4::Token* documentationToken;
    // Empty until resolved; keyName() gives the written form regardless.
    std::optional<TypeName> resolvedKey;
    antlr4::Token* startToken;
};

} // namespace Korvid::KTLP
