/*
 * Makes the shared number literal; its kind and canonical text keep their defaults.
 */
#include "Korvid_KTLPLiteralNumber.h"

namespace Korvid::KTLP {

std::shared_ptr<LiteralNumber> LiteralNumber::make(antlr4::Token* token, std::string text) {
    return std::make_shared<LiteralNumber>(token, std::move(text));
}

} // namespace Korvid::KTLP
