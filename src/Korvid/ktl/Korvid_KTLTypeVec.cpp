/*
 * Builds and prints the KTL vec type: the three representations share text, which prints the
 * element in the chosen mode, adds the size, and wraps both in the vec keyword.
 */
#include "Korvid_KTLTypeVec.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_NameSpace.h"

#include <utility>
#include <vector>

namespace Korvid {

KTLTypeVec::KTLTypeVec(Private, std::shared_ptr<KTLTypeReference> elementType, uint64_t size)
    : _elementType(std::move(elementType)), _size(size) {}

std::shared_ptr<KTLTypeVec> KTLTypeVec::make(std::shared_ptr<KTLTypeReference> elementType, uint64_t size) {
    return std::make_shared<KTLTypeVec>(Private(), std::move(elementType), size);
}

template <class Print> std::string KTLTypeVec::text(const Print& print) const {
    // The size is plain decimal in every mode, so size 3 gives the parts element and "3", in that
    // order. The element must not be null.
    std::vector<std::string> parts{print(_elementType), std::to_string(_size)};
    return composite(KTLKeywords::vecKeyword, parts);
}

std::string KTLTypeVec::representation() const {
    return text([](const auto& type) { return type->representation(); });
}

std::string KTLTypeVec::representationIn(const NameSpace& nameSpace) const {
    return text([&](const auto& type) { return type->representationIn(nameSpace); });
}

std::string KTLTypeVec::shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const {
    return text([&](const auto& type) { return type->shortestRepresentation(inspector); });
}

} // namespace Korvid
