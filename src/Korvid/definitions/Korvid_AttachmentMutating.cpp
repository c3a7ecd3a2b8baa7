/*
 * Anchors the destructor of the write interface, whose operations are implemented by derived
 * classes.
 */
#include "Korvid_AttachmentMutating.h"

namespace Korvid {

AttachmentMutating::~AttachmentMutating() = default;

} // namespace Korvid
