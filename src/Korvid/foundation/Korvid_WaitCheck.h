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

    // What the calling thread lets go of while one of its sends waits for
    // the peer (a reply's read transaction, say), beside its check: the
    // sending side installs it for the send, and a send that waits (a slice
    // ended with bytes still to send) calls it before it asks the check. A
    // thread with a pause waits in slices, as one with a check does. The
    // pause is called at every such wait, so it must be cheap once done.
    class Pausing {
    public:
        using Function = void (*)(const void* of) noexcept;

        // `pause(of)` is the calling thread's pause while the scope lasts,
        // then the one before it again.
        Pausing(Function pause, const void* of);
        ~Pausing();
        Pausing(const Pausing&) = delete;
        Pausing& operator=(const Pausing&) = delete;

    private:
        friend class WaitCheck;
        Function _pause;
        const void* _of;
        const Pausing* _previous;
    };

    // Whether the calling thread has a pause.
    static bool pausing();
    // A send of the calling thread waits for its peer: its pause, if any.
    static void pause() noexcept;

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

    // The thread's countdown, counted inline in the hottest loops. Reached by
    // the model the compiler picks, never initial-exec: that would mark every
    // module linking the runtime as needing glibc's small static reserve for
    // its whole thread-local block, and a library with some KiB of its own
    // could no longer be loaded with dlopen. The runtime compiles its
    // accesses as TLS descriptors (a few instructions once resolved).
    static constinit thread_local uint64_t s_itemsLeft;
};

} // namespace Korvid
