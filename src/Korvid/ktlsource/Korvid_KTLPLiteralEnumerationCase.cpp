/*
 * Makes the shared literal for an enumeration case, moving the text into it.
 */
#include "Korvid_KTLPLiteralEnumerationCase.h"

namespace Korvid::KTLP {

std::shared_ptr<LiteralEnumerationCase> LiteralEnumerationCase::make(antlr4::Token* token, std::string text) {
    return std::make_shared<LiteralEnumerationCase>(token, std::move(text));
}

} // namespace Korvid::KTLP
