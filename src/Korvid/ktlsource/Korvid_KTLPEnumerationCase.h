/*
 * Holds one enumeration case as raw pointers to its tokens, which it neither owns nor deletes, so
 * the tokens must outlive it.
 */
#pragma once

#include "Korvid_KTLPNode.h"

#include <memory>
#include <string>

namespace Korvid::KTLP {

// A case of an enumeration.
class EnumerationCase {
public:
    // Public because make_shared constructs the object from outside the class.
    EnumerationCase(antlr4::Token* token, antlr4::Token* identifier, antlr4::Token* documentation);
    static std::shared_ptr<EnumerationCase> make(antlr4::Token* token, antlr4::Token* identifier,
                                                 antlr4::Token* documentation);
    std::string name() const { return tokenText(identifier); }

    antlr4::Token* token;
    antlr4::Token* identifier;
    antlr4::Token* documentation;
    // Not set by the constructor, so it is null until assigned.
    antlr4::Token* stop = nullptr;
};

} // namespace Korvid::KTLP
