#include "Korvid_RPCMessageReader.h"

#include "Korvid_RPCMessage.h"
#include "Korvid_RPCMessageErrors.h"
#include "Korvid_Socket.h"

#include <algorithm>
#include <cstring>

namespace Korvid {

namespace {
const std::string kRPCMessageReaderComponent = "Korvid.RPCMessageReader";
// The payload room a reader keeps for its next message.
constexpr uint64_t kKeptRoom = uint64_t(64) << 20;
} // namespace

RPCMessageReader::RPCMessageReader(std::shared_ptr<Socket> socket) : _socket(std::move(socket)) {}

std::shared_ptr<RPCMessageReader> RPCMessageReader::make(std::shared_ptr<Socket> socket) {
    return std::make_shared<RPCMessageReader>(std::move(socket));
}

uint64_t RPCMessageReader::bufferSize() const { return _state == State::Header ? _prefix.size() : _size; }

void RPCMessageReader::setSize(uint64_t size) {
    _size = size;
    // The bytes stay as they are up to the room of an earlier message, so a
    // run of messages of one size fills no byte twice.
    if (_buffer.size() < size)
        _buffer.resize(size);
}

uint64_t RPCMessageReader::wanted() const {
    if (_state == State::Complete || _state == State::Closed)
        return 0;
    return std::min(_remaining, bufferSize() - _offset);
}

uint8_t* RPCMessageReader::cursor() { return (_state == State::Header ? _prefix.data() : _buffer.data()) + _offset; }

bool RPCMessageReader::read() {
    if (_state == State::Complete || _state == State::Closed)
        return false;
    // Nothing left to receive (after a refused length prefix) means the
    // connection is done; a receive of 0 bytes would block on a stream
    // socket until the peer sent again.
    const uint64_t size = wanted();
    if (size == 0) {
        _state = State::Closed;
        return false;
    }
    if (buffered() == 0) {
        if (_state == State::Body && _remaining >= readAheadSize) {
            // A large body goes into its own buffer without a copy.
            const uint64_t n = _socket->recv(cursor(), size);
            if (n == 0) {
                _state = State::Closed;
                return false;
            }
            return advance(n);
        }
        if (!_ahead)
            _ahead = std::make_unique_for_overwrite<uint8_t[]>(readAheadSize);
        const uint64_t n = _socket->recv(_ahead.get(), readAheadSize);
        if (n == 0) {
            _state = State::Closed;
            return false;
        }
        _aheadBegin = 0;
        _aheadEnd = n;
    }
    feed();
    return true;
}

void RPCMessageReader::feed() {
    // The length prefix, then the body: a refused prefix leaves nothing wanted.
    for (uint64_t n = std::min(wanted(), buffered()); n > 0; n = std::min(wanted(), buffered())) {
        std::memcpy(cursor(), _ahead.get() + _aheadBegin, n);
        _aheadBegin += n;
        advance(n);
    }
}

bool RPCMessageReader::advance(uint64_t n) {
    if (_state == State::Complete || _state == State::Closed)
        return false;
    _remaining -= n;
    _offset += n;
    if (_remaining > 0) {
        if (_state == State::Body && _offset == _size)
            setSize(std::min(2 * _offset, _offset + _remaining));
        return true;
    }
    if (_state == State::Body) {
        // Exactly the payload, the room beyond it given back (no byte moves).
        _buffer.resize(_offset);
        _state = State::Complete;
        return true;
    }
    const uint64_t size = RPCMessage::readPrefix(_prefix.data());
    RPCMessage::checkSize(kRPCMessageReaderComponent, "advance", size);
    if (size > _limit)
        throw RPCMessageErrors::replyTooLarge(kRPCMessageReaderComponent, "advance", size, _limit);
    setSize(std::min(size, initialBufferSize));
    _state = State::Body;
    _remaining = size;
    _offset = 0;
    return true;
}

void RPCMessageReader::markClosed() { _state = State::Closed; }

Blob RPCMessageReader::takeMessage() {
    // What did not arrive reads as zero bytes, never as an earlier message's.
    if (_state != State::Header) {
        _buffer.resize(std::min<uint64_t>(_offset, _buffer.size()));
        _buffer.resize(_size);
    }
    Blob message = _state == State::Header ? Blob(_prefix.begin(), _prefix.end()) : std::move(_buffer);
    _buffer = Blob();
    _size = 0;
    _prefix.fill(0);
    _state = State::Header;
    _remaining = 8;
    _offset = 0;
    _limit = RPCMessage::maximumSize;
    return message;
}

void RPCMessageReader::restart() {
    if (_buffer.capacity() > kKeptRoom)
        _buffer = Blob();
    _size = 0;
    _prefix.fill(0);
    _state = State::Header;
    _remaining = 8;
    _offset = 0;
    _limit = RPCMessage::maximumSize;
}

} // namespace Korvid
