/*
 * Gives the abstract store's virtual destructor its one out-of-line definition.
 */
#include "Korvid_ValueVectorStoring.h"

namespace Korvid {

ValueVectorStoring::~ValueVectorStoring() = default;

} // namespace Korvid
