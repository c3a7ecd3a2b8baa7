/*
 * Makes the shared uuid literal; the text is not checked here.
 */
#include "Korvid_KTLPLiteralUUId.h"

namespace Korvid::KTLP {

std::shared_ptr<LiteralUUId> LiteralUUId::make(antlr4::Token* token, std::string text) {
    return std::make_shared<LiteralUUId>(token, std::move(text));
}

} // namespace Korvid::KTLP
