#pragma once

#include "Korvid_TypeName.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Korvid {

class KTLDefinitionsInspector;
class KTLType;

// Gathers the declared concepts, clubs, enumerations and structures that
// type expressions need, transitively, and lists them each after those it
// refers to: the order in which renderers write declarations.
class KTLTypeSorter {
public:
    explicit KTLTypeSorter(std::shared_ptr<KTLDefinitionsInspector> inspector);

    // Adds what `type` needs to the collected names. A declaration is expanded
    // the first time its name is met only, so shared parts are walked once and
    // cyclic definitions end. A concept, club or structure the inspected
    // definitions do not declare raises the inspector's TypeErrors 90.
    void collect(const std::shared_ptr<KTLType>& type);
    // The collected names that are declared, in dependency order. A direct
    // dependency that is not declared throws std::out_of_range ("map::at").
    std::vector<TypeName> sorted();
    // Diagnostic print to standard output (runs `sorted`).
    void dump();

    const std::set<TypeName>& collected() const { return _collected; }

private:
    void walk(const std::shared_ptr<KTLType>& type);

    std::shared_ptr<KTLDefinitionsInspector> _inspector;
    std::set<TypeName> _collected;
    std::map<TypeName, std::set<TypeName>> _dependencies;
};

} // namespace Korvid
