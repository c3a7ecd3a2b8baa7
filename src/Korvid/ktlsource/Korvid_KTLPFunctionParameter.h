/*
 * Holds one function parameter through raw token pointers that it does not own, while the node of
 * its type is shared.
 */
#pragma once

#include "Korvid_KTLPNode.h"

#include <memory>
#include <string>

namespace Korvid::KTLP {

// A parameter of a function.
class FunctionParameter {
public:
    FunctionParameter(antlr4::Token* token, antlr4::Token* identifier);
    static std::shared_ptr<FunctionParameter> make(antlr4::Token* token, antlr4::Token* identifier);
    std::string name() const { return tokenText(identifier); }

    antlr4::Token* token;
    antlr4::Token* identifier;
    antlr4::Token* stop = nullptr;
    // Null after construction, so code that reads it early must test it.
    std::shared_ptr<Node> type;
};

} // namespace Korvid::KTLP
