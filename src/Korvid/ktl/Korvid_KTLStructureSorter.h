#pragma once

#include "Korvid_TypeName.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Korvid {

class KTLDefinitions;
class KTLStructure;

// Orders the structures of one KTLDefinitions so that each comes after the
// structures of the same definitions its fields use (through tuples,
// optionals, vectors, sets, xarrays, maps and variants; never inside keys,
// vecs or mats). Cycles are not reported: every declaration still comes out,
// and the registration of the first unmet dependency fails later.
class KTLStructureSorter {
public:
    explicit KTLStructureSorter(std::shared_ptr<KTLDefinitions> definitions);

    // One entry per stored structure; a name stored twice gives its first declaration each time.
    std::vector<std::shared_ptr<KTLStructure>> sorted() const;
    // The structures of these definitions that `typeName`'s fields use.
    std::set<TypeName> dependencies(const TypeName& typeName) const;
    // Diagnostic print to standard output.
    void dump() const;

private:
    std::shared_ptr<KTLDefinitions> _definitions;
    std::map<TypeName, std::set<TypeName>> _dependencies;
    std::map<TypeName, std::shared_ptr<KTLStructure>> _structures;
};

} // namespace Korvid
