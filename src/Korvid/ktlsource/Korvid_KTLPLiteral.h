#pragma once

#include <string>

namespace antlr4 {
class Token;
}

namespace Korvid::KTLP {

class Literal {
public:
    explicit Literal(antlr4::Token* token) : _token(token) {}
    virtual ~Literal() = default;

    // The text without decoration; a list's members' representations joined by ", ".
    virtual std::string value() const = 0;
    // The literal as messages show it.
    virtual std::string representation() const { return value(); }

    antlr4::Token* token() const { return _token; }

private:
    antlr4::Token* _token;
};

} // namespace Korvid::KTLP
