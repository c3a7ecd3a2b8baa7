#pragma once

#include "Korvid_Type.h"
#include "Korvid_TypeErrors.h"

#include <memory>
#include <string>

namespace Korvid {

// The `cast` of every type kind: the code alone decides, another kind raises
// kindMismatch naming the wanted keyword. For the kinds' .cpp files only.
template <class T>
std::shared_ptr<T> castType(const std::shared_ptr<Type>& type, TypeCode code, const std::string& component,
                            const std::string& keyword) {
    if (type->typeCode() != code)
        throw TypeErrors::kindMismatch(component, "cast", type, keyword);
    return std::static_pointer_cast<T>(type);
}

} // namespace Korvid
