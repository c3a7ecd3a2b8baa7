// Serves one commit database file, so tests can run the server in a process
// of its own and kill it (or its clients).
//
//   korvid_commit_server DATABASE (unix PATH | tcp PORT) [SECONDS]
//
// Listens on a UNIX path or on 127.0.0.1 (port 0 picks a free one), prints
// "Waiting at <address>" (flushed) and serves until SIGTERM or SIGINT, or
// until SECONDS (default 120) have passed, whichever comes first.

#include "Korvid_Cancelation.h"
#include "Korvid_CommitDatabaseServer.h"
#include "Korvid_Logging.h"
#include "Korvid_Socket.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

namespace {

std::shared_ptr<Korvid::Cancelation> cancelation = Korvid::Cancelation::make();

void stop(int) { cancelation->cancel(); }

// Lines on standard output, flushed, one writer at a time: the test reads
// the address from the first one.
class FlushedLogger : public Korvid::Logging {
public:
    void log(uint8_t level, const std::string& message) override {
        if (level < 20)
            return;
        std::lock_guard<std::mutex> lock(_mutex);
        std::printf("%s\n", message.c_str());
        std::fflush(stdout);
    }

private:
    std::mutex _mutex;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DATABASE (unix PATH | tcp PORT) [SECONDS]\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[2];
    const int seconds = argc > 4 ? std::atoi(argv[4]) : 120;
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    try {
        auto socket = kind == "unix" ? Korvid::Socket::createPassiveLocal(argv[3])
                                     : Korvid::Socket::createPassiveInet("127.0.0.1", argv[3]);
        auto server = Korvid::CommitDatabaseServer::make(argv[1], std::move(socket), std::make_shared<FlushedLogger>(),
                                                         cancelation, 1);
        server->start();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!cancelation->requested() && std::chrono::steady_clock::now() < deadline)
            server->step(1);
        return server->finishBefore(5) == 0 ? 0 : 1;
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "%s\n", exception.what());
        return 1;
    }
}
