#include "Korvid_Databasing.h"

namespace Korvid {

Databasing::~Databasing() = default;

} // namespace Korvid
