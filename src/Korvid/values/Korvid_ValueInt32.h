#pragma once

#include "Korvid_ValueScalar.h"

#include <cstdint>
#include <string>

namespace Korvid {

class TypeInt32;

// The int32 value (code 8).
class ValueInt32 final : public ValueScalar<ValueInt32, int32_t, TypeInt32, TypeCode::Int32> {
public:
    using ValueScalar::ValueScalar;

    static const std::string& component();
};

// Instantiated once, in the source file, where the type class is complete.
extern template class ValueScalar<ValueInt32, int32_t, TypeInt32, TypeCode::Int32>;

} // namespace Korvid
