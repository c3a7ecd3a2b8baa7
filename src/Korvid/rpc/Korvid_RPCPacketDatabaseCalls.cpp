/*
 * Builds the trace texts of the requests that database interfaces share, and of the flat
 * database's blob deletion. Blob contents never enter a text: a packet that carries bytes shows
 * their count, and one that only asks for bytes or space shows its size field. Requests on an open
 * stream are told apart by the stream id, which lets a reader follow one stream through its writes
 * to its close or deletion.
 */
#include "Korvid_RPCPacketDatabaseCalls.h"

#include "Korvid_StringHelper.h"

namespace Korvid {

std::string RPCPacketCallBeginTransaction::representation() const {
    // The helper takes the mode as a number, hence the cast from the enumeration.
    return representationText(StringHelper::transactionModeName(static_cast<int32_t>(mode())));
}

std::string RPCPacketCallBlobInfo::representation() const { return representationBlobId(blobId()); }

std::string RPCPacketCallBlobInfos::representation() const { return representationCount(blobIds().size()); }

std::string RPCPacketCallBlob::representation() const { return representationBlobId(blobId()); }

std::string RPCPacketCallBlobRead::representation() const {
    return name() + "(rowId=" + std::to_string(rowId()) + ", size=" + std::to_string(size()) + ")";
}

std::string RPCPacketCallCreateBlobWithId::representation() const {
    return representationBlobIdLayout(blobId(), blobLayout(), data().size());
}

std::string RPCPacketCallBlobStreamCreate::representation() const {
    return representationBlobLayout(blobLayout(), size());
}

std::string RPCPacketCallBlobStreamWrite::representation() const {
    // The size is that of this chunk, not of the whole blob: 4096 bytes written at 8192 end in
    // "size=4096, offset=8192)".
    return name() + "(streamId=" + streamId().bracedRepresentation() + ", size=" + std::to_string(data().size()) +
           ", offset=" + std::to_string(offset()) + ")";
}

std::string RPCPacketCallBlobStreamClose::representation() const {
    // Shows both ids, which ties the stream's earlier lines to the blob it is closed with.
    return name() + "(streamId=" + streamId().bracedRepresentation() + ", blobId=" + blobId().encoded() + ")";
}

std::string RPCPacketCallBlobStreamDelete::representation() const {
    return name() + "(streamId=" + streamId().bracedRepresentation() + ")";
}

std::string RPCPacketCallCreateZeroBlob::representation() const {
    return representationBlobIdLayout(blobId(), blobLayout(), size());
}

std::string RPCPacketCallWriteBlob::representation() const {
    return representationBlobIdRange(blobId(), data().size(), offset());
}

std::string RPCPacketCallFreezeBlob::representation() const { return name() + "(blobId=" + blobId().encoded() + ")"; }

std::string RPCPacketCallReadBlob::representation() const {
    // The size comes before the offset, as for a write; both are plain integers, so swapping them
    // would compile and mislead.
    return representationBlobIdRange(blobId(), size(), offset());
}

std::string RPCPacketCallDelBlob::representation() const { return representationBlobId(blobId()); }

} // namespace Korvid
