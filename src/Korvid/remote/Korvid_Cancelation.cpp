#include "Korvid_Cancelation.h"

namespace Korvid {

std::shared_ptr<Cancelation> Cancelation::make() { return std::make_shared<Cancelation>(); }

} // namespace Korvid
