#pragma once

#include "Korvid_ValueScalar.h"

#include <cstdint>
#include <string>

namespace Korvid {

class TypeUInt64;

// The uint64 value (code 5).
class ValueUInt64 final : public ValueScalar<ValueUInt64, uint64_t, TypeUInt64, TypeCode::UInt64> {
public:
    using ValueScalar::ValueScalar;

    static const std::string& component();
};

// Instantiated once, in the source file, where the type class is complete.
extern template class ValueScalar<ValueUInt64, uint64_t, TypeUInt64, TypeCode::UInt64>;

} // namespace Korvid
