#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type uuid (code 14).
class TypeUUId : public TypePrimitive {
public:
    TypeUUId(TypeName typeName, const UUId& runtimeId);
    ~TypeUUId() override;

    static std::shared_ptr<TypeUUId> instance();
};

} // namespace Korvid
