/*
 * Tree node that groups functions under a name and a uuid. Shared pointers hold the function
 * nodes, while the tokens are plain pointers that the node does not free.
 */
#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_KTLPNodeFunction.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid::KTLP {

class NodeFunctionPool final : public Node {
public:
    NodeFunctionPool(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* uuidToken,
                     antlr4::Token* documentationToken);
    static std::shared_ptr<NodeFunctionPool> make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                  antlr4::Token* uuidToken, antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }
    // The uuid written between the braces; raises the UUId error for a malformed one.
    UUId uuid() const;

    antlr4::Token* nameToken;
    // Kept as a token and not parsed up front, so a node can exist with a malformed uuid until
    // uuid() is called.
    antlr4::Token* uuidToken;
    antlr4::Token* documentationToken;
    std::vector<std::shared_ptr<NodeFunction>> functions;
    antlr4::Token* startToken;
};

} // namespace Korvid::KTLP
