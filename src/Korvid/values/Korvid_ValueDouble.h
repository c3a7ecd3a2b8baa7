#pragma once

#include "Korvid_ValueScalar.h"

#include <string>

namespace Korvid {

class TypeDouble;

// The double value (code 11). NaN equals NaN and orders below -inf; +0.0 equals -0.0.
class ValueDouble final : public ValueScalar<ValueDouble, double, TypeDouble, TypeCode::Double> {
public:
    using ValueScalar::ValueScalar;

    static const std::string& component();
};

// Instantiated once, in the source file, where the type class is complete.
extern template class ValueScalar<ValueDouble, double, TypeDouble, TypeCode::Double>;

} // namespace Korvid
