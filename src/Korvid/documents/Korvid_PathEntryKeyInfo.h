#pragma once

#include <memory>

namespace Korvid {

class Path;
class Value;

// Where the key of a map entry sits in an irregular path: the path of the
// map, the path inside the key, and the key the Entry step carries (shared).
struct PathEntryKeyInfo {
    std::shared_ptr<Path> mapPath;
    std::shared_ptr<Path> keyPath;
    std::shared_ptr<Value> key;
};

} // namespace Korvid
