/*
 * Throws the depth refusal of a walk, worded "value" or "type" by its kind.
 */
#include "Korvid_WalkLevel.h"

#include "Korvid_DepthGuard.h"

namespace Korvid {

void WalkLevel::refuse(Walk walk, const std::string& component, const char* function) {
    throw DepthGuard::refusal(component, walk == Walk::Values ? "value" : "type", maximumLevels, function);
}

} // namespace Korvid
