#pragma once

#include "Korvid_Type.h"

#include <memory>
#include <string>

namespace Korvid {

// optional<T> (code 20): an optional value of the element type.
class TypeOptional : public Type {
public:
    ~TypeOptional() override;

    // Refuses a concept-like element (expectedKey).
    static std::shared_ptr<TypeOptional> make(const std::shared_ptr<Type>& elementType);
    static std::shared_ptr<TypeOptional> cast(const std::shared_ptr<Type>& type);

    std::string representationIn(const NameSpace& nameSpace) const override;

    const std::shared_ptr<Type>& elementType() const { return _elementType; }

private:
    TypeOptional(std::shared_ptr<Type> elementType, const UUId& runtimeId);

    std::shared_ptr<Type> _elementType;
};

} // namespace Korvid
