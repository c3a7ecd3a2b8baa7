#pragma once

#include "Korvid_ValueScalar.h"

#include <cstdint>
#include <string>

namespace Korvid {

class TypeInt8;

// The int8 value (code 6).
class ValueInt8 final : public ValueScalar<ValueInt8, int8_t, TypeInt8, TypeCode::Int8> {
public:
    using ValueScalar::ValueScalar;

    static const std::string& component();
};

// Instantiated once, in the source file, where the type class is complete.
extern template class ValueScalar<ValueInt8, int8_t, TypeInt8, TypeCode::Int8>;

} // namespace Korvid
