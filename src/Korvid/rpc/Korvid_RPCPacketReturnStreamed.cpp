// A blob reply made as it is sent, a piece at a time.
#include "Korvid_RPCPacketReturnStreamed.h"

#include "Korvid_RPCConnection.h"
#include "Korvid_RPCMessageWriter.h"
#include "Korvid_RPCPacketReturnOptionalBlob.h"
#include "Korvid_StreamWriting.h"

#include <algorithm>

namespace Korvid {

// Makes a blob reply through one reused buffer: made fills it with the first piece, piece hands
// that out at offset 0 and refills the buffer for each later offset, while encode assembles the
// whole blob instead. A pointer returned by piece shows its bytes only until a later piece is
// made. As encode copies the first piece from that buffer, it has to run before any later piece
// overwrites it.
RPCPacketReturnStreamed::RPCPacketReturnStreamed(Private, const UUId& kind, std::string name,
                                                 uint64_t encodedBlobStart, uint64_t size, Fill fill, Pause pause)
    : RPCPacket(kind, std::move(name)), _encodedBlobStart(encodedBlobStart), _size(size), _fill(std::move(fill)),
      _pause(std::move(pause)) {}

std::shared_ptr<RPCPacketReturnStreamed> RPCPacketReturnStreamed::made(const UUId& kind, const char* name,
                                                                       uint64_t encodedBlobStart, uint64_t size,
                                                                       Fill fill, Pause pause) {
    RPCMessageWriter::checkSize(RPCConnection::headerSize + encodedBlobStart + size);
    auto reply = std::make_shared<RPCPacketReturnStreamed>(Private(), kind, name, encodedBlobStart, size,
                                                           std::move(fill), std::move(pause));
    reply->_firstSize = std::min(size, pieceSize);
    // An empty blob still gets a buffer of one byte, and one fill call with a count of 0.
    reply->_piece = std::make_unique_for_overwrite<uint8_t[]>(std::max<uint64_t>(reply->_firstSize, 1));
    reply->_fill(reply->_piece.get(), reply->_firstSize, 0);
    return reply;
}

void RPCPacketReturnStreamed::pause() const {
    if (_pause)
        _pause();
}

bool RPCPacketReturnStreamed::present() const { return kind() == RPCPacketReturnOptionalBlob::packetKind; }

const uint8_t* RPCPacketReturnStreamed::piece(uint64_t offset, uint64_t count) {
    if (offset != 0)
        _fill(_piece.get(), count, offset);
    return _piece.get();
}

void RPCPacketReturnStreamed::encode(const std::shared_ptr<StreamWriting>& writer) const {
    _whole = Blob(_size);
    std::copy_n(_piece.get(), _firstSize, _whole.begin());
    // For 10 MiB the first 4 MiB are copied above, then the fill is asked for 4 MiB at offset 4
    // MiB and 2 MiB at offset 8 MiB.
    for (uint64_t offset = _firstSize; offset < _size; offset += pieceSize)
        _fill(_whole.data() + offset, std::min(_size - offset, pieceSize), offset);
    if (present())
        writer->writeBool(true);
    writer->writeBlob(_whole);
}

std::string RPCPacketReturnStreamed::representation() const { return representationSize(_size); }

} // namespace Korvid
