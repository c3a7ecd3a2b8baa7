#include "Korvid_CommitDatabasing.h"

namespace Korvid {

CommitDatabasing::~CommitDatabasing() = default;

} // namespace Korvid
