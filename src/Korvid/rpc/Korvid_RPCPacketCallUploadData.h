#pragma once

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturnVoid.h"

namespace Korvid {

// Measures the upload speed of a commit database connection, answered
// without the database. The packet holds only the byte count: its
// bytes exist only on the wire, as one blob of `size` zero bytes made when
// the packet is encoded (and kept until it is released, since a connection
// sends a large blob from where it lies); the receiver keeps the blob's
// length and drops the bytes. CallUploadData(size=N).
class RPCPacketCallUploadData final
    : public RPCPacketOf<RPCPacketCallUploadData, "CallUploadData", "612d3514-b175-489a-91a8-d82c6ce9ed13", uint64_t> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    uint64_t size() const { return field<0>(); }

    void encode(const std::shared_ptr<StreamWriting>& writer) const override;
    std::string representation() const override;
    static std::shared_ptr<RPCPacket> decode(const std::shared_ptr<StreamReading>& reader);

private:
    mutable Blob _zeros;
};

} // namespace Korvid
