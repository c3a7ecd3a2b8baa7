/*
 * Creates literals under shared ownership and puts a list's text together from its members. The
 * factories take the token a literal is tied to and, where the text varies, the text, which is
 * moved into the node.
 */
#include "Korvid_KTLPLiteral.h"

#include "Korvid_StringHelper.h"

namespace Korvid::KTLP {

std::shared_ptr<LiteralBoolFalse> LiteralBoolFalse::make(antlr4::Token* token) {
    return std::make_shared<LiteralBoolFalse>(token);
}

std::shared_ptr<LiteralBoolTrue> LiteralBoolTrue::make(antlr4::Token* token) {
    return std::make_shared<LiteralBoolTrue>(token);
}

std::shared_ptr<LiteralEnumerationCase> LiteralEnumerationCase::make(antlr4::Token* token, std::string text) {
    return std::make_shared<LiteralEnumerationCase>(token, std::move(text));
}

std::shared_ptr<LiteralNumber> LiteralNumber::make(antlr4::Token* token, std::string text) {
    return std::make_shared<LiteralNumber>(token, std::move(text));
}

std::shared_ptr<LiteralString> LiteralString::make(antlr4::Token* token, std::string text) {
    return std::make_shared<LiteralString>(token, std::move(text));
}

std::shared_ptr<LiteralUUId> LiteralUUId::make(antlr4::Token* token, std::string text) {
    return std::make_shared<LiteralUUId>(token, std::move(text));
}

std::shared_ptr<LiteralList> LiteralList::make(antlr4::Token* token) { return std::make_shared<LiteralList>(token); }

// Asks members for representation() rather than value(), so they appear as messages show them,
// whatever their kind. Two members shown as 1 and 2 give "1, 2".
std::string LiteralList::value() const {
    std::vector<std::string> texts;
    texts.reserve(members.size());
    for (const auto& member : members)
        texts.push_back(member->representation());
    return StringHelper::join(texts, ", ");
}

} // namespace Korvid::KTLP
