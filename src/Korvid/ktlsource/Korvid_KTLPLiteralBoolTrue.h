/*
 * A literal whose text is always "true": it is fixed here and not read from the token.
 */
#pragma once

#include "Korvid_KTLPLiteralValue.h"

#include <memory>

namespace Korvid::KTLP {

class LiteralBoolTrue final : public LiteralValue {
public:
    explicit LiteralBoolTrue(antlr4::Token* token) : LiteralValue(token, "true") {}
    static std::shared_ptr<LiteralBoolTrue> make(antlr4::Token* token);
};

} // namespace Korvid::KTLP
