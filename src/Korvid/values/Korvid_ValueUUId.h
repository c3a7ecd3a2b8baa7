#pragma once

#include "Korvid_ValueScalar.h"

#include <string>

namespace Korvid {

class TypeUUId;

// The uuid value (code 14); its text is the 36-character lower-case form.
class ValueUUId final : public ValueScalar<ValueUUId, UUId, TypeUUId, TypeCode::UUId> {
public:
    using ValueScalar::ValueScalar;

    static const std::string& component();

    const UUId& uuid() const { return value(); }
};

// Instantiated once, in the source file, where the type class is complete.
extern template class ValueScalar<ValueUUId, UUId, TypeUUId, TypeCode::UUId>;

} // namespace Korvid
