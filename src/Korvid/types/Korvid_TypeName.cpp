/*
 * Joins a name to its name space for printing, ordering and hashing. Both texts are delegated to
 * the name space, which decides on the qualification.
 */
#include "Korvid_TypeName.h"

#include <utility>

namespace Korvid {

TypeName::TypeName(std::string name) : _name(std::move(name)) {}

TypeName::TypeName(NameSpace nameSpace, std::string name)
    : _nameSpace(std::move(nameSpace)), _name(std::move(name)) {}

std::string TypeName::representation() const { return _nameSpace.qualifiedName(_name); }

std::string TypeName::representationIn(const NameSpace& nameSpace) const {
    return _nameSpace.qualifiedNameIn(nameSpace, _name);
}

// Names count only within equal name spaces, where "Z" sorts before "a".
bool TypeName::operator<(const TypeName& other) const {
    if (_nameSpace == other._nameSpace)
        return _name < other._name; // std::string compares bytes as unsigned char
    return _nameSpace < other._nameSpace;
}

bool TypeName::operator==(const TypeName& other) const {
    return _nameSpace == other._nameSpace && _name == other._name;
}

uint64_t TypeName::hash() const {
    const uint64_t h = _nameSpace.hash();
    const uint64_t s = std::hash<std::string>{}(_name);
    // Shifting h but not s makes the mix depend on which value came from the name space.
    return h ^ (s + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

} // namespace Korvid
