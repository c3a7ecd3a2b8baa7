#pragma once

#include "Korvid_ValueScalar.h"

#include <cstdint>
#include <string>

namespace Korvid {

class TypeInt64;

// The int64 value (code 9).
class ValueInt64 final : public ValueScalar<ValueInt64, int64_t, TypeInt64, TypeCode::Int64> {
public:
    using ValueScalar::ValueScalar;

    static const std::string& component();
};

// Instantiated once, in the source file, where the type class is complete.
extern template class ValueScalar<ValueInt64, int64_t, TypeInt64, TypeCode::Int64>;

} // namespace Korvid
