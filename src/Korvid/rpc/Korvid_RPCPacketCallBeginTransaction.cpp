// The trace text of RPCPacketCallBeginTransaction: the mode by its name.
#include "Korvid_RPCPacketCallBeginTransaction.h"

#include "Korvid_StringHelper.h"

namespace Korvid {

std::string RPCPacketCallBeginTransaction::representation() const {
    return representationText(StringHelper::transactionModeName(static_cast<int32_t>(mode())));
}

} // namespace Korvid
