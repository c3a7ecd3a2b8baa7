#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type double (code 11).
class TypeDouble : public TypePrimitive {
public:
    TypeDouble(TypeName typeName, const UUId& runtimeId);
    ~TypeDouble() override;

    static std::shared_ptr<TypeDouble> instance();
};

} // namespace Korvid
