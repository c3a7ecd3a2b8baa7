#pragma once

#include "Korvid_PathComponentType.h"

#include <memory>
#include <string>

namespace Korvid {

class Value;

// One step of a path: its kind and the value it carries (void for Unwrap, a
// uint64 for Index and Element, the key for Key and Entry, a uuid for
// Position, the name for Field). Never changed once made, so paths share
// component objects freely.
class PathComponent {
public:
    // Stores `value` as given; use make, which copies it first.
    PathComponent(PathComponentType type, std::shared_ptr<Value>&& value);

    PathComponent(const PathComponent&) = delete;
    PathComponent& operator=(const PathComponent&) = delete;

    // Keeps a copy of `value` (Value::copy), so a container the caller
    // changes later does not change the path. `value` must not be null.
    static std::shared_ptr<PathComponent> make(PathComponentType type, const std::shared_ptr<Value>& value);

    PathComponentType type() const { return _type; }
    // The component's own object.
    const std::shared_ptr<Value>& value() const { return _value; }

    // "{type: Field, value: 'name':string}".
    std::string representation() const;

private:
    const PathComponentType _type;
    const std::shared_ptr<Value> _value;
};

} // namespace Korvid
