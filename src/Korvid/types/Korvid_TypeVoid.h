#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type void (code 0).
class TypeVoid : public TypePrimitive {
public:
    TypeVoid(TypeName typeName, const UUId& runtimeId);
    ~TypeVoid() override;

    static std::shared_ptr<TypeVoid> instance();
};

} // namespace Korvid
