#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type int64 (code 9).
class TypeInt64 : public TypePrimitive {
public:
    TypeInt64(TypeName typeName, const UUId& runtimeId);
    ~TypeInt64() override;

    static std::shared_ptr<TypeInt64> instance();
};

} // namespace Korvid
