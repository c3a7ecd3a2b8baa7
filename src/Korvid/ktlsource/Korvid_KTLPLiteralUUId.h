#pragma once

#include "Korvid_KTLPLiteralValue.h"

#include <memory>
#include <string>

namespace Korvid::KTLP {

// The uuid between the braces, letter case as written.
class LiteralUUId final : public LiteralValue {
public:
    using LiteralValue::LiteralValue;
    static std::shared_ptr<LiteralUUId> make(antlr4::Token* token, std::string text);
    std::string representation() const override { return "{" + text() + "}"; }
};

} // namespace Korvid::KTLP
