#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type string (code 15).
class TypeString : public TypePrimitive {
public:
    TypeString(TypeName typeName, const UUId& runtimeId);
    ~TypeString() override;

    static std::shared_ptr<TypeString> instance();
};

} // namespace Korvid
