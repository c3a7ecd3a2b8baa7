#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type int8 (code 6).
class TypeInt8 : public TypePrimitive {
public:
    TypeInt8(TypeName typeName, const UUId& runtimeId);
    ~TypeInt8() override;

    static std::shared_ptr<TypeInt8> instance();
};

} // namespace Korvid
