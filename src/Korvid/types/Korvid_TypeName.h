#pragma once

#include "Korvid_NameSpace.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Korvid {

// The name of a declared thing inside its name space. Equal and ordered by
// the name space's uuid, then by the name's bytes; the name space's name
// takes no part.
class TypeName {
public:
    // A name of the global name space.
    explicit TypeName(std::string name);
    TypeName(NameSpace nameSpace, std::string name);

    const NameSpace& nameSpace() const { return _nameSpace; }
    const std::string& name() const { return _name; }

    // "Space::Name", or the bare name in the global name space.
    std::string representation() const;
    // Bare when seen from its own name space or when global, else qualified.
    std::string representationIn(const NameSpace& nameSpace) const;

    bool operator<(const TypeName& other) const;
    bool operator==(const TypeName& other) const;
    bool operator!=(const TypeName& other) const { return !(*this == other); }

    // Process-local: it relies on std::hash<std::string> and is never stored.
    uint64_t hash() const;

private:
    NameSpace _nameSpace;
    std::string _name;
};

} // namespace Korvid

template <>
struct std::hash<Korvid::TypeName> {
    std::size_t operator()(const Korvid::TypeName& typeName) const noexcept { return typeName.hash(); }
};
