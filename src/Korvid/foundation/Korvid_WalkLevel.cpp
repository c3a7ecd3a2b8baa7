#include "Korvid_WalkLevel.h"

#include "Korvid_DepthGuard.h"

namespace Korvid {

namespace {
// The level the walks of each kind are at on this thread; 1 at the root.
thread_local uint64_t tLevels[2] = {1, 1};
} // namespace

WalkLevel::WalkLevel(Walk walk, const std::string& component, const char* function, bool hasMembers)
    : _depth(&tLevels[walk == Walk::Values ? 0 : 1]) {
    if (hasMembers && *_depth >= maximumLevels)
        throw DepthGuard::refusal(component, walk == Walk::Values ? "value" : "type", maximumLevels, function);
    ++*_depth;
}

} // namespace Korvid
