#pragma once

#include "Korvid_UUId.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Korvid {

// A uuid and a display name under which types are registered. The uuid alone
// is the identity: equality, order and hash never look at the name. The
// global name space has the nil uuid (whatever its name says).
class NameSpace {
public:
    // The global name space.
    NameSpace();
    NameSpace(const UUId& uuid, std::string name);

    static NameSpace global();

    const UUId& uuid() const { return _uuid; }
    const std::string& name() const { return _name; }
    bool isGlobal() const { return !_uuid.isValid(); }

    // The name as written from outside this name space: "Space::name", or the
    // bare name when this name space is global.
    std::string qualifiedName(const std::string& name) const;
    // The name, declared here, as written from `other`: bare when `other` is
    // this name space (same uuid), else qualifiedName.
    std::string qualifiedNameIn(const NameSpace& other, const std::string& name) const;

    bool operator<(const NameSpace& other) const { return _uuid < other._uuid; }
    bool operator==(const NameSpace& other) const { return _uuid == other._uuid; }
    bool operator!=(const NameSpace& other) const { return !(_uuid == other._uuid); }

    uint64_t hash() const { return _uuid.hash(); }

private:
    UUId _uuid;
    std::string _name;
};

} // namespace Korvid

template <>
struct std::hash<Korvid::NameSpace> {
    std::size_t operator()(const Korvid::NameSpace& nameSpace) const noexcept { return nameSpace.hash(); }
};
