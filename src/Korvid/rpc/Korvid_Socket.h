#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class Error;

// A stream socket over TCP (IPv4) or a UNIX-domain path, shared by the
// message reader and writer of a connection. Every failing system call is
// thrown as a GeneralErrors Error (code 1, component "Korvid.Socket") whose
// context is the socket's description; an interrupted call is repeated, so
// EINTR is never reported. Waits use poll; their errors still name "select".
// A thread with a WaitCheck waits in slices and asks it after each slice and
// each signal: a check that says stop ends the wait with
// WaitErrors::interrupted. A send that waits calls the thread's pause
// (WaitCheck::Pausing) first; a thread with a pause waits in slices too. No
// lock: one thread uses a socket at a time.
class Socket {
public:
    // Bytes to send where they lie.
    struct Part {
        const uint8_t* data;
        uint64_t size;
    };

    // Takes the descriptor as it is.
    Socket(int32_t descriptor, int32_t family, std::string description);
    // Describes the socket by its own local address.
    Socket(int32_t descriptor, int32_t family);
    ~Socket();

    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // UNIX paths: an empty path, one of 108 bytes or more, or one holding a
    // NUL is refused (function "connect" or "bind") before any descriptor is
    // made, never cut to another path. A passive socket file gets mode 0600
    // right after bind, before anyone can connect. Both client factories
    // block SIGPIPE for the calling thread, which uses the connection.
    static std::shared_ptr<Socket> connectLocal(const std::string& path);
    static std::shared_ptr<Socket> createPassiveLocal(const std::string& path);
    // The first IPv4 address of the host; waits at most `timeout` seconds
    // (function "select", error text "Timeout"). The socket returned is
    // blocking and describes its local address.
    static std::shared_ptr<Socket> connect(const std::string& host, const std::string& service, int32_t timeout);
    // Bound with SO_REUSEADDR, not yet listening.
    static std::shared_ptr<Socket> createPassiveInet(const std::string& host, const std::string& service);

    bool isClosed() const { return _descriptor == -1; }
    // Never reports anything; a second call does nothing.
    void close();
    void listen(int32_t backlog);
    std::shared_ptr<Socket> accept();
    // Null when no client came within the timeout, or when the one that came
    // went away before it was accepted. A closed socket raises at once.
    std::shared_ptr<Socket> acceptNonBlock(int32_t timeout);
    // Whether the error is an accept that failed for want of descriptors
    // (EMFILE, ENFILE): the pending client stays, and keeps the socket
    // readable, until a descriptor is freed.
    static bool isOutOfDescriptors(const Error& error);
    // Data or an orderly close within the timeout. A negative timeout is
    // refused (EINVAL) rather than waited on forever.
    bool waitReadable(int32_t timeout);
    // One receive; 0 when the peer closed.
    uint64_t recv(uint8_t* buffer, uint64_t size);
    // One receive that never waits: what is there, at most `size` bytes; 0
    // when the peer closed, -1 when nothing is there yet.
    int64_t recvReady(uint8_t* buffer, uint64_t size);
    // Every byte, with MSG_NOSIGNAL: a vanished peer is an error, not a signal.
    uint64_t send(const uint8_t* data, uint64_t size);
    // Several buffers sent as one stream of bytes, in as few gathering
    // system calls as the kernel allows; returns the total.
    uint64_t sendParts(const Part* parts, uint64_t count);

    // TCP: a.b.c.d:port; UNIX: the peer's descriptor number (no address).
    std::string peername() const;
    // TCP: the local a.b.c.d:port; UNIX: the bound path.
    std::string sockname() const;
    // TCP_NODELAY; a UNIX socket is left as it is and reads as true.
    void setNoDelay(bool flag);
    bool noDelay() const;
    int setNonBlock(bool flag);
    bool isNonBlock() const;
    // 0 reading, 1 writing, 2 both; anything else shuts the reading side.
    void shutdown(int32_t how);

    // SIGPIPE in the calling thread's signal mask.
    static void blockSigPipe(bool flag);
    static bool isSigPipeBlocked();

    int32_t family() const { return _family; }
    int32_t descriptor() const { return _descriptor; }
    const std::string& description() const { return _description; }

private:
    // Once a thread with a WaitCheck (or a pause) uses the socket, its
    // blocking receives and sends wait in slices (for every thread after
    // that, which without a check simply goes on waiting).
    void sliceForCheckedThread();

    int32_t _family;
    int32_t _descriptor;
    std::string _description;
    bool _sliced = false;
};

} // namespace Korvid
