#pragma once

// A request of an operation both database interfaces share; the comment
// before the class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnDefinitionsExtendInfo.h"

namespace Korvid {

// The definitions may be null (sent absent);
// the trace text is the name alone either way.
class RPCPacketCallExtendDefinitions final
    : public RPCPacketOf<RPCPacketCallExtendDefinitions, "CallExtendDefinitions",
                         "3f969b7e-1a36-4233-9d2a-4b049330f28d", std::shared_ptr<Definitions>> {
public:
    using Reply = RPCPacketReturnDefinitionsExtendInfo;
    using RPCPacketOf::RPCPacketOf;
    const std::shared_ptr<Definitions>& definitions() const { return field<0>(); }
};

} // namespace Korvid
