/*
 * Makes the shared literal for true from its token alone.
 */
#include "Korvid_KTLPLiteralBoolTrue.h"

namespace Korvid::KTLP {

std::shared_ptr<LiteralBoolTrue> LiteralBoolTrue::make(antlr4::Token* token) {
    return std::make_shared<LiteralBoolTrue>(token);
}

} // namespace Korvid::KTLP
