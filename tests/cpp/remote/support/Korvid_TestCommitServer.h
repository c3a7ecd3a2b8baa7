#pragma once

// A commit database server run on a thread of the test: `step` every
// second until `stop`, which wakes the step with a connection of its own,
// then `finish` (or `finishBefore`). The server logs to a LoggerReport.

#include "Korvid_Cancelation.h"
#include "Korvid_CommitDatabaseServer.h"
#include "Korvid_LoggerReport.h"
#include "Korvid_Socket.h"

#include "remote/support/Korvid_TestRPCServer.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace KorvidTest {

class TestCommitServer {
public:
    TestCommitServer(const std::filesystem::path& database, std::shared_ptr<Korvid::Socket> listening, bool local,
                     int32_t timeout = 1)
        : _local(local), _logger(Korvid::LoggerReport::make(10)), _cancelation(Korvid::Cancelation::make()) {
        _address = listening->sockname();
        _server = Korvid::CommitDatabaseServer::make(database, std::move(listening), _logger, _cancelation, timeout);
        _server->start();
        _thread = std::thread([this] {
            while (!_stopping.load())
                _server->step(1);
        });
    }
    ~TestCommitServer() { stop(); }

    // Stops stepping, then finishes: every client thread is joined.
    void stop() {
        if (_stopping.exchange(true))
            return;
        wake(_local, _address);
        if (_thread.joinable())
            _thread.join();
        _server->finish();
    }

    const std::string& address() const { return _address; }
    std::string port() const { return _address.substr(_address.rfind(':') + 1); }
    const std::shared_ptr<Korvid::LoggerReport>& logger() const { return _logger; }
    const std::shared_ptr<Korvid::Cancelation>& cancelation() const { return _cancelation; }
    // Only once stopped: the owner thread alone touches the client list.
    uint64_t clientCount() const { return _server->clientCount(); }

private:
    bool _local;
    std::string _address;
    std::shared_ptr<Korvid::LoggerReport> _logger;
    std::shared_ptr<Korvid::Cancelation> _cancelation;
    std::shared_ptr<Korvid::CommitDatabaseServer> _server;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

} // namespace KorvidTest
