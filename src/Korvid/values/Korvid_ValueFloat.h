#pragma once

#include "Korvid_ValueScalar.h"

#include <string>

namespace Korvid {

class TypeFloat;

// The float value (code 10). NaN equals NaN and orders below -inf; +0.0 equals -0.0.
class ValueFloat final : public ValueScalar<ValueFloat, float, TypeFloat, TypeCode::Float> {
public:
    using ValueScalar::ValueScalar;

    static const std::string& component();
};

// Instantiated once, in the source file, where the type class is complete.
extern template class ValueScalar<ValueFloat, float, TypeFloat, TypeCode::Float>;

} // namespace Korvid
