/*
 * Defines the painter interface's virtual destructor out of line, in one place.
 */
#include "Korvid_KTLDefinitionsRendering.h"

namespace Korvid {

KTLDefinitionsRendering::~KTLDefinitionsRendering() = default;

} // namespace Korvid
