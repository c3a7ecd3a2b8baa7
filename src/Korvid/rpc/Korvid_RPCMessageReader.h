#pragma once

#include "Korvid_Blob.h"
#include "Korvid_RPCMessage.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Korvid {

class Socket;

// Rebuilds one message from the bytes that arrive, one receive at a time, so
// a caller can block until it is whole or poll between receives. A receive
// reads ahead into a buffer of the reader's own (64 KiB), so a small message
// (and often the start of the next) comes in with one system call; bytes read
// ahead feed the next message before any further receive. A body with 64 KiB
// or more still to come is received straight into its own buffer, once the
// bytes read ahead are used. The payload buffer starts at min(L, 64 KiB) and
// doubles as it fills, never beyond L: an announced length alone reserves
// no more than 64 KiB.
class RPCMessageReader {
public:
    enum class State : int32_t {
        Header = 0,
        Body = 1,
        Complete = 2,
        Closed = 3,
    };

    static constexpr uint64_t initialBufferSize = 65536;
    static constexpr uint64_t readAheadSize = 65536;

    explicit RPCMessageReader(std::shared_ptr<Socket> socket);

    static std::shared_ptr<RPCMessageReader> make(std::shared_ptr<Socket> socket);

    // At most one receive (none while bytes read ahead are left), then as
    // much of the message as the bytes read ahead hold: true while more is to
    // come, false once the message is complete (on the call after its last
    // bytes) or the peer closed. With nothing left to receive (after a
    // refused length) it turns Closed at once, without a receive.
    bool read();
    // The bytes read ahead, not yet part of a message: a caller that polls
    // the socket before reading must count them as readable.
    uint64_t buffered() const { return _aheadEnd - _aheadBegin; }
    // Accounts `n` bytes just written at the cursor (by a caller that feeds
    // the reader itself, never while bytes read ahead are left); false in Complete and
    // Closed. A length prefix out of range raises the RPCMessageErrors error
    // (operation "advance") and leaves the reader with nothing to receive.
    bool advance(uint64_t n);
    // What the next receive may ask for (0 in Complete and Closed).
    uint64_t wanted() const;
    uint8_t* cursor();
    void markClosed();
    State state() const { return _state; }
    // The largest payload the next message may announce, until it is taken
    // or restarted: a prefix above it raises RPCMessageErrors 2 (operation
    // "advance") before anything is reserved for the body, and leaves the
    // reader with nothing to receive, as a refused length does.
    void limitNext(uint64_t limit) { _limit = limit; }

    // Moves the buffer out (whatever it holds) and starts over.
    Blob takeMessage();
    // The whole payload once Complete.
    const Blob& message() const { return _buffer; }
    // Starts over like takeMessage, keeping the buffer's room for the next
    // message unless it is large.
    void restart();

    // The size of the current part's buffer: 8 in Header.
    uint64_t bufferSize() const;

private:
    void setSize(uint64_t size);
    // Moves bytes read ahead into the message, as far as it goes.
    void feed();

    std::shared_ptr<Socket> _socket;
    State _state = State::Header;
    uint64_t _remaining = 8;
    uint64_t _offset = 0;
    std::array<uint8_t, 8> _prefix{};
    // The payload's buffer is `_size` bytes; `_buffer` may hold more, the
    // room of an earlier message, until the payload is complete.
    uint64_t _size = 0;
    uint64_t _limit = RPCMessage::maximumSize;
    Blob _buffer;
    // Bytes received beyond what the message lacked: [_aheadBegin, _aheadEnd).
    std::unique_ptr<uint8_t[]> _ahead;
    uint64_t _aheadBegin = 0;
    uint64_t _aheadEnd = 0;
};

} // namespace Korvid
