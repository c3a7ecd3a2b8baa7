#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type bool (code 1).
class TypeBool : public TypePrimitive {
public:
    TypeBool(TypeName typeName, const UUId& runtimeId);
    ~TypeBool() override;

    static std::shared_ptr<TypeBool> instance();
};

} // namespace Korvid
