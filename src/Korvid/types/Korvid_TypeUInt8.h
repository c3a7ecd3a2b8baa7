#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type uint8 (code 2).
class TypeUInt8 : public TypePrimitive {
public:
    TypeUInt8(TypeName typeName, const UUId& runtimeId);
    ~TypeUInt8() override;

    static std::shared_ptr<TypeUInt8> instance();
};

} // namespace Korvid
