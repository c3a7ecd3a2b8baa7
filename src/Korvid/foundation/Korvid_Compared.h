#pragma once

#include <compare>

namespace Korvid {

// The three answers of every compare in the runtime (values, numeric arrays,
// identifiers): 0 less, 1 equal, 2 greater. Code tests them by these names,
// since `compare(...) == 0` would read as "equal" to any C++ reader.
struct Compared {
    static constexpr int less = 0;
    static constexpr int equal = 1;
    static constexpr int greater = 2;

    Compared() = delete;

    // A `<=>` result as a compare answers it.
    static constexpr int of(std::strong_ordering order) { return order < 0 ? less : (order == 0 ? equal : greater); }
};

// The answer of a `<=>`; the name every compare of the value kinds uses.
constexpr int threeWay(std::strong_ordering order) { return Compared::of(order); }

} // namespace Korvid
