#pragma once

#include "Korvid_ValueScalar.h"

#include <cstdint>
#include <string>

namespace Korvid {

class TypeUInt16;

// The uint16 value (code 3).
class ValueUInt16 final : public ValueScalar<ValueUInt16, uint16_t, TypeUInt16, TypeCode::UInt16> {
public:
    using ValueScalar::ValueScalar;

    static const std::string& component();
};

// Instantiated once, in the source file, where the type class is complete.
extern template class ValueScalar<ValueUInt16, uint16_t, TypeUInt16, TypeCode::UInt16>;

} // namespace Korvid
