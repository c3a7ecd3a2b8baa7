#pragma once

#include "Korvid_Value.h"

#include <memory>

namespace Korvid {

// The order of set elements and map keys: a before b when a's compare says
// less. Two values are the same element when neither is before the other,
// that is when compare says equal.
struct ValueLess {
    bool operator()(const std::shared_ptr<Value>& a, const std::shared_ptr<Value>& b) const {
        return a->compare(b) == Compared::less;
    }
};

} // namespace Korvid
