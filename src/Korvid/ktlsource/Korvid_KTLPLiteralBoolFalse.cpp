/*
 * Builds a false literal for one token, owned through a shared_ptr.
 */
#include "Korvid_KTLPLiteralBoolFalse.h"

namespace Korvid::KTLP {

std::shared_ptr<LiteralBoolFalse> LiteralBoolFalse::make(antlr4::Token* token) {
    return std::make_shared<LiteralBoolFalse>(token);
}

} // namespace Korvid::KTLP
