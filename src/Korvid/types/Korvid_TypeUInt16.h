#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type uint16 (code 3).
class TypeUInt16 : public TypePrimitive {
public:
    TypeUInt16(TypeName typeName, const UUId& runtimeId);
    ~TypeUInt16() override;

    static std::shared_ptr<TypeUInt16> instance();
};

} // namespace Korvid
