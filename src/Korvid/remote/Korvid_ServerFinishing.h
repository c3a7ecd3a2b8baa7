#pragma once

#include "Korvid_WaitCheck.h"

#include <atomic>

namespace Korvid {

// What a commit server's finish asks of its client threads: a thread that
// is sending a reply stops once its server is finishing (WaitCheck), so a
// client that stopped reading keeps no thread past finish. Every other
// wait (for a request, for the rest of one) goes on as it would.
class ServerFinishing {
public:
    ServerFinishing() = delete;

    // The calling thread serves a client of the server whose finishing
    // flag is `finishing`, while the scope lasts; the flag must outlive it.
    class Serving {
    public:
        explicit Serving(const std::atomic<bool>& finishing);
        ~Serving();
        Serving(const Serving&) = delete;
        Serving& operator=(const Serving&) = delete;

    private:
        const std::atomic<bool>* _previous;
    };

    // Whether the calling thread serves a client of a server that is
    // finishing: a stop its reply's send ended on is the finish's.
    static bool finishing();

    // The calling thread sends a reply while the scope lasts: on a serving
    // thread its waits then end with WaitErrors::interrupted once the
    // server is finishing.
    class Replying {
    public:
        Replying();
        Replying(const Replying&) = delete;
        Replying& operator=(const Replying&) = delete;

    private:
        WaitCheck::Scope _check;
    };
};

} // namespace Korvid
