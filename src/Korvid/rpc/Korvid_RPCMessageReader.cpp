// Rebuilds one length-framed message from a socket, one receive at a time, never reading into the next.
#include "Korvid_RPCMessageReader.h"

#include "Korvid_BlobMemory.h"
#include "Korvid_RPCMessage.h"
#include "Korvid_RPCMessageErrors.h"
#include "Korvid_Socket.h"

#include <algorithm>
#include <new>

namespace Korvid {

namespace {
const std::string kRPCMessageReaderComponent = "Korvid.RPCMessageReader";
} // namespace

RPCMessageReader::RPCMessageReader(std::shared_ptr<Socket> socket) : _socket(std::move(socket)) {}

std::shared_ptr<RPCMessageReader> RPCMessageReader::make(std::shared_ptr<Socket> socket) {
    return std::make_shared<RPCMessageReader>(std::move(socket));
}

uint64_t RPCMessageReader::bufferSize() const { return _inBody ? _buffer.size() : _prefix.size(); }

uint64_t RPCMessageReader::wanted() const {
    if (_state == State::Complete || _state == State::Closed)
        return 0;
    return std::min(_remaining, bufferSize() - _offset);
}

uint8_t* RPCMessageReader::cursor() { return (_inBody ? _buffer.data() : _prefix.data()) + _offset; }

bool RPCMessageReader::read() {
    if (_state == State::Complete || _state == State::Closed)
        return false;
    // Nothing left to receive (after a refused length prefix) means the
    // connection is done.
    const uint64_t size = wanted();
    const uint64_t n = size == 0 ? 0 : _socket->recv(cursor(), size);
    if (n == 0) {
        _state = State::Closed;
        return false;
    }
    return advance(n);
}

bool RPCMessageReader::advance(uint64_t n) {
    if (_state == State::Complete || _state == State::Closed)
        return false;
    _remaining -= n;
    _offset += n;
    if (_remaining > 0) {
        if (_inBody && _offset == _buffer.size())
            grow(std::min(2 * _offset, _offset + _remaining));
        return true;
    }
    if (_inBody) {
        _state = State::Complete;
        return true;
    }
    const uint64_t size = RPCMessage::readPrefix(_prefix.data());
    RPCMessage::checkSize(kRPCMessageReaderComponent, "advance", size);
    if (size > _limit)
        throw RPCMessageErrors::replyTooLarge(kRPCMessageReaderComponent, "advance", size, _limit);
    startBody(size);
    return true;
}

void RPCMessageReader::startBody(uint64_t size) {
    // Room for the first bytes only, or what an earlier message left: the
    // announced length alone takes nothing more.
    _inBody = true;
    _state = State::Body;
    _remaining = size;
    _offset = 0;
    // Zero bytes where nothing came yet, never an earlier message's.
    _buffer.clear();
    grow(std::min(size, initialBufferSize));
}

void RPCMessageReader::grow(uint64_t size) {
    if (size > _buffer.capacity()) {
        const uint64_t announced = _offset + _remaining;
        const uint64_t room = std::min(announced, std::max(size, roomAhead * _offset));
        try {
            // A payload announced large moves into a mapping of its own as
            // it grows past what a reader keeps, one copy of at most that:
            // its room then grows by remapping, however large it gets.
            if (room > keptRoom && _buffer.capacity() <= keptRoom && announced >= BlobMemory::hintedSize) {
                Blob mapped = BlobMemory::mapped(room);
                mapped.insert(mapped.end(), _buffer.begin(), _buffer.end());
                _buffer = std::move(mapped);
            } else {
                BlobMemory::growRoom(_buffer, room);
            }
        } catch (const std::bad_alloc&) {
            // What came is dropped and its room given back at once; the
            // message cannot be finished, so nothing is left to receive.
            const uint64_t received = _offset;
            _buffer = Blob();
            _inBody = false;
            _state = State::Header;
            _remaining = 0;
            _offset = 0;
            throw RPCMessageErrors::noRoom(kRPCMessageReaderComponent, "advance", announced, received);
        }
    }
    _buffer.resize(size);
}

void RPCMessageReader::markClosed() { _state = State::Closed; }

void RPCMessageReader::startOver() {
    _inBody = false;
    _prefix.fill(0);
    _state = State::Header;
    _remaining = 8;
    _offset = 0;
    _limit = RPCMessage::maximumSize;
}

Blob RPCMessageReader::takeMessage() {
    // Only the payload's bytes that came: none before a payload began (the
    // bytes of a length are not the message's), so that a decode of a reply
    // cut short meets the stream's end, never a token that was not sent.
    Blob message;
    if (_inBody) {
        message = std::move(_buffer);
        message.resize(_offset);
    }
    _buffer = Blob();
    startOver();
    return message;
}

void RPCMessageReader::restart() {
    if (_buffer.capacity() > keptRoom)
        _buffer = Blob();
    startOver();
}

} // namespace Korvid
