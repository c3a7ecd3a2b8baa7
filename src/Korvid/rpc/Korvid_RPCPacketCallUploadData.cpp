// The packet that measures upload speed: a byte count sent as a blob of that many zero bytes.
#include "Korvid_RPCPacketCallUploadData.h"

namespace Korvid {

void RPCPacketCallUploadData::encode(const std::shared_ptr<StreamWriting>& writer) const {
    _zeros.assign(size(), 0);
    writer->writeBlob(_zeros);
}

std::string RPCPacketCallUploadData::representation() const { return representationSize(size()); }

std::shared_ptr<RPCPacket> RPCPacketCallUploadData::decode(const std::shared_ptr<StreamReading>& reader) {
    const uint64_t size = reader->readBlob().size();
    return make(size);
}

} // namespace Korvid
