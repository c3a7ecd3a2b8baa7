#pragma once

#include "Korvid_Type.h"

#include <memory>
#include <string>

namespace Korvid {

class TypeVector;

// set<T> (code 22): a set of distinct elements.
class TypeSet : public Type {
public:
    ~TypeSet() override;

    // Refuses a concept-like element (expectedKey).
    static std::shared_ptr<TypeSet> make(const std::shared_ptr<Type>& elementType);
    static std::shared_ptr<TypeSet> cast(const std::shared_ptr<Type>& type);

    std::string representationIn(const NameSpace& nameSpace) const override;

    const std::shared_ptr<Type>& elementType() const { return _elementType; }
    // vector<T>, the type of all elements listed; not part of the id.
    const std::shared_ptr<TypeVector>& elementsType() const { return _elementsType; }

private:
    TypeSet(std::shared_ptr<Type> elementType, std::shared_ptr<TypeVector> elementsType, const UUId& runtimeId);

    std::shared_ptr<Type> _elementType;
    std::shared_ptr<TypeVector> _elementsType;
};

} // namespace Korvid
