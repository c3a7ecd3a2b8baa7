#pragma once

#include "Korvid_ValueScalar.h"

#include <cstdint>
#include <string>

namespace Korvid {

class TypeInt16;

// The int16 value (code 7).
class ValueInt16 final : public ValueScalar<ValueInt16, int16_t, TypeInt16, TypeCode::Int16> {
public:
    using ValueScalar::ValueScalar;

    static const std::string& component();
};

// Instantiated once, in the source file, where the type class is complete.
extern template class ValueScalar<ValueInt16, int16_t, TypeInt16, TypeCode::Int16>;

} // namespace Korvid
