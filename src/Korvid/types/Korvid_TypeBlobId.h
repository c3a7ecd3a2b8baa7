#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type blob_id (code 12).
class TypeBlobId : public TypePrimitive {
public:
    TypeBlobId(TypeName typeName, const UUId& runtimeId);
    ~TypeBlobId() override;

    static std::shared_ptr<TypeBlobId> instance();
};

} // namespace Korvid
