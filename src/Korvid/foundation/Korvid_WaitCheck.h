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
// waits as it always did, in one system call. The conversions of values
// (the codecs' walks over members) ask it too, every `itemsPerAsk` items,
// through a Countdown.
class WaitCheck {
public:
    using Function = bool (*)();

    static constexpr int32_t sliceMilliseconds = 100;
    // Items (members of a value, at any depth) between two asks of a
    // Countdown: at the slowest conversions, some microseconds an item, 10^4
    // items keep a stop well within 0.1 s, and an ask costs nothing next to
    // the work between two.
    static constexpr uint64_t itemsPerAsk = 10000;

    WaitCheck() = delete;

    // The calling thread's check; null when it has none.
    static Function installed();
    // Installs `check` for the calling thread (null removes it); returns the
    // one it replaces.
    static Function install(Function check);
    // Asks the calling thread's check; throws WaitErrors::interrupted under
    // `component` naming `operation` when it says stop.
    static void poll(const std::string& component, const std::string& operation);

    // Counts the items of a long walk (a conversion of a large value) and
    // asks the calling thread's check once every itemsPerAsk of them, as
    // poll does. One countdown serves every level of one walk; on a thread
    // without a check it only counts. `component` must outlive it.
    class Countdown {
    public:
        Countdown(const std::string& component, const char* operation)
            : _component(&component), _operation(operation) {}
        void count(uint64_t items = 1) {
            if (items < _left) [[likely]] {
                _left -= items;
                return;
            }
            ask();
        }

    private:
        // Out of the way of the counting, which walks inline in the loops.
        [[gnu::cold, gnu::noinline]] void ask();

        const std::string* _component;
        const char* _operation;
        uint64_t _left = itemsPerAsk;
    };

    // The calling thread's own countdown, for the walks that keep no object
    // to hold one in.
    static void count(const std::string& component, const char* operation, uint64_t items = 1);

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
