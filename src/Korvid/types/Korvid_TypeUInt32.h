#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type uint32 (code 4).
class TypeUInt32 : public TypePrimitive {
public:
    TypeUInt32(TypeName typeName, const UUId& runtimeId);
    ~TypeUInt32() override;

    static std::shared_ptr<TypeUInt32> instance();
};

} // namespace Korvid
