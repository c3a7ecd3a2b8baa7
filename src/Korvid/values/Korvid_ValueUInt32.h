#pragma once

#include "Korvid_ValueScalar.h"

#include <cstdint>
#include <string>

namespace Korvid {

class TypeUInt32;

// The uint32 value (code 4).
class ValueUInt32 final : public ValueScalar<ValueUInt32, uint32_t, TypeUInt32, TypeCode::UInt32> {
public:
    using ValueScalar::ValueScalar;

    static const std::string& component();
};

// Instantiated once, in the source file, where the type class is complete.
extern template class ValueScalar<ValueUInt32, uint32_t, TypeUInt32, TypeCode::UInt32>;

} // namespace Korvid
