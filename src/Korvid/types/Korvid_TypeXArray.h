#pragma once

#include "Korvid_Type.h"

#include <memory>
#include <string>

namespace Korvid {

class TypeVector;

// xarray<T> (code 24): a list addressed by stable positions.
class TypeXArray : public Type {
public:
    ~TypeXArray() override;

    // Refuses a concept-like element (expectedKey).
    static std::shared_ptr<TypeXArray> make(const std::shared_ptr<Type>& elementType);
    static std::shared_ptr<TypeXArray> cast(const std::shared_ptr<Type>& type);

    std::string representationIn(const NameSpace& nameSpace) const override;

    const std::shared_ptr<Type>& elementType() const { return _elementType; }
    // vector<T>, the type of all elements listed; not part of the id.
    const std::shared_ptr<TypeVector>& elementsType() const { return _elementsType; }

private:
    TypeXArray(std::shared_ptr<Type> elementType, std::shared_ptr<TypeVector> elementsType, const UUId& runtimeId);

    std::shared_ptr<Type> _elementType;
    std::shared_ptr<TypeVector> _elementsType;
};

} // namespace Korvid
