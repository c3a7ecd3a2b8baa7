// Carries RPC packets over one connected socket, one packet per message: one request, then one reply.
#include "Korvid_RPCConnection.h"

#include "Korvid_GeneralErrors.h"
#include "Korvid_RPCMessageErrors.h"
#include "Korvid_RPCMessageReader.h"
#include "Korvid_RPCMessageSource.h"
#include "Korvid_RPCMessageWriter.h"
#include "Korvid_RPCPacket.h"
#include "Korvid_RPCPacketReturnStreamed.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_RPCProtocolErrors.h"
#include "Korvid_Socket.h"
#include "Korvid_StreamArraySink.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamBinaryByteOrder.h"
#include "Korvid_StreamBinaryDecoder.h"
#include "Korvid_StreamToken.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_StreamTokenBinaryDecoder.h"
#include "Korvid_StreamTokenBinaryReaderOf.h"
#include "Korvid_StreamTokenBinaryWriterOf.h"
#include "Korvid_WaitCheck.h"
#include "Korvid_WaitErrors.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <typeinfo>
#include <vector>

namespace Korvid {

namespace {

const std::string kRPCConnectionComponent = "Korvid.RPCConnection";
// The payload's fixed start, the token-binary start of the kind and of a blob
// of the body's size: token and 16 bytes, token and 8 bytes.
constexpr std::size_t kHeaderSize = RPCConnection::headerSize;
// The kind's bytes follow its token.
constexpr std::size_t kKindOffset = 1;

using Header = uint8_t[kHeaderSize];

// The header, written by the codec's own layout straight into place.
void writeHeader(Header& header, const UUId& kind, uint64_t bodySize) {
    StreamTokenBinaryWriterOf<StreamArraySink<kHeaderSize>, StreamWriting> writer(
        StreamArraySink<kHeaderSize>(header), false);
    writer.writeUUId(kind);
    writer.writeBlobHeader(bodySize);
    if (writer.sink().size() != kHeaderSize)
        throw GeneralErrors::failedAssertion(kRPCConnectionComponent, "size == kHeaderSize", __FILE__, __LINE__);
}

// The pause of the sends of a reply's pieces: the reply lets go of what its
// fill holds. A pause that fails leaves that to the reply's end, and a stop
// it raised is the check's to say, asked right after: the send goes on.
void pauseReply(const void* reply) noexcept {
    try {
        static_cast<const RPCPacketReturnStreamed*>(reply)->pause();
    } catch (...) {
    }
}

// The kind a payload starts with, whatever follows it; none when it starts
// with no kind, whose decode fails.
std::optional<UUId> leadingKind(const Blob& message) {
    UUId::Bytes bytes;
    if (message.size() < kKindOffset + bytes.size() || message[0] != static_cast<uint8_t>(StreamToken::UUId))
        return std::nullopt;
    std::copy_n(message.data() + kKindOffset, bytes.size(), bytes.begin());
    return UUId(bytes);
}

// The kind of a payload whose header is the one a sender writes for it.
std::optional<UUId> kindAsSent(const Blob& message) {
    if (message.size() < kHeaderSize)
        return std::nullopt;
    const auto kind = leadingKind(message);
    if (!kind)
        return std::nullopt;
    Header expected;
    writeHeader(expected, *kind, message.size() - kHeaderSize);
    if (std::memcmp(expected, message.data(), kHeaderSize) != 0)
        return std::nullopt;
    return kind;
}

} // namespace

Blob encodePacketBody(const std::shared_ptr<StreamCodecInstancing>& codec, const RPCPacket& packet) {
    auto encoder = codec->createEncoder();
    packet.encode(encoder);
    return encoder->endEncoding();
}

Blob encodePacketHeader(const std::shared_ptr<StreamCodecInstancing>&, const UUId& kind, uint64_t bodySize) {
    Header header;
    writeHeader(header, kind, bodySize);
    return Blob(std::begin(header), std::end(header));
}

Blob encodePacketMessage(const std::shared_ptr<StreamEncoding>& encoder,
                         const std::shared_ptr<StreamCodecInstancing>& codec, const RPCPacket& packet) {
    const Blob body = encodePacketBody(codec, packet);
    encoder->writeUUId(packet.kind());
    encoder->writeBlob(body);
    return encoder->endEncoding();
}

std::shared_ptr<RPCPacket> decodePacketMessage(const RPCProtocol& protocol,
                                               const std::shared_ptr<StreamCodecInstancing>& codec,
                                               const std::string& component, const Blob& message) {
    // As every sender writes it, the body runs to the end of the payload: it
    // is then read where it lies, a large one not copied out first.
    if (const auto kind = kindAsSent(message)) {
        if (!protocol.has(*kind) || message.size() == kHeaderSize)
            return protocol.decode(component, *kind, Blob(), codec);
        auto body = codec->createDecoder(message);
        body->setOffset(kHeaderSize);
        return protocol.decodeBody(component, *kind, body);
    }
    // Otherwise through the codec: the body's length is checked against the
    // bytes left before it is taken, and bytes after it are not read.
    auto decoder = codec->createDecoder(message);
    const UUId kind = decoder->readUUId();
    const Blob body = decoder->readBlob();
    return protocol.decode(component, kind, body, codec);
}

std::shared_ptr<RPCPacket> decodeOwnedPacketMessage(const RPCProtocol& protocol,
                                                    const std::shared_ptr<StreamCodecInstancing>& codec,
                                                    const std::string& component, Blob message, uint64_t keptFrom) {
    const auto kind = kindAsSent(message);
    if (!kind || !protocol.has(*kind) || message.size() == kHeaderSize)
        return decodePacketMessage(protocol, codec, component, message);
    using Reader = StreamTokenBinaryReaderOf<RPCMessageSource, StreamReading>;
    auto body = std::make_shared<Reader>(
        RPCMessageSource(std::move(message), kHeaderSize, StreamBinaryDecoder::component(), keptFrom),
        StreamBinaryByteOrder::hostSwaps, StreamTokenBinaryDecoder::component());
    return protocol.decodeBody(component, *kind, body);
}

RPCConnection::RPCConnection(std::shared_ptr<Socket> socket, std::shared_ptr<RPCProtocol> protocol)
    : _socket(std::move(socket)), _protocol(std::move(protocol)), _codec(StreamTokenBinaryCodec::instance()),
      _reader(RPCMessageReader::make(_socket)), _writer(RPCMessageWriter::make(_socket)) {}

std::shared_ptr<RPCConnection> RPCConnection::make(std::shared_ptr<Socket> socket,
                                                   std::shared_ptr<RPCProtocol> protocol) {
    return std::make_shared<RPCConnection>(std::move(socket), std::move(protocol));
}

bool RPCConnection::isClosed() const { return _socket->isClosed(); }

void RPCConnection::close() { _socket->close(); }

template <class Wait>
auto RPCConnection::interruptible(const Wait& wait) {
    if (_interrupted)
        throw WaitErrors::connectionInterrupted(kRPCConnectionComponent);
    try {
        return wait();
    } catch (const WaitInterruption&) {
        // Part of a message may be sent or received: whatever came next
        // would be read as the wrong reply.
        _interrupted = true;
        close();
        throw;
    }
}

bool RPCConnection::receiveMessage() {
    return interruptible([this] {
        while (_reader->read()) {
        }
        return _reader->state() != RPCMessageReader::State::Closed;
    });
}

RPCPollResult RPCConnection::pollMessage(int32_t timeout) {
    return interruptible([this, timeout] {
        // The first receive waits; the parts after it are most often there
        // already, and are taken without a wait when they are.
        bool waited = false;
        for (;;) {
            switch (_reader->state()) {
            case RPCMessageReader::State::Complete:
                return RPCPollResult::Ready;
            case RPCMessageReader::State::Closed:
                return RPCPollResult::Closed;
            default:
                break;
            }
            const uint64_t wanted = _reader->wanted();
            if (wanted > 0 && waited) {
                const int64_t n = _socket->recvReady(_reader->cursor(), wanted);
                if (n > 0) {
                    _reader->advance(static_cast<uint64_t>(n));
                    continue;
                }
                if (n == 0) {
                    _reader->markClosed();
                    continue;
                }
            }
            // With nothing left to receive (after a refused length) the read
            // turns the reader Closed without a wait.
            if (wanted > 0 && !_socket->waitReadable(timeout))
                return RPCPollResult::Timeout;
            waited = true;
            _reader->read();
        }
    });
}

uint64_t RPCConnection::sendPacket(const std::shared_ptr<RPCPacket>& packet) {
    return interruptible([&] { return sendWhole(packet, Lent{}); });
}

uint64_t RPCConnection::sendWhole(const std::shared_ptr<RPCPacket>& packet, const Lent& lent) {
    // The body as the codec writes it, large blobs left in the packet (or
    // where the lender holds them).
    auto body = _codec->createGatherer();
    if (lent.placeholder)
        body->lend(*lent.placeholder, lent.bytes, lent.size);
    packet->encode(body);
    const auto& bodyParts = body->finish();
    Header header;
    writeHeader(header, packet->kind(), body->size());
    // The header first; a body of a few parts keeps them on the stack.
    Socket::Part few[16];
    std::vector<Socket::Part> many;
    Socket::Part* parts = few;
    if (bodyParts.size() + 1 > std::size(few)) {
        many.resize(bodyParts.size() + 1);
        parts = many.data();
    }
    parts[0] = Socket::Part{header, kHeaderSize};
    for (std::size_t i = 0; i < bodyParts.size(); ++i)
        parts[i + 1] = Socket::Part{bodyParts[i].data, bodyParts[i].size};
    _writer->sendParts(parts, bodyParts.size() + 1);
    return kHeaderSize + body->size();
}

uint64_t RPCConnection::payloadSize(const RPCPacket& packet) const {
    auto body = _codec->createGatherer();
    packet.encode(body);
    body->finish();
    return kHeaderSize + body->size();
}

std::shared_ptr<RPCPacket> RPCConnection::decodePacket(const std::string& component, uint64_t& size) {
    if (_reader->state() != RPCMessageReader::State::Complete) {
        // A message cut short or not there: whatever came is decoded, and fails.
        const Blob message = _reader->takeMessage();
        size = message.size();
        return decodePacketMessage(*_protocol, _codec, component, message);
    }
    size = _reader->message().size();
    // A large message leaves the reader, which keeps no large room, and its
    // one large blob may keep the message's buffer rather than be copied.
    if (size > RPCMessageReader::keptRoom)
        return decodeOwnedPacketMessage(*_protocol, _codec, component, _reader->takeMessage());
    // A small one is read where the reader holds it; the reader starts over
    // after it, keeping its room for the next one, whatever the decode
    // raises.
    struct Restart {
        RPCMessageReader& reader;
        ~Restart() { reader.restart(); }
    } restart{*_reader};
    return decodePacketMessage(*_protocol, _codec, component, _reader->message());
}

std::shared_ptr<RPCPacket> RPCConnection::receivePacket(const std::string& component, uint64_t& size) {
    ++_calls;
    return decodePacket(component, size);
}

std::shared_ptr<RPCPacket> RPCConnection::receiveKnownPacket(const std::string& component, uint64_t& size) {
    ++_calls;
    return decodeKnownPacket(component, size);
}

std::shared_ptr<RPCPacket> RPCConnection::decodeKnownPacket(const std::string& component, uint64_t& size) {
    if (const auto kind = leadingKind(_reader->message()); kind && !_protocol->has(*kind)) {
        size = _reader->takeMessage().size();
        close();
        throw RPCProtocolErrors::unknownPacketId(component, "decode", *kind);
    }
    return decodePacket(component, size);
}

void RPCConnection::refuseUnasked(const std::string& component, const std::string& expected) {
    if (isClosed())
        return;
    // The prefix and as much of the payload as names the kind; a receive
    // that fails is left to the next call's, which meets it too.
    uint8_t bytes[RPCMessage::prefixSize + kKindOffset + sizeof(UUId::Bytes)];
    int64_t n = -1;
    try {
        n = _socket->recvReady(bytes, sizeof bytes);
    } catch (const Error&) {
        return;
    }
    if (n <= 0)
        return;
    close();
    const auto size = static_cast<std::size_t>(n);
    const Blob payload(bytes + std::min(size, RPCMessage::prefixSize), bytes + size);
    if (const auto kind = leadingKind(payload))
        throw RPCProtocolErrors::unexpectedReturnPacketId(component, *kind, expected);
    throw RPCProtocolErrors::unexpectedReturnPacket(component, "(cut short)", expected);
}

std::shared_ptr<RPCPacket> RPCConnection::call(const std::string& component, const std::shared_ptr<RPCPacket>& request,
                                               RPCCallTrace* trace) {
    return callSending(component, request, trace, {});
}

std::shared_ptr<RPCPacket> RPCConnection::callLending(const std::string& component,
                                                      const std::shared_ptr<RPCPacket>& request,
                                                      const Blob& placeholder, const uint8_t* bytes, uint64_t size) {
    return callSending(component, request, nullptr, Lent{&placeholder, bytes, size});
}

std::shared_ptr<RPCPacket> RPCConnection::callKnowing(const std::string& component,
                                                      const std::shared_ptr<RPCPacket>& request) {
    return callSending(component, request, nullptr, {}, true);
}

std::shared_ptr<RPCPacket> RPCConnection::callSending(const std::string& component,
                                                      const std::shared_ptr<RPCPacket>& request, RPCCallTrace* trace,
                                                      const Lent& lent, bool knownOnly) {
    ++_calls;
    const uint64_t sent = interruptible([&] {
        const uint64_t bytes = sendWhole(request, lent);
        while (_reader->read()) {
        }
        return bytes;
    });
    uint64_t received = 0;
    auto reply = knownOnly ? decodeKnownPacket(component, received) : decodePacket(component, received);
    if (trace)
        *trace = RPCCallTrace{request, sent, reply, received};
    return reply;
}

std::shared_ptr<RPCPacket> RPCConnection::callWithin(const std::string& component,
                                                     const std::shared_ptr<RPCPacket>& request, uint64_t replyLimit) {
    _reader->limitNext(replyLimit);
    try {
        return call(component, request);
    } catch (const Error& error) {
        if (error.domain() == RPCMessageErrors::domain)
            close();
        throw;
    }
}

uint64_t RPCConnection::sendReturn(const std::shared_ptr<RPCPacket>& reply) {
    switch (_protocol->sending(reply->kind())) {
    case RPCProtocol::Sending::Unknown:
        return sendPacket(RPCPacketThrowError::make(
            RPCProtocolErrors::unknownPacketId(kRPCConnectionComponent, "sendReturn", reply->kind())));
    case RPCProtocol::Sending::Streamed:
        // Of the kinds the table sends in pieces, a reply made as it is
        // read is its own final class; the whole reply leaves whole.
        if (typeid(*reply) == typeid(RPCPacketReturnStreamed))
            return sendStreamed(static_cast<RPCPacketReturnStreamed&>(*reply));
        break;
    case RPCProtocol::Sending::Whole:
        break;
    }
    return sendPacket(reply);
}

uint64_t RPCConnection::sendReturnBlob(uint64_t size, const Fill& fill) {
    return sendStreamed(*RPCPacketReturnStreamed::make<RPCPacketReturnBlob>(size, fill));
}

uint64_t RPCConnection::sendReturnOptionalBlob(uint64_t size, const Fill& fill) {
    return sendStreamed(*RPCPacketReturnStreamed::make<RPCPacketReturnOptionalBlob>(size, fill));
}

uint64_t RPCConnection::sendStreamed(RPCPacketReturnStreamed& reply) {
    // The body is the blob alone (after the flag of a present optional): its
    // token and length, then its bytes, as the reply's class encodes it.
    constexpr std::size_t mostBefore = std::max(RPCPacketReturnBlob::encodedBlobStart,
                                                RPCPacketReturnOptionalBlob::encodedBlobStart);
    uint8_t before[mostBefore];
    StreamTokenBinaryWriterOf<StreamArraySink<mostBefore>, StreamWriting> body(
        StreamArraySink<mostBefore>(before), StreamBinaryByteOrder::hostSwaps);
    if (reply.present())
        body.writeBool(true);
    body.writeBlobHeader(reply.size());
    if (body.sink().size() != reply.encodedBlobStart())
        throw GeneralErrors::failedAssertion(kRPCConnectionComponent, "size == encodedBlobStart", __FILE__, __LINE__);
    const uint64_t size = reply.size();
    const uint64_t bodySize = reply.encodedBlobStart() + size;
    RPCMessageWriter::checkSize(kHeaderSize + bodySize);
    Header header;
    writeHeader(header, reply.kind(), bodySize);
    // While the pieces leave, each send that waits for the peer pauses the reply.
    const WaitCheck::Pausing pausing(&pauseReply, &reply);
    try {
        interruptible([&] {
            uint8_t prefix[RPCMessage::prefixSize];
            RPCMessage::writePrefix(prefix, kHeaderSize + bodySize);
            const Socket::Part parts[] = {{prefix, sizeof prefix},
                                          {header, kHeaderSize},
                                          {before, reply.encodedBlobStart()},
                                          {reply.piece(0, reply.firstSize()), reply.firstSize()}};
            return _socket->sendParts(parts, std::size(parts));
        });
        for (uint64_t offset = reply.firstSize(); offset < size;) {
            const uint64_t count = std::min(size - offset, RPCPacketReturnStreamed::pieceSize);
            const uint8_t* piece = reply.piece(offset, count);
            interruptible([&] { return _socket->send(piece, count); });
            offset += count;
        }
    } catch (...) {
        // Part of the message may be out: what followed would be read as
        // the rest of it.
        close();
        throw;
    }
    return kHeaderSize + bodySize;
}

std::string RPCConnection::traceLine(const std::shared_ptr<RPCPacket>& request, uint64_t requestBytes,
                                     const std::shared_ptr<RPCPacket>& reply, uint64_t replyBytes) const {
    return traceLineOf(request, requestBytes, reply->representation(), replyBytes);
}

std::string RPCConnection::traceLineOf(const std::shared_ptr<RPCPacket>& request, uint64_t requestBytes,
                                       const std::string& reply, uint64_t replyBytes) const {
    return "[" + _socket->peername() + "]:" + std::to_string(_calls) + ":" + request->representation() + " -> " +
           reply + " [" + std::to_string(requestBytes) + " -> " + std::to_string(replyBytes) + "]";
}

Blob RPCConnection::takeMessage() { return _reader->takeMessage(); }

uint64_t RPCConnection::sendMessage(const Blob& bytes) { return _writer->send(bytes); }

} // namespace Korvid
