// A library of a program's own that links korvid, for a host that links no
// korvid and loads it with dlopen (tests/programs/korvid_tls_host.c): thread-
// local data of its own, KORVID_TLS_OWN_BYTES of it, and a call into korvid
// that uses the runtime's thread-local data (a thread's check and its
// countdown) on the calling thread.
#include "Korvid_LoggerReport.h"
#include "Korvid_WaitCheck.h"
#include "Korvid_WaitInterruption.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

thread_local unsigned char t_own[KORVID_TLS_OWN_BYTES];

bool stop() { return true; }

} // namespace

// 0 when this thread's own data and korvid's both behaved, else the step
// that went wrong.
extern "C" [[gnu::visibility("default")]] int korvidTlsModuleRun() {
    for (std::size_t at = 0; at < sizeof t_own; ++at)
        t_own[at] = static_cast<unsigned char>(at);
    if (Korvid::WaitCheck::installed() != nullptr)
        return 1;
    const std::string component = "TlsModule";
    uint64_t counted = 0;
    {
        Korvid::WaitCheck::Scope scope(stop);
        // The countdown may have items left from before; the first ask stops.
        try {
            for (; counted <= 2 * Korvid::WaitCheck::itemsPerAsk; ++counted)
                Korvid::WaitCheck::count(component, "count");
            return 2;
        } catch (const Korvid::WaitInterruption&) {
        }
        // Asked just now: a whole countdown before the next ask.
        counted = 0;
        try {
            for (; counted <= Korvid::WaitCheck::itemsPerAsk; ++counted)
                Korvid::WaitCheck::count(component, "count");
            return 3;
        } catch (const Korvid::WaitInterruption&) {
        }
        if (counted != Korvid::WaitCheck::itemsPerAsk - 1)
            return 4;
    }
    if (Korvid::WaitCheck::installed() != nullptr)
        return 5;
    auto logger = Korvid::LoggerReport::make(0);
    logger->info("ran");
    if (logger->messages().size() != 1 || logger->messages()[0] != "INF:ran")
        return 6;
    for (std::size_t at = 0; at < sizeof t_own; ++at)
        if (t_own[at] != static_cast<unsigned char>(at))
            return 7;
    return 0;
}
