/*
 * A literal made of other literals, nested lists included, whose ownership it shares.
 */
#pragma once

#include "Korvid_KTLPLiteral.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid::KTLP {

class LiteralList final : public Literal {
public:
    explicit LiteralList(antlr4::Token* token) : Literal(token) {}
    static std::shared_ptr<LiteralList> make(antlr4::Token* token);
    std::string value() const override;
    // With members written ".a" and ".b" this gives "{.a, .b}", and value() the same without
    // braces.
    std::string representation() const override { return "{" + value() + "}"; }

    // Starts empty and is filled from outside; the order here is the order in the text.
    std::vector<std::shared_ptr<Literal>> members;
};

} // namespace Korvid::KTLP
