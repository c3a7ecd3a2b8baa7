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

// Instantiated once, in the source file, where the type class is complete.
extern template class ValueScalar<ValueUInt8, uint8_t, TypeUInt8, TypeCode::UInt8>;

} // namespace Korvid
