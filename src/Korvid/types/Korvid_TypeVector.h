#pragma once

#include "Korvid_Type.h"

#include <memory>
#include <string>

namespace Korvid {

// vector<T> (code 21): a list of elements.
class TypeVector : public Type {
public:
    ~TypeVector() override;

    // Refuses a concept-like element (expectedKey).
    static std::shared_ptr<TypeVector> make(const std::shared_ptr<Type>& elementType);
    static std::shared_ptr<TypeVector> cast(const std::shared_ptr<Type>& type);
    // The process-wide vector<any>, built on first use.
    static std::shared_ptr<TypeVector> vectorOfAny();

    std::string representationIn(const NameSpace& nameSpace) const override;

    const std::shared_ptr<Type>& elementType() const { return _elementType; }

private:
    TypeVector(std::shared_ptr<Type> elementType, const UUId& runtimeId);

    std::shared_ptr<Type> _elementType;
};

} // namespace Korvid
