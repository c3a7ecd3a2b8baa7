/*
 * Builds optional types and prints them. Each representation method hands text a function for its
 * naming style, and text puts the element's result inside the optional keyword.
 */
#include "Korvid_KTLTypeOptional.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_NameSpace.h"

#include <utility>
#include <vector>

namespace Korvid {

KTLTypeOptional::KTLTypeOptional(Private, std::shared_ptr<KTLType> elementType)
    : _elementType(std::move(elementType)) {}

std::shared_ptr<KTLTypeOptional> KTLTypeOptional::make(std::shared_ptr<KTLType> elementType) {
    return std::make_shared<KTLTypeOptional>(Private(), std::move(elementType));
}

// The element can be any KTLType, itself an optional or a map, and its own virtual method prints
// the inner levels.
template <class Print> std::string KTLTypeOptional::text(const Print& print) const {
    std::vector<std::string> parts{print(_elementType)};
    return composite(KTLKeywords::optionalKeyword, parts);
}

std::string KTLTypeOptional::representation() const {
    return text([](const auto& type) { return type->representation(); });
}

std::string KTLTypeOptional::representationIn(const NameSpace& nameSpace) const {
    return text([&](const auto& type) { return type->representationIn(nameSpace); });
}

// The inspector is passed down unchanged, so names at every depth are shortened against the same
// declarations.
std::string KTLTypeOptional::shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const {
    return text([&](const auto& type) { return type->shortestRepresentation(inspector); });
}

} // namespace Korvid
