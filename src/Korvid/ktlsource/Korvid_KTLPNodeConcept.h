/*
 * Node for a declared concept with an optional parent. The parent is held twice: as the token in
 * the source and, after resolution, as a full type name.
 */
#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <optional>
#include <string>

namespace Korvid::KTLP {

class NodeConcept final : public Node {
public:
    NodeConcept(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                antlr4::Token* documentationToken);
    static std::shared_ptr<NodeConcept> make(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                                             antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }
    TypeName typeName() const { return TypeName(nameSpace, tokenText(nameToken)); }
    // The parent as written, "" without "is a".
    std::string parentName() const { return tokenText(isaToken); }

    NameSpace nameSpace;
    antlr4::Token* nameToken;
    // Null means that no parent was written; the namespace dependency pass looks at resolvedParent
    // only when this is set.
    antlr4::Token* isaToken = nullptr;
    antlr4::Token* documentationToken;
    // Empty both without a parent and before resolution, so test isaToken to tell these cases
    // apart.
    std::optional<TypeName> resolvedParent;
    antlr4::Token* startToken;
};

} // namespace Korvid::KTLP
