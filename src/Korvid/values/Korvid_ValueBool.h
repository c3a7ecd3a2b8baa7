#pragma once

#include "Korvid_ValueScalar.h"

#include <string>

namespace Korvid {

class TypeBool;

// The bool value (code 1). Exactly two objects exist: True and False.
class ValueBool final : public ValueScalar<ValueBool, bool, TypeBool, TypeCode::Bool> {
public:
    using ValueScalar::ValueScalar;

    static const std::string& component();
};

// Instantiated once, in the source file, where the type class is complete.
extern template class ValueScalar<ValueBool, bool, TypeBool, TypeCode::Bool>;

} // namespace Korvid
