#pragma once

#include <memory>
#include <string>

namespace Korvid {

// One named case of an enumeration. Immutable; the descriptor that adds it
// validates the name and the documentation.
class TypeEnumerationCase {
public:
    // Use make; public only for std::make_shared.
    TypeEnumerationCase(std::string name, std::string documentation);

    static std::shared_ptr<TypeEnumerationCase> make(std::string name, std::string documentation);

    const std::string& name() const { return _name; }
    const std::string& documentation() const { return _documentation; }

    // "." followed by the name.
    std::string representation() const;

private:
    std::string _name;
    std::string _documentation;
};

} // namespace Korvid
