/*
 * Holds one structure field as the tokens that delimit it, its type and its default value.
 */
#pragma once

#include "Korvid_KTLPNode.h"

#include <memory>
#include <string>

namespace Korvid::KTLP {

// A forward declaration is enough, since only a shared_ptr to it is held.
class Literal;

// A field of a structure.
class StructureField {
public:
    StructureField(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* documentationToken);
    static std::shared_ptr<StructureField> make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                antlr4::Token* documentationToken);
    std::string name() const { return tokenText(nameToken); }

    // The tokens are not owned here, so they must stay alive for as long as the field is used,
    // including by name().
    antlr4::Token* startToken;
    antlr4::Token* nameToken;
    antlr4::Token* documentationToken;
    antlr4::Token* stopToken = nullptr;
    antlr4::Token* defaultValueStartToken = nullptr;
    antlr4::Token* defaultValueStopToken = nullptr;
    std::shared_ptr<Node> type;
    std::shared_ptr<Literal> defaultValue;
};

} // namespace Korvid::KTLP
