#pragma once

#include <cstdint>
#include <string>

namespace Korvid {

// The calling thread's answer to "should this stop?". The long waits of the
// system (sockets, connecting, accepting, a server's threads) ask it between
// slices of at most `sliceMilliseconds`, and after any signal, when one is
// installed: a host that must react to a signal at once (an interpreter's
// Ctrl-C) installs one on its thread, and a check that says stop ends the
// wait with WaitErrors::interrupted, a WaitInterruption. A thread without a
// check waits as it always did, in one system call. The long operations (a
// sync, a copy, a conversion between databases, a flattening, a state build,
// a merge analysis) ask it between two of their items, and the walks over
// the members of large values every `itemsPerAsk` items, on the thread's one
// countdown.
class WaitCheck {
public:
    using Function = bool (*)();

    static constexpr int32_t sliceMilliseconds = 100;
    // Items (members of a value, at any depth) between two asks of the
    // countdown: at the slowest conversions, some microseconds an item, 10^4
    // items keep a stop well within 0.1 s, and an ask costs nothing next to
    // the work between two.
    static constexpr uint64_t itemsPerAsk = 10000;

    WaitCheck() = delete;

    // The calling thread's check; null when it has none.
    static Function installed();
    // Installs `check` for the calling thread (null removes it); returns the
    // one it replaces.
    static Function install(Function check);
    // Asks the calling thread's check now (after a slice of a wait, between
    // two items of a long operation); throws WaitErrors::interrupted under
    // `component` naming `operation` when it says stop. The thread's
    // countdown starts over: it has just asked.
    static void poll(const std::string& component, const std::string& operation);

    // Counts `items` on the calling thread's one countdown and asks its
    // check, as poll does, once every itemsPerAsk of them, whichever walk
    // (of the runtime or of a host) counted them. On a thread without a
    // check it only counts.
    static void count(const std::string& component, const char* operation, uint64_t items = 1) {
        if (items < s_itemsLeft) [[likely]] {
            s_itemsLeft -= items;
            return;
        }
        ask(component, operation);
    }

    // A long walk's view of the thread's countdown: the component and
    // operation its interruption names. `component` must outlive it.
    class Countdown {
    public:
        Countdown(const std::string& component, const char* operation)
            : _component(&component), _operation(operation) {}
        void count(uint64_t items = 1) { WaitCheck::count(*_component, _operation, items); }

    private:
        const std::string* _component;
        const char* _operation;
    };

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

private:
    // Out of the way of the counting, which walks inline in the loops.
    [[gnu::cold, gnu::noinline]] static void ask(const std::string& component, const char* operation);

    // The thread's countdown. Initial-exec: counted inline in the hottest
    // loops, also from a host's loadable module, with one load and no call.
    [[gnu::tls_model("initial-exec")]] static constinit thread_local uint64_t s_itemsLeft;
};

} // namespace Korvid
