#pragma once

#include "Korvid_NameSpace.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Korvid {

class KTLDefinitionsInspector;

// Lists the name spaces of inspected definitions each after the name spaces
// its concept parents, club members and structure field types refer to: the
// order in which renderers write name spaces.
class KTLNameSpaceSorter {
public:
    KTLNameSpaceSorter() = default;

    // Enters every name space of the inspector not entered yet.
    void collect(const std::shared_ptr<KTLDefinitionsInspector>& inspector);
    // Copies of the entered name spaces in dependency order; a reference into
    // a name space that was not entered throws std::out_of_range ("map::at").
    std::vector<NameSpace> sorted() const;
    // Diagnostic print to standard output.
    void dump() const;

private:
    std::map<NameSpace, std::set<NameSpace>> _dependencies;
};

} // namespace Korvid
