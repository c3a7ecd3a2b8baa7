/*
 * Node for a declared club. It holds its namespace by value but only points to its tokens, so its
 * name can be read only while they live.
 */
#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <string>

namespace Korvid::KTLP {

class NodeClub final : public Node {
public:
    NodeClub(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
             antlr4::Token* documentationToken);
    static std::shared_ptr<NodeClub> make(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                                          antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }
    // Built from the two parts on each call, so a change to nameSpace or nameToken shows at once.
    TypeName typeName() const { return TypeName(nameSpace, tokenText(nameToken)); }

    NameSpace nameSpace;
    antlr4::Token* nameToken;
    antlr4::Token* documentationToken;
    antlr4::Token* startToken;
};

} // namespace Korvid::KTLP
