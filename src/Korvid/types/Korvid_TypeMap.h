#pragma once

#include "Korvid_Type.h"

#include <memory>
#include <string>

namespace Korvid {

class TypeSet;
class TypeTuple;
class TypeVector;

// map<K, V> (code 23): elements addressed by distinct keys. The derived
// types are built once here and take no part in the id.
class TypeMap : public Type {
public:
    ~TypeMap() override;

    // Refuses a concept-like key, then a concept-like element (expectedKey).
    static std::shared_ptr<TypeMap> make(const std::shared_ptr<Type>& keyType,
                                         const std::shared_ptr<Type>& elementType);
    static std::shared_ptr<TypeMap> cast(const std::shared_ptr<Type>& type);

    std::string representationIn(const NameSpace& nameSpace) const override;

    const std::shared_ptr<Type>& keyType() const { return _keyType; }
    const std::shared_ptr<Type>& elementType() const { return _elementType; }
    // tuple<K, V>
    const std::shared_ptr<TypeTuple>& itemType() const { return _itemType; }
    // vector<tuple<K, V>>
    const std::shared_ptr<TypeVector>& itemsType() const { return _itemsType; }
    // set<K>
    const std::shared_ptr<TypeSet>& keysType() const { return _keysType; }
    // vector<V>
    const std::shared_ptr<TypeVector>& valuesType() const { return _valuesType; }

    // Both the key and the element are scalar types (codes 0 to 16).
    bool hasPrimitiveKeyAndElement() const;

private:
    TypeMap(std::shared_ptr<Type> keyType, std::shared_ptr<Type> elementType, std::shared_ptr<TypeTuple> itemType,
            std::shared_ptr<TypeVector> itemsType, std::shared_ptr<TypeSet> keysType,
            std::shared_ptr<TypeVector> valuesType, const UUId& runtimeId);

    std::shared_ptr<Type> _keyType;
    std::shared_ptr<Type> _elementType;
    std::shared_ptr<TypeTuple> _itemType;
    std::shared_ptr<TypeVector> _itemsType;
    std::shared_ptr<TypeSet> _keysType;
    std::shared_ptr<TypeVector> _valuesType;
};

} // namespace Korvid
