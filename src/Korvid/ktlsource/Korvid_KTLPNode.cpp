/*
 * Text helpers for the names and type expressions of nodes.
 */
#include "Korvid_KTLPNode.h"

#include <Token.h>

namespace Korvid::KTLP {

// getText() needs the full Token type, which the header only declares forward.
std::string tokenText(const antlr4::Token* token) { return token ? token->getText() : std::string(); }

std::string bracketedType(const std::string& keyword, const std::string& inside) { return keyword + "<" + inside + ">"; }

} // namespace Korvid::KTLP
