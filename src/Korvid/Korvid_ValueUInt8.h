/*
 * Defines the uint8 value, which takes its constructors and behaviour from ValueScalar and adds
 * its component name.
 */
#pragma once

#include "Korvid_ValueScalar.h"

#include <cstdint>
#include <string>

namespace Korvid {

class TypeUInt8;

// The uint8 value (code 2).
class ValueUInt8 final : public ValueScalar<ValueUInt8, uint8_t, TypeUInt8, TypeCode::UInt8> {
public:
    using ValueScalar::ValueScalar;

    static const std::string& component();
};

} // namespace Korvid
