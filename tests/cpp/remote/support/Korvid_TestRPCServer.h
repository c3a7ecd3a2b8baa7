#pragma once

// The accept loop of the test doubles of peers outside the system: a thread
// accepts on a passive socket (a UNIX path in a temporary folder or
// 127.0.0.1 with a free port) and runs one session per connection, each on a
// thread of its own. `stop` wakes the accept with a connection of its own and
// every session by shutting its socket down, then joins them all. Every wait
// is bounded.

#include "Korvid_RPCConnection.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_Socket.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/time.h>

namespace KorvidTest {

// Wakes a server waiting to accept on `address` (a UNIX path, or
// 127.0.0.1:port) with a connection of its own, closed at once.
inline void wake(bool local, const std::string& address) {
    try {
        if (local)
            Korvid::Socket::connectLocal(address);
        else
            Korvid::Socket::connect("127.0.0.1", address.substr(address.rfind(':') + 1), 2);
    } catch (const std::exception&) {
    }
}

class TestRPCServer {
public:
    using Session = std::function<void(Korvid::RPCConnection&)>;

    // `listening` is bound, not yet listening; `local` says whether it is a UNIX path.
    TestRPCServer(std::shared_ptr<Korvid::Socket> listening, bool local,
                  std::function<std::shared_ptr<Korvid::RPCProtocol>()> protocol, Session session)
        : _listening(std::move(listening)), _local(local), _protocol(std::move(protocol)),
          _session(std::move(session)) {
        _listening->listen(16);
        _address = _listening->sockname();
        _acceptor = std::thread([this] { acceptLoop(); });
    }
    ~TestRPCServer() { stop(); }
    TestRPCServer(const TestRPCServer&) = delete;
    TestRPCServer& operator=(const TestRPCServer&) = delete;

    // The UNIX path, or the port on 127.0.0.1.
    const std::string& address() const { return _address; }
    std::string port() const { return _address.substr(_address.rfind(':') + 1); }
    bool stopping() const { return _stopping.load(); }
    uint64_t sessions() const { return _count.load(); }

    void stop() {
        if (_stopping.exchange(true))
            return;
        wake(_local, _address);
        if (_acceptor.joinable())
            _acceptor.join();
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // A session may have shut its socket down already, and a TCP
            // socket its peer left refuses a second shutdown: either way it
            // wakes no more.
            for (const auto& socket : _sockets)
                if (!socket->isClosed())
                    try {
                        socket->shutdown(2);
                    } catch (const std::exception&) {
                    }
        }
        for (auto& thread : _threads)
            if (thread.joinable())
                thread.join();
        _listening->close();
    }

    // Waits for the next whole request: false when the peer closed or the
    // server is stopping. A receive waits 10 seconds at most (the session
    // then ends on the error), and `stop` shuts the socket down.
    bool nextRequest(Korvid::RPCConnection& connection) const {
        return !stopping() && connection.receiveMessage() && !stopping();
    }

private:
    void acceptLoop() {
        while (!_stopping.load()) {
            std::shared_ptr<Korvid::Socket> client;
            try {
                client = _listening->acceptNonBlock(1);
            } catch (const std::exception&) {
                return;
            }
            if (!client || _stopping.load())
                continue;
            Korvid::Socket::blockSigPipe(true);
            const timeval limit{10, 0};
            ::setsockopt(client->descriptor(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            {
                std::lock_guard<std::mutex> lock(_mutex);
                _sockets.push_back(client);
            }
            ++_count;
            _threads.emplace_back([this, client] {
                Korvid::Socket::blockSigPipe(true);
                try {
                    auto connection = Korvid::RPCConnection::make(client, _protocol());
                    _session(*connection);
                } catch (const std::exception&) {
                    // A session ends on any failure of its peer; the client sees the closed socket.
                }
                std::lock_guard<std::mutex> lock(_mutex);
                client->close();
            });
        }
    }

    std::shared_ptr<Korvid::Socket> _listening;
    bool _local;
    std::function<std::shared_ptr<Korvid::RPCProtocol>()> _protocol;
    Session _session;
    std::string _address;
    std::atomic<bool> _stopping{false};
    std::atomic<uint64_t> _count{0};
    std::mutex _mutex;
    std::vector<std::shared_ptr<Korvid::Socket>> _sockets;
    std::vector<std::thread> _threads;
    std::thread _acceptor;
};

} // namespace KorvidTest
