/*
 * Builds map types together with the tuple, vector and set types derived from them. make checks
 * both parts, builds the derived types, computes the runtime id from the key and element alone,
 * and hands everything to the private constructor. After that the members are only read, until the
 * destructor releases the two parts.
 */
#include "Korvid_TypeMap.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_TypeCast.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVector.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kTypeMapComponent = "Korvid.TypeMap";
}

TypeMap::TypeMap(std::shared_ptr<Type> keyType, std::shared_ptr<Type> elementType,
                 std::shared_ptr<TypeTuple> itemType, std::shared_ptr<TypeVector> itemsType,
                 std::shared_ptr<TypeSet> keysType, std::shared_ptr<TypeVector> valuesType, const UUId& runtimeId)
    : Type(TypeCode::Map, runtimeId), _keyType(std::move(keyType)), _elementType(std::move(elementType)),
      _itemType(std::move(itemType)), _itemsType(std::move(itemsType)), _keysType(std::move(keysType)),
      _valuesType(std::move(valuesType)) {}

// The body runs before the members are destroyed, so release still gets valid pointers. The four
// derived types follow by ordinary member destruction.
TypeMap::~TypeMap() {
    release(_keyType);
    release(_elementType);
}

std::shared_ptr<TypeMap> TypeMap::make(const std::shared_ptr<Type>& keyType,
                                       const std::shared_ptr<Type>& elementType) {
    if (TypeHelper::isConceptLike(keyType->typeCode()))
        throw TypeErrors::expectedKey(kTypeMapComponent, "make", keyType);
    if (TypeHelper::isConceptLike(elementType->typeCode()))
        throw TypeErrors::expectedKey(kTypeMapComponent, "make", elementType);
    // The item type comes first because the items type is built over it. For a string key and a
    // double element the four are tuple<string, double>, vector<tuple<string, double>>,
    // set<string> and vector<double>.
    auto itemType = TypeTuple::make({keyType, elementType});
    auto itemsType = TypeVector::make(itemType);
    auto keysType = TypeSet::make(keyType);
    auto valuesType = TypeVector::make(elementType);
    const UUId runtimeId = TypeHelper::mapRuntimeId(keyType, elementType);
    return std::shared_ptr<TypeMap>(new TypeMap(keyType, elementType, std::move(itemType), std::move(itemsType),
                                                std::move(keysType), std::move(valuesType), runtimeId));
}

std::shared_ptr<TypeMap> TypeMap::cast(const std::shared_ptr<Type>& type) {
    return castType<TypeMap>(type, TypeCode::Map, kTypeMapComponent, KTLKeywords::mapKeyword);
}

bool TypeMap::hasPrimitiveKeyAndElement() const {
    return TypeHelper::isPrimitive(_keyType->typeCode()) && TypeHelper::isPrimitive(_elementType->typeCode());
}

std::string TypeMap::representationIn(const NameSpace& nameSpace) const {
    // Held until the return, so it spans the nested calls for the key and the element.
    const auto level = parametersLevel(kTypeMapComponent, "representation");
    return KTLKeywords::mapKeyword + "<" + _keyType->representationIn(nameSpace) + ", " +
           _elementType->representationIn(nameSpace) + ">";
}

} // namespace Korvid
