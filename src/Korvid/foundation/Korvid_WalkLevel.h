#pragma once

#include <cstdint>
#include <string>

namespace Korvid {

// One level of a walk that keeps no count of its own: texts, hashes,
// equality, order and copies of values, the texts of types, the writers
// with no object to count in. The count is per thread and per kind of walk,
// and is 1 at the root. A container opens a level before it walks its
// members, so members deeper than `maximumLevels` are refused, as the
// readers refuse them, with GeneralErrors 0 "the <value|type> nests deeper
// than 256 levels [<function>]." under `component`; no walk then needs more
// stack than a small thread has.
class WalkLevel {
public:
    enum class Walk { Values, Types };
    static constexpr uint64_t maximumLevels = 256;

    // A container without members descends nowhere and is never refused.
    WalkLevel(Walk walk, const std::string& component, const char* function, bool hasMembers = true)
        : _depth(&tLevels[walk == Walk::Values ? 0 : 1]) {
        if (hasMembers && *_depth >= maximumLevels)
            refuse(walk, component, function);
        ++*_depth;
    }
    ~WalkLevel() { --*_depth; }
    WalkLevel(const WalkLevel&) = delete;
    WalkLevel& operator=(const WalkLevel&) = delete;

private:
    [[noreturn]] static void refuse(Walk walk, const std::string& component, const char* function);

    // The level the walks of each kind are at on this thread.
    static inline thread_local uint64_t tLevels[2] = {1, 1};

    uint64_t* _depth;
};

} // namespace Korvid
