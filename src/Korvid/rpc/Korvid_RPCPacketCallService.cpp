// Encoding of RPCPacketCallService: the client's definitions, which travel without a presence flag.
#include "Korvid_RPCPacketCallService.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsReader.h"
#include "Korvid_DefinitionsWriter.h"

namespace Korvid {

void RPCPacketCallService::encode(const std::shared_ptr<StreamWriting>& writer) const {
    if (!definitions())
        throw ContainerErrors::unexpectedNullValue("Korvid.RPCPacketCallService", "encode");
    DefinitionsWriter::write(definitions(), writer);
}

std::shared_ptr<RPCPacket> RPCPacketCallService::decode(const std::shared_ptr<StreamReading>& reader) {
    return make(DefinitionsReader::read(reader));
}

} // namespace Korvid
