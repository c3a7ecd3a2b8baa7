#pragma once

#include <cstdint>
#include <string>

namespace Korvid {

// The calling thread's answer to "should this wait stop?". The long waits
// of the system (sockets, connecting, accepting, a server's threads) ask it
// between slices of at most `sliceMilliseconds`, and after any signal, when
// one is installed: a host that must react to a signal at once (an
// interpreter's Ctrl-C) installs one on its thread, and a check that says
// stop ends the wait with WaitErrors::interrupted. A thread without a check
// waits as it always did, in one system call.
class WaitCheck {
public:
    using Function = bool (*)();

    static constexpr int32_t sliceMilliseconds = 100;

    WaitCheck() = delete;

    // The calling thread's check; null when it has none.
    static Function installed();
    // Installs `check` for the calling thread (null removes it); returns the
    // one it replaces.
    static Function install(Function check);
    // Asks the calling thread's check; throws WaitErrors::interrupted under
    // `component` naming `operation` when it says stop.
    static void poll(const std::string& component, const std::string& operation);

    // A check for the calling thread while the scope lasts (null for none),
    // then the one before it again.
    class Scope {
    public:
        explicit Scope(Function check) : _previous(install(check)) {}
        ~Scope() { install(_previous); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Function _previous;
    };
};

} // namespace Korvid
