#pragma once

#include "Korvid_Blob.h"
#include "Korvid_RPCCallTrace.h"
#include "Korvid_RPCPacketReturnStreamed.h"
#include "Korvid_RPCPollResult.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Korvid {

class RPCMessageReader;
class RPCMessageWriter;
class RPCPacket;
class RPCProtocol;
class Socket;
class StreamCodecInstancing;
class StreamEncoding;

// Carries packets over one connected socket, one packet per message, always
// in the token-binary codec: the payload is the kind as a UUId and the body
// as a blob (L = 26 + body bytes). One request, then one reply: no call
// identifier, no multiplexing. No lock; one thread uses a connection.
// A wait that its thread's WaitCheck stops (WaitErrors::interrupted) closes
// the connection, part of a message being on the way; every send and
// receive after it raises WaitErrors::connectionInterrupted.
class RPCConnection {
public:
    // The payload's fixed start: the token-binary kind, then the token and
    // length of the body's blob.
    static constexpr uint64_t headerSize = 26;

    RPCConnection(std::shared_ptr<Socket> socket, std::shared_ptr<RPCProtocol> protocol);

    static std::shared_ptr<RPCConnection> make(std::shared_ptr<Socket> socket, std::shared_ptr<RPCProtocol> protocol);

    // Only a local close; a peer's close shows in the reader.
    bool isClosed() const;
    void close();

    // Blocks until one whole message is buffered (true) or the peer closed.
    bool receiveMessage();
    // The timeout applies to each wait for bytes, not to the whole message;
    // a message already whole is Ready at once.
    RPCPollResult pollMessage(int32_t timeout);

    // Sends any kind as one message, in one gathering send: the header, then
    // the body as the codec's gatherer parts, large blobs from where the packet
    // holds them. Returns the payload size.
    uint64_t sendPacket(const std::shared_ptr<RPCPacket>& packet);
    // The payload size sendPacket gives for the packet, measured without
    // copying its large blobs.
    uint64_t payloadSize(const RPCPacket& packet) const;
    // The buffered message as a packet; `size` gets its payload size. An
    // unknown kind becomes an RPCPacketThrowError under `component`, returned.
    // The reader starts over on the next message whatever the decode raises,
    // keeping no large buffer: a large message is handed to the decode,
    // whose first large blob near its end keeps the message's buffer (its
    // bytes moved to the front in place) rather than being copied.
    std::shared_ptr<RPCPacket> decodePacket(const std::string& component, uint64_t& size);
    // Server side: counts one exchange, then decodePacket.
    std::shared_ptr<RPCPacket> receivePacket(const std::string& component, uint64_t& size);
    // Client side: counts one exchange, sends the request, reads one reply
    // (a reply cut short fails in decoding) and decodes it. Checking the reply
    // is the caller's (RPCSideClientCall).
    std::shared_ptr<RPCPacket> call(const std::string& component, const std::shared_ptr<RPCPacket>& request,
                                    RPCCallTrace* trace = nullptr);
    // The same for a request whose reply is at most `replyLimit` payload
    // bytes: a larger announced length is refused (RPCMessageErrors 2)
    // before its body is received or room is taken for it. A refused or
    // broken frame closes the connection, so no later call reads the rest
    // of it as its reply.
    std::shared_ptr<RPCPacket> callWithin(const std::string& component, const std::shared_ptr<RPCPacket>& request,
                                          uint64_t replyLimit);
    // The same as call for a request that carries a caller's bytes: the
    // request's blob `placeholder` (empty, one of its own fields) stands for
    // `size` bytes at `bytes`, which are sent from where they lie, so a large
    // write is never copied into the request. The bytes on the wire are those
    // of the request holding them; its representation shows the placeholder.
    std::shared_ptr<RPCPacket> callLending(const std::string& component, const std::shared_ptr<RPCPacket>& request,
                                           const Blob& placeholder, const uint8_t* bytes, uint64_t size);
    // Server side: a kind this connection's table lacks is replaced by an
    // RPCPacketThrowError (operation "sendReturn"), so a peer is never sent
    // what its table cannot read. An RPCPacketReturnStreamed of a kind the
    // table sends so (RPCProtocol::sending) goes a piece at a time, the same
    // bytes on the wire as its whole reply: each piece leaves before the
    // next is made, each send that waits for the peer pauses the reply, and
    // a piece that fails to be made leaves the message cut, so the
    // connection is closed before its error goes on.
    uint64_t sendReturn(const std::shared_ptr<RPCPacket>& reply);

    // Fills `count` bytes of a reply at `offset` into `buffer`.
    using Fill = std::function<void(uint8_t* buffer, uint64_t count, uint64_t offset)>;
    // The pieces of sendReturnBlob.
    static constexpr uint64_t returnBlobPiece = RPCPacketReturnStreamed::pieceSize;
    // Server side: an RPCPacketReturnBlob of `size` bytes sent as they are
    // made (an RPCPacketReturnStreamed of `fill`). The size is checked before
    // anything is made, and nothing is sent before the first piece is made:
    // a fill that fails then leaves the connection as it was. Returns the
    // payload size.
    uint64_t sendReturnBlob(uint64_t size, const Fill& fill);
    // The same for an RPCPacketReturnOptionalBlob holding `size` bytes.
    uint64_t sendReturnOptionalBlob(uint64_t size, const Fill& fill);

    // "[" peer "]:" calls ":" request " -> " reply " [" request bytes " -> " reply bytes "]"
    std::string traceLine(const std::shared_ptr<RPCPacket>& request, uint64_t requestBytes,
                          const std::shared_ptr<RPCPacket>& reply, uint64_t replyBytes) const;
    // The same with the reply's representation, for a reply sent as it was made.
    std::string traceLineOf(const std::shared_ptr<RPCPacket>& request, uint64_t requestBytes,
                            const std::string& reply, uint64_t replyBytes) const;

    Blob takeMessage();
    uint64_t sendMessage(const Blob& bytes);

    const std::shared_ptr<Socket>& socket() const { return _socket; }
    const std::shared_ptr<RPCProtocol>& protocol() const { return _protocol; }
    const std::shared_ptr<StreamCodecInstancing>& codec() const { return _codec; }
    uint64_t calls() const { return _calls; }

private:
    // A service's client reads every message of the host during a call as
    // that call's: a kind the protocol lacks may be a packet of no call, so
    // it is no error of the host's to pass on but a protocol error. These
    // close the connection and raise unknownPacketId (operation "decode")
    // under `component` for it; any other reply is as call and
    // receivePacket give it.
    friend class ServiceRemoteRPCSideClient;
    std::shared_ptr<RPCPacket> callKnowing(const std::string& component, const std::shared_ptr<RPCPacket>& request);
    std::shared_ptr<RPCPacket> receiveKnownPacket(const std::string& component, uint64_t& size);
    std::shared_ptr<RPCPacket> decodeKnownPacket(const std::string& component, uint64_t& size);
    // Between two calls no byte belongs to any: bytes already there (a
    // second reply, a message sent unasked) would be read as the next
    // call's reply. They close the connection and raise
    // unexpectedReturnPacketId for the kind they start with (unexpectedReturnPacket
    // "(cut short)" before it is whole) against `expected`; a peer's close
    // is left to the next receive.
    void refuseUnasked(const std::string& component, const std::string& expected);

    template <class Wait>
    auto interruptible(const Wait& wait);
    uint64_t sendStreamed(RPCPacketReturnStreamed& reply);
    // Bytes lent to stand for one blob of the packet (StreamGathering::lend).
    struct Lent {
        const Blob* placeholder = nullptr;
        const uint8_t* bytes = nullptr;
        uint64_t size = 0;
    };
    uint64_t sendWhole(const std::shared_ptr<RPCPacket>& packet, const Lent& lent);
    std::shared_ptr<RPCPacket> callSending(const std::string& component, const std::shared_ptr<RPCPacket>& request,
                                           RPCCallTrace* trace, const Lent& lent, bool knownOnly = false);

    std::shared_ptr<Socket> _socket;
    std::shared_ptr<RPCProtocol> _protocol;
    std::shared_ptr<StreamCodecInstancing> _codec;
    std::shared_ptr<RPCMessageReader> _reader;
    std::shared_ptr<RPCMessageWriter> _writer;
    uint64_t _calls = 0;
    bool _interrupted = false;
};

// The body: a fresh encoder of the codec, the packet's encode, the bytes.
Blob encodePacketBody(const std::shared_ptr<StreamCodecInstancing>& codec, const RPCPacket& packet);
// The 26 header bytes: the start of the token-binary encoding of the kind and
// of a blob of `bodySize` bytes, so the body can follow without being copied.
// The header's layout is token-binary whatever the connection's codec.
Blob encodePacketHeader(const std::shared_ptr<StreamCodecInstancing>& codec, const UUId& kind, uint64_t bodySize);
// Header and body in one buffer, written on the given encoder.
Blob encodePacketMessage(const std::shared_ptr<StreamEncoding>& encoder,
                         const std::shared_ptr<StreamCodecInstancing>& codec, const RPCPacket& packet);
// The packet of one message payload: the kind, then the body through the
// protocol. Bytes after the body are not read; an unknown kind comes back as
// an RPCPacketThrowError under `component`.
std::shared_ptr<RPCPacket> decodePacketMessage(const RPCProtocol& protocol,
                                               const std::shared_ptr<StreamCodecInstancing>& codec,
                                               const std::string& component, const Blob& message);
// The same packet of a payload handed over: its first blob of at least
// `keptFrom` bytes that at most 1 MiB follows keeps the payload's buffer
// (RPCMessageSource) rather than being copied. A connection decodes its
// messages of more than 1 MiB so.
std::shared_ptr<RPCPacket> decodeOwnedPacketMessage(const RPCProtocol& protocol,
                                                    const std::shared_ptr<StreamCodecInstancing>& codec,
                                                    const std::string& component, Blob message,
                                                    uint64_t keptFrom = uint64_t(1) << 20);

} // namespace Korvid
