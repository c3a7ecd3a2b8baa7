/*
 * Base for literals that are one piece of text, held apart from the token they begin at.
 */
#pragma once

#include "Korvid_KTLPLiteral.h"

#include <string>
#include <utility>

namespace Korvid::KTLP {

class LiteralValue : public Literal {
public:
    LiteralValue(antlr4::Token* token, std::string text) : Literal(token), _text(std::move(text)) {}
    std::string value() const override { return _text; }
    // The reference is valid only while this literal lives; value() returns a copy.
    const std::string& text() const { return _text; }

private:
    std::string _text;
};

} // namespace Korvid::KTLP
