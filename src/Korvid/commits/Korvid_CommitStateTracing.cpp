/*
 * Gives the abstract tracing interface its destructor, defined out of line.
 */
#include "Korvid_CommitStateTracing.h"

namespace Korvid {

CommitStateTracing::~CommitStateTracing() = default;

} // namespace Korvid
