/*
 * Builds and prints the KTL tuple type: each representation hands text a different way to print a
 * member, and text wraps the printed members in the tuple keyword.
 */
#include "Korvid_KTLTypeTuple.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_NameSpace.h"

#include <utility>
#include <vector>

namespace Korvid {

KTLTypeTuple::KTLTypeTuple(Private, std::vector<std::shared_ptr<KTLType>> types) : _types(std::move(types)) {}

std::shared_ptr<KTLTypeTuple> KTLTypeTuple::make(std::vector<std::shared_ptr<KTLType>> types) {
    return std::make_shared<KTLTypeTuple>(Private(), std::move(types));
}

template <class Print> std::string KTLTypeTuple::text(const Print& print) const {
    std::vector<std::string> parts;
    parts.reserve(_types.size());
    // Members are printed in stored order, since position is part of a tuple's meaning. An empty
    // list yields no parts, and a null member would be dereferenced by print.
    for (const auto& type : _types)
        parts.push_back(print(type));
    return composite(KTLKeywords::tupleKeyword, parts);
}

std::string KTLTypeTuple::representation() const {
    return text([](const auto& type) { return type->representation(); });
}

std::string KTLTypeTuple::representationIn(const NameSpace& nameSpace) const {
    return text([&](const auto& type) { return type->representationIn(nameSpace); });
}

std::string KTLTypeTuple::shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const {
    return text([&](const auto& type) { return type->shortestRepresentation(inspector); });
}

} // namespace Korvid
