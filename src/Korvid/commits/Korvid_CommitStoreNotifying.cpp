/*
 * The interface's one member that is not pure virtual gets its body here.
 */
#include "Korvid_CommitStoreNotifying.h"

namespace Korvid {

CommitStoreNotifying::~CommitStoreNotifying() = default;

} // namespace Korvid
