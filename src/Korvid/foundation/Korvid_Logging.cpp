#include "Korvid_Logging.h"

namespace Korvid {

Logging::~Logging() = default;

} // namespace Korvid
