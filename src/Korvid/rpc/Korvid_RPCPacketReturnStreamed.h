#pragma once

#include "Korvid_Blob.h"
#include "Korvid_RPCPacket.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Korvid {

class StreamWriting;

// A reply whose one blob is made as it is sent: on the wire it is the reply
// `Reply` (an RPCPacketReturnBlob, or an RPCPacketReturnOptionalBlob holding
// a blob) of `size` bytes, whose kind and name it takes. A handler returns
// it for a read too large to hold whole; the connection sends it a piece at
// a time from one buffer, each piece leaving before the next is made
// (RPCConnection::sendReturn), so the reply is never whole in memory. It is
// made with its first piece: what the fill raises then is the handler's
// error, and nothing is sent. It is sent once. A send that waits (a peer
// that reads slowly, or not at all) pauses the reply first: the fill then
// lets go of what it holds between pieces (a read transaction, say).
class RPCPacketReturnStreamed final : public RPCPacket {
    struct Private {
        explicit Private() = default;
    };

public:
    // Fills `count` bytes of the blob at `offset` into `buffer`.
    using Fill = std::function<void(uint8_t* buffer, uint64_t count, uint64_t offset)>;
    // Lets go of what the fill holds between pieces; asked again at every
    // wait of a send, so it must be cheap once done, and must not throw.
    using Pause = std::function<void()>;
    // The most bytes a piece holds.
    static constexpr uint64_t pieceSize = uint64_t(4) << 20;

    RPCPacketReturnStreamed(Private, const UUId& kind, std::string name, uint64_t encodedBlobStart, uint64_t size,
                            Fill fill, Pause pause);

    // A size no message can carry is refused (RPCMessageErrors 0) before
    // anything is made.
    template <class Reply>
    static std::shared_ptr<RPCPacketReturnStreamed> make(uint64_t size, Fill fill, Pause pause = nullptr) {
        return made(Reply::packetKind, Reply::packetName, Reply::encodedBlobStart, size, std::move(fill),
                    std::move(pause));
    }

    uint64_t size() const { return _size; }
    // The body's bytes before the blob's own, as the reply's class writes them.
    uint64_t encodedBlobStart() const { return _encodedBlobStart; }
    // Whether a presence flag comes before the blob.
    bool present() const;
    // The piece of at most pieceSize bytes at `offset`: the first as it was
    // made, a later one made now into the same buffer.
    const uint8_t* piece(uint64_t offset, uint64_t count);
    uint64_t firstSize() const { return _firstSize; }
    // The send waits for its peer.
    void pause() const;

    // The whole reply, made at once: for a sender that cannot send it in
    // pieces.
    void encode(const std::shared_ptr<StreamWriting>& writer) const override;
    // As the whole reply's: "(size=" n ")".
    std::string representation() const override;

private:
    static std::shared_ptr<RPCPacketReturnStreamed> made(const UUId& kind, const char* name, uint64_t encodedBlobStart,
                                                         uint64_t size, Fill fill, Pause pause);

    uint64_t _encodedBlobStart;
    uint64_t _size;
    Fill _fill;
    Pause _pause;
    std::unique_ptr<uint8_t[]> _piece;
    uint64_t _firstSize = 0;
    // Held for the writer of encode, which may keep a large blob where it lies.
    mutable Blob _whole;
};

} // namespace Korvid
