/*
 * Holds an enumeration case used as a literal, together with its token.
 */
#pragma once

#include "Korvid_KTLPLiteralValue.h"

#include <memory>
#include <string>

namespace Korvid::KTLP {

// A case name without its point.
class LiteralEnumerationCase final : public LiteralValue {
public:
    using LiteralValue::LiteralValue;
    static std::shared_ptr<LiteralEnumerationCase> make(antlr4::Token* token, std::string text);
    // Only this form has the point: for text "red" it gives ".red", while value() gives "red".
    std::string representation() const override { return "." + text(); }
};

} // namespace Korvid::KTLP
