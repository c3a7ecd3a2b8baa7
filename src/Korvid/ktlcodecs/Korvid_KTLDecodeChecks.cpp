/*
 * Decides whether a text is spelled the way KTL writes a literal, and holds two refusal texts the
 * decoders share. Numbers pass two gates: small scanners move an index over the text to settle its
 * shape, then NumericParser settles whether the value fits. A scanner that finds nothing returns
 * the index it was given, which is how its callers notice missing digits.
 */
#include "Korvid_KTLDecodeChecks.h"

#include "Korvid_NumericParser.h"
#include "Korvid_StringHelper.h"
#include "Korvid_UUId.h"

namespace Korvid {

const std::string KTLDecodeChecks::tooDeepText =
    "types and literals nest deeper than " + std::to_string(KTLDecodeChecks::maximumDepth) + " levels";

const std::string KTLDecodeChecks::documentationText = "documentation must be valid UTF-8 and must not contain \"\"\"";

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from `at`; returns where they end.
size_t digits(const std::string& text, size_t at) {
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

size_t sign(const std::string& text, size_t at) {
    return at < text.size() && (text[at] == '-' || text[at] == '+') ? at + 1 : at;
}

// [+-]digits
bool isIntegerText(const std::string& text) {
    const size_t start = sign(text, 0);
    // The first test refuses empty text and a lone sign: for "-", start and size are both 1.
    return start < text.size() && digits(text, start) == text.size();
}

// [+-](digits[.digits] | .digits)[(e|E)[+-]digits], or [+-]inf, [+-]nan.
bool isRealText(const std::string& text) {
    size_t at = sign(text, 0);
    const std::string rest = text.substr(at);
    if (rest == "inf" || rest == "nan")
        return true;
    const size_t whole = digits(text, at);
    bool anyDigit = whole > at;
    at = whole;
    if (at < text.size() && text[at] == '.') {
        const size_t fraction = digits(text, at + 1);
        // Digits on one side of the point are enough: "5." and ".5" pass, a lone "." does not.
        anyDigit = anyDigit || fraction > at + 1;
        at = fraction;
    }
    if (!anyDigit)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        const size_t exponent = sign(text, at + 1);
        at = digits(text, exponent);
        // An exponent needs digits: "1e+" leaves both indexes at 3 and is refused, "1e+5" moves on
        // to 4.
        if (at == exponent)
            return false;
    }
    return at == text.size();
}

} // namespace

bool KTLDecodeChecks::isLiteralText(KTLLiteralDomain domain, const std::string& text) {
    switch (domain) {
    case KTLLiteralDomain::Boolean: return NumericParser::tryParseBool(text).has_value();
    case KTLLiteralDomain::Integer:
        // Either range will do: -1 fits only int64, 18446744073709551615 only uint64.
        return isIntegerText(text) &&
               (NumericParser::tryParseInt64(text).has_value() || NumericParser::tryParseUInt64(text).has_value());
    case KTLLiteralDomain::Float: return isRealText(text) && NumericParser::tryParseFloat(text).has_value();
    case KTLLiteralDomain::Double: return isRealText(text) && NumericParser::tryParseDouble(text).has_value();
    case KTLLiteralDomain::UUId: return UUId::tryParse(text).has_value();
    case KTLLiteralDomain::EnumerationCase: return StringHelper::isIdentifier(text);
    default: return true;
    }
}

} // namespace Korvid
