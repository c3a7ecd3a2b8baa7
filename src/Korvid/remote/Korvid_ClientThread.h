#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Korvid {

// The thread of one client of a CommitDatabaseServer: made where its stack
// can be sized (std::thread cannot), and taking the thread-local data of the
// server's own code (the module holding it and those that one needs) before
// it runs anything, so that a thread the process has no room for ends at
// once instead of ending the process at its first use of that data. Any
// other module's data is the C library's, as on any thread. What each
// platform needs for that lies in the source, behind this interface.
// Joinable from a successful start until joined or detached; destruction
// detaches a thread still joinable.
class ClientThread {
public:
    ClientThread();
    ~ClientThread();
    ClientThread(ClientThread&& other) noexcept;
    ClientThread& operator=(ClientThread&& other) noexcept;
    ClientThread(const ClientThread&) = delete;
    ClientThread& operator=(const ClientThread&) = delete;

    // Runs `run` on a new thread with a stack of `stackBytes`, once that
    // thread holds the thread-local data it takes; returns once it does, or
    // once it is known that it will not. Empty when `run` runs; otherwise why not
    // ("no thread for it (...)", "no memory for its thread's thread-local
    // data"), with `run` dropped unrun on the calling thread. `run` must not
    // throw. At most once per record.
    std::string start(uint64_t stackBytes, std::function<void()> run);

    // True once `run` has returned and what it held is dropped: the
    // thread's last act before it exits.
    bool done() const;

    // Each acts once, and only on a started thread.
    void join();
    void detach();

private:
    struct Native;
    std::unique_ptr<Native> _native;
};

} // namespace Korvid
