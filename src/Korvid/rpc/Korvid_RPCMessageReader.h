#pragma once

#include "Korvid_Blob.h"
#include "Korvid_RPCMessage.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Korvid {

class Socket;

// Rebuilds one message from the bytes that arrive, one receive at a time, so
// a caller can block until it is whole or poll between receives. Every
// receive asks for no more than the current part (the length prefix, then
// the payload) still lacks, so no byte of the next message is taken: another
// reader on the same socket receives the next message whole. The payload
// buffer starts at min(L, 64 KiB) and doubles as it fills, never beyond L.
// Its room grows with the bytes that came, never beyond roomAhead times
// them, so a length announced alone takes no more than the first 64 KiB; a
// large buffer grows without its bytes being copied (BlobMemory, with the
// huge-page hint). Room that cannot be had raises RPCMessageErrors 3
// (operation "advance") with what came dropped, and leaves the reader with
// nothing to receive, as a refused length does. Between messages a reader
// keeps at most keptRoom bytes of room.
class RPCMessageReader {
public:
    enum class State : int32_t {
        Header = 0,
        Body = 1,
        Complete = 2,
        Closed = 3,
    };

    static constexpr uint64_t initialBufferSize = 65536;
    // The most room kept for the next message, so an idle connection holds
    // no large buffer.
    static constexpr uint64_t keptRoom = uint64_t(1) << 20;

    explicit RPCMessageReader(std::shared_ptr<Socket> socket);

    static std::shared_ptr<RPCMessageReader> make(std::shared_ptr<Socket> socket);

    // One receive of at most wanted() bytes: true while more is to come and
    // once more after the last bytes arrived, false in Complete and Closed
    // (without a receive) and when the peer closed. With nothing left to
    // receive (after a refused length) it turns Closed at once.
    bool read();
    // Accounts `n` bytes just written at the cursor; false in Complete and
    // Closed. A length prefix out of range raises the RPCMessageErrors error
    // (operation "advance") and leaves the reader with nothing to receive;
    // so does room for the payload that cannot be had.
    bool advance(uint64_t n);
    // 0 in Complete and Closed; else min(remaining, buffer size - offset).
    uint64_t wanted() const;
    uint8_t* cursor();
    void markClosed();
    State state() const { return _state; }
    // The largest payload the next message may announce, until it is taken
    // or restarted: a prefix above it raises RPCMessageErrors 2 (operation
    // "advance") before anything is reserved for the body, and leaves the
    // reader with nothing to receive, as a refused length does.
    void limitNext(uint64_t limit) { _limit = limit; }

    // Moves the payload's bytes that came out, whatever the state (none
    // before a payload began, the part that came of one cut short), and
    // starts over with no room of its own.
    Blob takeMessage();
    // The whole payload once Complete.
    const Blob& message() const { return _buffer; }
    // Starts over like takeMessage, keeping the buffer's room for the next
    // message unless it is above keptRoom.
    void restart();

    // The size of the current part's buffer: 8 for the length prefix.
    uint64_t bufferSize() const;

private:
    // The room a payload's buffer takes ahead of its bytes, at most this
    // many times what came: it grows a few times rather than at each
    // doubling, and a peer gets no room it did not send for.
    static constexpr uint64_t roomAhead = 16;

    void startBody(uint64_t size);
    void grow(uint64_t size);
    void startOver();

    std::shared_ptr<Socket> _socket;
    State _state = State::Header;
    uint64_t _remaining = 8;
    uint64_t _offset = 0;
    // Whether the current part is the payload (the buffer) rather than the
    // length prefix; kept through Closed, for takeMessage.
    bool _inBody = false;
    std::array<uint8_t, 8> _prefix{};
    uint64_t _limit = RPCMessage::maximumSize;
    Blob _buffer;
};

} // namespace Korvid
