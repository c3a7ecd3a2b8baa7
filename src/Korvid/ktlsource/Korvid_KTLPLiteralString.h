#pragma once

#include "Korvid_KTLPLiteralValue.h"

#include <memory>
#include <string>

namespace Korvid::KTLP {

// The characters between the quotes, escapes as written.
class LiteralString final : public LiteralValue {
public:
    using LiteralValue::LiteralValue;
    static std::shared_ptr<LiteralString> make(antlr4::Token* token, std::string text);
    std::string representation() const override { return "\"" + text() + "\""; }
};

} // namespace Korvid::KTLP
