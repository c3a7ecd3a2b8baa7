/*
 * Builds and prints the KTL xarray type: the three representations differ only in the function
 * they hand to text, which prints the element and wraps it in the xarray keyword.
 */
#include "Korvid_KTLTypeXArray.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_NameSpace.h"

#include <utility>
#include <vector>

namespace Korvid {

KTLTypeXArray::KTLTypeXArray(Private, std::shared_ptr<KTLType> elementType) : _elementType(std::move(elementType)) {}

std::shared_ptr<KTLTypeXArray> KTLTypeXArray::make(std::shared_ptr<KTLType> elementType) {
    return std::make_shared<KTLTypeXArray>(Private(), std::move(elementType));
}

template <class Print> std::string KTLTypeXArray::text(const Print& print) const {
    // The element is printed in the same mode as the xarray, so names inside nested types follow
    // the caller's choice too. A null element would be dereferenced here.
    std::vector<std::string> parts{print(_elementType)};
    return composite(KTLKeywords::xarrayKeyword, parts);
}

std::string KTLTypeXArray::representation() const {
    return text([](const auto& type) { return type->representation(); });
}

std::string KTLTypeXArray::representationIn(const NameSpace& nameSpace) const {
    return text([&](const auto& type) { return type->representationIn(nameSpace); });
}

std::string KTLTypeXArray::shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const {
    return text([&](const auto& type) { return type->shortestRepresentation(inspector); });
}

} // namespace Korvid
