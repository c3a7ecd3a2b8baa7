#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type int32 (code 8).
class TypeInt32 : public TypePrimitive {
public:
    TypeInt32(TypeName typeName, const UUId& runtimeId);
    ~TypeInt32() override;

    static std::shared_ptr<TypeInt32> instance();
};

} // namespace Korvid
