/*
 * Tree node for one function of a pool: its name and documentation tokens, a list of parameters,
 * and a return type that is itself a node.
 */
#pragma once

#include "Korvid_KTLPFunctionParameter.h"
#include "Korvid_KTLPNode.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid::KTLP {

class NodeFunction final : public Node {
public:
    NodeFunction(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* documentationToken);
    static std::shared_ptr<NodeFunction> make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                              antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }

    antlr4::Token* nameToken;
    antlr4::Token* documentationToken;
    std::vector<std::shared_ptr<FunctionParameter>> parameters;
    // Null until assigned, since the constructor takes no type; test it before dereferencing.
    std::shared_ptr<Node> returnType;
    antlr4::Token* startToken;
};

} // namespace Korvid::KTLP
