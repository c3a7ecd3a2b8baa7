#pragma once

#include "Korvid_TypePrimitive.h"

#include <memory>

namespace Korvid {

// The scalar type commit_id (code 13).
class TypeCommitId : public TypePrimitive {
public:
    TypeCommitId(TypeName typeName, const UUId& runtimeId);
    ~TypeCommitId() override;

    static std::shared_ptr<TypeCommitId> instance();
};

} // namespace Korvid
