/*
 * Builds matrix types and prints them, with the element's text depending on the naming style and
 * the two sizes always written as decimal numbers.
 */
#include "Korvid_KTLTypeMat.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_NameSpace.h"

#include <utility>
#include <vector>

namespace Korvid {

KTLTypeMat::KTLTypeMat(Private, std::shared_ptr<KTLTypeReference> elementType, uint64_t columns, uint64_t rows)
    : _elementType(std::move(elementType)), _columns(columns), _rows(rows) {}

// Columns come before rows, here and in the text. Both are plain integers, so a swap goes
// unnoticed by the compiler; zero is stored like any other number.
std::shared_ptr<KTLTypeMat> KTLTypeMat::make(std::shared_ptr<KTLTypeReference> elementType, uint64_t columns,
                                             uint64_t rows) {
    return std::make_shared<KTLTypeMat>(Private(), std::move(elementType), columns, rows);
}

template <class Print> std::string KTLTypeMat::text(const Print& print) const {
    // An element printed as float with 4 columns and 3 rows gives the parts "float", "4" and "3",
    // in that order.
    std::vector<std::string> parts{print(_elementType), std::to_string(_columns), std::to_string(_rows)};
    return composite(KTLKeywords::matKeyword, parts);
}

std::string KTLTypeMat::representation() const {
    return text([](const auto& type) { return type->representation(); });
}

std::string KTLTypeMat::representationIn(const NameSpace& nameSpace) const {
    return text([&](const auto& type) { return type->representationIn(nameSpace); });
}

std::string KTLTypeMat::shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const {
    return text([&](const auto& type) { return type->shortestRepresentation(inspector); });
}

} // namespace Korvid
