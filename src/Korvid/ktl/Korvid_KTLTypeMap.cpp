/*
 * Builds map types and prints them. The three representation methods differ just in how they print
 * a member; text applies that choice to the key and the element and joins both under the map
 * keyword.
 */
#include "Korvid_KTLTypeMap.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_NameSpace.h"

#include <utility>
#include <vector>

namespace Korvid {

KTLTypeMap::KTLTypeMap(Private, std::shared_ptr<KTLType> keyType, std::shared_ptr<KTLType> elementType)
    : _keyType(std::move(keyType)), _elementType(std::move(elementType)) {}

std::shared_ptr<KTLTypeMap> KTLTypeMap::make(std::shared_ptr<KTLType> keyType, std::shared_ptr<KTLType> elementType) {
    return std::make_shared<KTLTypeMap>(Private(), std::move(keyType), std::move(elementType));
}

template <class Print> std::string KTLTypeMap::text(const Print& print) const {
    // The key must come first, as the written form is map<key, element>. Both members print
    // through virtual calls, so a nested map or optional expands itself in the same naming style.
    std::vector<std::string> parts{print(_keyType), print(_elementType)};
    return composite(KTLKeywords::mapKeyword, parts);
}

std::string KTLTypeMap::representation() const {
    return text([](const auto& type) { return type->representation(); });
}

std::string KTLTypeMap::representationIn(const NameSpace& nameSpace) const {
    return text([&](const auto& type) { return type->representationIn(nameSpace); });
}

std::string KTLTypeMap::shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const {
    return text([&](const auto& type) { return type->shortestRepresentation(inspector); });
}

} // namespace Korvid
