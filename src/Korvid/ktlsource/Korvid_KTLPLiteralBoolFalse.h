/*
 * A literal whose text is fixed to "false", so only the token differs from one to another.
 */
#pragma once

#include "Korvid_KTLPLiteralValue.h"

#include <memory>

namespace Korvid::KTLP {

class LiteralBoolFalse final : public LiteralValue {
public:
    explicit LiteralBoolFalse(antlr4::Token* token) : LiteralValue(token, "false") {}
    static std::shared_ptr<LiteralBoolFalse> make(antlr4::Token* token);
};

} // namespace Korvid::KTLP
