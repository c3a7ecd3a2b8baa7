#pragma once

#include "Korvid_UUId.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Korvid {

class Value;

// The three members of an xarray carried as one unit: what the stream
// writer takes and what the reader and the rebuilding install at once.
struct ValueXArrayLayout {
    std::vector<UUId> positions;
    std::set<UUId> disabledPositions;
    std::map<UUId, std::shared_ptr<Value>> values;
};

} // namespace Korvid
