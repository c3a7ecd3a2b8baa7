#pragma once

#include "Korvid_Blob.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Korvid {

class Socket;

// Rebuilds one message from the bytes that arrive, one receive at a time, so
// a caller can block until it is whole or poll between receives. A receive
// never asks for more than the current part lacks, so no byte of the next
// message is consumed. The payload buffer starts at min(L, 64 KiB) and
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

    explicit RPCMessageReader(std::shared_ptr<Socket> socket);

    static std::shared_ptr<RPCMessageReader> make(std::shared_ptr<Socket> socket);

    // One receive: true while more is to come, false once the message is
    // complete (on the call after its last bytes) or the peer closed. With
    // nothing left to receive (after a refused length) it turns Closed at
    // once, without a receive.
    bool read();
    // Accounts `n` bytes just written at the cursor; false in Complete and
    // Closed. A length prefix out of range raises the RPCMessageErrors error
    // (operation "advance") and leaves the reader with nothing to receive.
    bool advance(uint64_t n);
    // What the next receive may ask for (0 in Complete and Closed).
    uint64_t wanted() const;
    uint8_t* cursor();
    void markClosed();
    State state() const { return _state; }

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

    std::shared_ptr<Socket> _socket;
    State _state = State::Header;
    uint64_t _remaining = 8;
    uint64_t _offset = 0;
    std::array<uint8_t, 8> _prefix{};
    // The payload's buffer is `_size` bytes; `_buffer` may hold more, the
    // room of an earlier message, until the payload is complete.
    uint64_t _size = 0;
    Blob _buffer;
};

} // namespace Korvid
