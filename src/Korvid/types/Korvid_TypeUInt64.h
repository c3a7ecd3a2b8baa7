#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type uint64 (code 5).
class TypeUInt64 : public TypePrimitive {
public:
    TypeUInt64(TypeName typeName, const UUId& runtimeId);
    ~TypeUInt64() override;

    static std::shared_ptr<TypeUInt64> instance();
};

} // namespace Korvid
