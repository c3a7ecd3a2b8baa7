/*
 * Builds and prints the KTL set type: the three representations differ only in the function they
 * hand to text, which prints the element and wraps it in the set keyword.
 */
#include "Korvid_KTLTypeSet.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_NameSpace.h"

#include <utility>
#include <vector>

namespace Korvid {

KTLTypeSet::KTLTypeSet(Private, std::shared_ptr<KTLType> elementType) : _elementType(std::move(elementType)) {}

std::shared_ptr<KTLTypeSet> KTLTypeSet::make(std::shared_ptr<KTLType> elementType) {
    return std::make_shared<KTLTypeSet>(Private(), std::move(elementType));
}

template <class Print> std::string KTLTypeSet::text(const Print& print) const {
    // The element is printed in the same mode as the set, so nested types follow one naming style
    // throughout. A null element would be dereferenced here, as make accepts one.
    std::vector<std::string> parts{print(_elementType)};
    return composite(KTLKeywords::setKeyword, parts);
}

std::string KTLTypeSet::representation() const {
    return text([](const auto& type) { return type->representation(); });
}

std::string KTLTypeSet::representationIn(const NameSpace& nameSpace) const {
    return text([&](const auto& type) { return type->representationIn(nameSpace); });
}

std::string KTLTypeSet::shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const {
    return text([&](const auto& type) { return type->shortestRepresentation(inspector); });
}

} // namespace Korvid
