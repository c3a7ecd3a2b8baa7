/*
 * Pairs a uuid with a display name and builds qualified names from them, where the uuid decides
 * whether a prefix is written.
 */
#include "Korvid_NameSpace.h"

#include <utility>

namespace Korvid {

NameSpace::NameSpace() : _uuid(UUId::Invalid()) {}

NameSpace::NameSpace(const UUId& uuid, std::string name) : _uuid(uuid), _name(std::move(name)) {}

NameSpace NameSpace::global() { return NameSpace(); }

std::string NameSpace::qualifiedName(const std::string& name) const {
    if (isGlobal())
        return name;
    std::string text;
    // Room for both names and the two colons: "Geo" and "Point" need 3 + 2 + 5 = 10 characters.
    text.reserve(_name.size() + 2 + name.size());
    text.append(_name).append("::").append(name);
    return text;
}

std::string NameSpace::qualifiedNameIn(const NameSpace& other, const std::string& name) const {
    if (_uuid == other._uuid)
        return name;
    return qualifiedName(name);
}

} // namespace Korvid
