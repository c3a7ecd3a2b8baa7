/*
 * Builds and prints the KTL vector type: the three representations differ only in the function
 * they hand to text, which prints the element and wraps it in the vector keyword.
 */
#include "Korvid_KTLTypeVector.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_NameSpace.h"

#include <utility>
#include <vector>

namespace Korvid {

KTLTypeVector::KTLTypeVector(Private, std::shared_ptr<KTLType> elementType) : _elementType(std::move(elementType)) {}

std::shared_ptr<KTLTypeVector> KTLTypeVector::make(std::shared_ptr<KTLType> elementType) {
    return std::make_shared<KTLTypeVector>(Private(), std::move(elementType));
}

template <class Print> std::string KTLTypeVector::text(const Print& print) const {
    // The element is printed in the same mode as the vector, so a nested composite keeps one
    // naming style all the way down. A null element would be dereferenced here.
    std::vector<std::string> parts{print(_elementType)};
    return composite(KTLKeywords::vectorKeyword, parts);
}

std::string KTLTypeVector::representation() const {
    return text([](const auto& type) { return type->representation(); });
}

std::string KTLTypeVector::representationIn(const NameSpace& nameSpace) const {
    return text([&](const auto& type) { return type->representationIn(nameSpace); });
}

std::string KTLTypeVector::shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const {
    return text([&](const auto& type) { return type->shortestRepresentation(inspector); });
}

} // namespace Korvid
