// The per-thread stop check of long waits, long operations and long walks, and the thread's one countdown.
#include "Korvid_WaitCheck.h"

#include "Korvid_WaitErrors.h"

namespace Korvid {

namespace {
thread_local WaitCheck::Function t_check = nullptr;
} // namespace

[[gnu::tls_model("initial-exec")]] constinit thread_local uint64_t WaitCheck::s_itemsLeft = WaitCheck::itemsPerAsk;

WaitCheck::Function WaitCheck::installed() { return t_check; }

WaitCheck::Function WaitCheck::install(Function check) {
    const Function previous = t_check;
    t_check = check;
    return previous;
}

void WaitCheck::ask(const std::string& component, const char* operation) {
    s_itemsLeft = itemsPerAsk;
    if (t_check != nullptr && t_check())
        throw WaitErrors::interrupted(component, operation);
}

void WaitCheck::poll(const std::string& component, const std::string& operation) {
    s_itemsLeft = itemsPerAsk;
    if (t_check != nullptr && t_check())
        throw WaitErrors::interrupted(component, operation);
}

} // namespace Korvid
