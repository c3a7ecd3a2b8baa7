#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type int16 (code 7).
class TypeInt16 : public TypePrimitive {
public:
    TypeInt16(TypeName typeName, const UUId& runtimeId);
    ~TypeInt16() override;

    static std::shared_ptr<TypeInt16> instance();
};

} // namespace Korvid
