#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Korvid {

// Booleans and the ten numeric kinds from text, and narrowing of 64-bit
// numbers. It has no component of its own: the raising operations take the
// caller's component and function and report the caller's text.
class NumericParser {
public:
    // Never throw; empty when the text is no number of the kind or out of its range.
    static std::optional<bool> tryParseBool(const std::string& text);
    static std::optional<uint8_t> tryParseUInt8(const std::string& text);
    static std::optional<uint16_t> tryParseUInt16(const std::string& text);
    static std::optional<uint32_t> tryParseUInt32(const std::string& text);
    static std::optional<uint64_t> tryParseUInt64(const std::string& text);
    static std::optional<int8_t> tryParseInt8(const std::string& text);
    static std::optional<int16_t> tryParseInt16(const std::string& text);
    static std::optional<int32_t> tryParseInt32(const std::string& text);
    static std::optional<int64_t> tryParseInt64(const std::string& text);
    static std::optional<float> tryParseFloat(const std::string& text);
    static std::optional<double> tryParseDouble(const std::string& text);

    // Raise NumericParserErrors: the conversion error first, then the range error.
    static uint8_t parseUInt8(const std::string& component, const std::string& function, const std::string& text);
    static uint16_t parseUInt16(const std::string& component, const std::string& function, const std::string& text);
    static uint32_t parseUInt32(const std::string& component, const std::string& function, const std::string& text);
    static uint64_t parseUInt64(const std::string& component, const std::string& function, const std::string& text);
    static int8_t parseInt8(const std::string& component, const std::string& function, const std::string& text);
    static int16_t parseInt16(const std::string& component, const std::string& function, const std::string& text);
    static int32_t parseInt32(const std::string& component, const std::string& function, const std::string& text);
    static int64_t parseInt64(const std::string& component, const std::string& function, const std::string& text);
    static float parseFloat(const std::string& component, const std::string& function, const std::string& text);
    static double parseDouble(const std::string& component, const std::string& function, const std::string& text);

    // Raise NumericParserErrors::notInRange when the value does not fit.
    static uint8_t narrowUInt8(const std::string& component, const std::string& function, uint64_t value);
    static uint16_t narrowUInt16(const std::string& component, const std::string& function, uint64_t value);
    static uint32_t narrowUInt32(const std::string& component, const std::string& function, uint64_t value);
    static int8_t narrowInt8(const std::string& component, const std::string& function, int64_t value);
    static int16_t narrowInt16(const std::string& component, const std::string& function, int64_t value);
    static int32_t narrowInt32(const std::string& component, const std::string& function, int64_t value);
    static float narrowFloat(const std::string& component, const std::string& function, double value);
};

} // namespace Korvid
