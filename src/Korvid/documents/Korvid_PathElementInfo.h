#pragma once

#include <cstdint>
#include <memory>

namespace Korvid {

class Path;

// Where a set member sits in an irregular path: the path of the set, the
// path inside the member, and the member's index in set order.
struct PathElementInfo {
    std::shared_ptr<Path> setPath;
    std::shared_ptr<Path> elementPath;
    uint64_t index = 0;
};

} // namespace Korvid
