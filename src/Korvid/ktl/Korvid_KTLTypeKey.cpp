/*
 * Builds key types and prints them in three naming styles. Each public method passes text a small
 * function that prints the element in its own style, and text wraps the result with the key
 * keyword.
 */
#include "Korvid_KTLTypeKey.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_NameSpace.h"

#include <utility>
#include <vector>

namespace Korvid {

KTLTypeKey::KTLTypeKey(Private, std::shared_ptr<KTLTypeReference> elementType) : _elementType(std::move(elementType)) {}

std::shared_ptr<KTLTypeKey> KTLTypeKey::make(std::shared_ptr<KTLTypeReference> elementType) {
    return std::make_shared<KTLTypeKey>(Private(), std::move(elementType));
}

// The template can be defined here because it is private and its three callers are in this file.
// print dereferences the element, so that must not be null.
template <class Print> std::string KTLTypeKey::text(const Print& print) const {
    std::vector<std::string> parts{print(_elementType)};
    return composite(KTLKeywords::keyKeyword, parts);
}

std::string KTLTypeKey::representation() const {
    return text([](const auto& type) { return type->representation(); });
}

std::string KTLTypeKey::representationIn(const NameSpace& nameSpace) const {
    return text([&](const auto& type) { return type->representationIn(nameSpace); });
}

std::string KTLTypeKey::shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const {
    return text([&](const auto& type) { return type->shortestRepresentation(inspector); });
}

} // namespace Korvid
