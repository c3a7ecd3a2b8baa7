#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type blob (code 16).
class TypeBlob : public TypePrimitive {
public:
    TypeBlob(TypeName typeName, const UUId& runtimeId);
    ~TypeBlob() override;

    static std::shared_ptr<TypeBlob> instance();
};

} // namespace Korvid
