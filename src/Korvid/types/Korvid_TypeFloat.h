#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type float (code 10).
class TypeFloat : public TypePrimitive {
public:
    TypeFloat(TypeName typeName, const UUId& runtimeId);
    ~TypeFloat() override;

    static std::shared_ptr<TypeFloat> instance();
};

} // namespace Korvid
