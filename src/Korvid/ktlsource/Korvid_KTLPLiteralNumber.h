#pragma once

#include "Korvid_KTLPLiteralValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Korvid::KTLP {

// A number as written; the default-value check settles a float or double one.
class LiteralNumber final : public LiteralValue {
public:
    using LiteralValue::LiteralValue;
    static std::shared_ptr<LiteralNumber> make(antlr4::Token* token, std::string text);

    // 0 not settled (an integer as written), 1 float, 2 double.
    int32_t kind() const { return _kind; }
    const std::string& canonicalText() const { return _canonicalText; }
    void setKind(int32_t kind) { _kind = kind; }
    void setCanonicalText(std::string text) { _canonicalText = std::move(text); }

private:
    int32_t _kind = 0;
    std::string _canonicalText;
};

} // namespace Korvid::KTLP
