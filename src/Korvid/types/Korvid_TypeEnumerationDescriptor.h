#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvid {

class TypeEnumerationCase;

// Collects the name, documentation and cases of an enumeration before the
// registry creates it, checking each case as it is added.
class TypeEnumerationDescriptor {
public:
    // Use make; public only for std::make_shared.
    TypeEnumerationDescriptor(std::string name, std::string documentation);

    // A descriptor without cases. Raises TypeErrors::invalidDocumentation; the
    // name is checked by the registry.
    static std::shared_ptr<TypeEnumerationDescriptor> make(std::string name, std::string documentation);

    const std::string& name() const { return _name; }
    const std::string& documentation() const { return _documentation; }
    const std::vector<std::shared_ptr<TypeEnumerationCase>>& cases() const { return _cases; }

    // Checks the name, the documentation, the 256-case limit and then the
    // duplicate, in that order; a refusal leaves the descriptor unchanged.
    void addCase(const std::string& name, const std::string& documentation);

    // "{.A, .B}:" followed by the bare name.
    std::string description() const;

private:
    std::string _name;
    std::string _documentation;
    std::vector<std::shared_ptr<TypeEnumerationCase>> _cases;
    std::unordered_map<std::string, std::shared_ptr<TypeEnumerationCase>> _casesByName;
};

} // namespace Korvid
