// Rebuilds one length-framed message from a socket, one receive at a time, never reading into the next.
#include "Korvid_RPCMessageReader.h"

#include "Korvid_BlobMemory.h"
#include "Korvid_RPCMessage.h"
#include "Korvid_RPCMessageErrors.h"
#include "Korvid_Socket.h"

#include <algorithm>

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
    // The whole payload's room as address space, unless the room kept from
    // an earlier message holds it: the buffer then grows without moving.
    if (_buffer.capacity() < size) {
        _buffer = Blob();
        _buffer.reserve(size);
    }
    // Zero bytes where nothing came yet, never an earlier message's.
    _buffer.clear();
    _buffer.resize(std::min(size, initialBufferSize));
    _inBody = true;
    _state = State::Body;
    _remaining = size;
    _offset = 0;
}

void RPCMessageReader::grow(uint64_t size) {
    // The hint for a large payload's room not touched yet, once a first
    // mebibyte of it came: a length announced alone takes no large page.
    if (_buffer.capacity() >= BlobMemory::hintedSize && _buffer.size() < hintedFrom && size >= hintedFrom)
        BlobMemory::hintRoom(_buffer);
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
    Blob message = _inBody ? std::move(_buffer) : Blob(_prefix.begin(), _prefix.end());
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
