#pragma once

#include "Korvid_TypeName.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Korvid {

class KTLConcept;
class KTLDefinitions;

// Orders the concepts of one KTLDefinitions so that each comes after its
// parent. A parent that is no concept of these definitions makes `sorted`
// throw std::out_of_range ("map::at"); cycles are not reported.
class KTLConceptSorter {
public:
    explicit KTLConceptSorter(std::shared_ptr<KTLDefinitions> definitions);

    // One entry per stored concept; a name stored twice gives its first declaration each time.
    std::vector<std::shared_ptr<KTLConcept>> sorted() const;
    // The parent's name, or nothing.
    std::set<TypeName> dependencies(const TypeName& typeName) const;
    // Diagnostic print to standard output.
    void dump() const;

private:
    std::shared_ptr<KTLDefinitions> _definitions;
    std::map<TypeName, std::set<TypeName>> _dependencies;
    std::map<TypeName, std::shared_ptr<KTLConcept>> _concepts;
};

} // namespace Korvid
