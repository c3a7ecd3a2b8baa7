// The per-thread stop check of long waits and long walks.
#include "Korvid_WaitCheck.h"

#include "Korvid_WaitErrors.h"

namespace Korvid {

namespace {
thread_local WaitCheck::Function t_check = nullptr;
thread_local uint64_t t_itemsLeft = WaitCheck::itemsPerAsk;
} // namespace

WaitCheck::Function WaitCheck::installed() { return t_check; }

WaitCheck::Function WaitCheck::install(Function check) {
    const Function previous = t_check;
    t_check = check;
    return previous;
}

void WaitCheck::Countdown::ask() {
    _left = itemsPerAsk;
    if (t_check != nullptr && t_check())
        throw WaitErrors::interrupted(*_component, _operation);
}

void WaitCheck::count(const std::string& component, const char* operation, uint64_t items) {
    if (items < t_itemsLeft) {
        t_itemsLeft -= items;
        return;
    }
    t_itemsLeft = itemsPerAsk;
    if (t_check != nullptr && t_check())
        throw WaitErrors::interrupted(component, operation);
}

void WaitCheck::poll(const std::string& component, const std::string& operation) {
    if (t_check != nullptr && t_check())
        throw WaitErrors::interrupted(component, operation);
}

} // namespace Korvid
