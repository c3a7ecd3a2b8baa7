/*
 * Makes the shared string literal, taking the text as given, without adding quotes.
 */
#include "Korvid_KTLPLiteralString.h"

namespace Korvid::KTLP {

std::shared_ptr<LiteralString> LiteralString::make(antlr4::Token* token, std::string text) {
    return std::make_shared<LiteralString>(token, std::move(text));
}

} // namespace Korvid::KTLP
