#pragma once

#include <memory>
#include <string>

namespace antlr4 {
class Token;
}

namespace Korvid::KTLP {

// A parse node: a declaration or a type expression of a parsed KTL source.
// Nodes point to the tokens of their parse (not owned); they are read only
// while the parse's token stream lives.
class Node {
public:
    virtual ~Node() = default;

    // The token the node is reported at.
    virtual antlr4::Token* token() const = 0;
    // The keyword of the node's kind.
    virtual std::string kind() const = 0;
    // The declared name, or the canonical text of a type expression.
    virtual std::string representation() const = 0;

    // The last token of the declaration or expression.
    antlr4::Token* stopToken = nullptr;
};

// The text of a token, or "" for none.
std::string tokenText(const antlr4::Token* token);

// "keyword<inside>": the canonical text of a bracketed type expression.
std::string bracketedType(const std::string& keyword, const std::string& inside);

} // namespace Korvid::KTLP
