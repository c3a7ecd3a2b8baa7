/*
 * Shows a failed reply by its carried error's what() text.
 */
#include "Korvid_RPCPacketThrowError.h"

namespace Korvid {

std::string RPCPacketThrowError::representation() const { return representationText(error().what()); }

} // namespace Korvid
