// The per-thread stop check of long waits.
#include "Korvid_WaitCheck.h"

#include "Korvid_WaitErrors.h"

namespace Korvid {

namespace {
thread_local WaitCheck::Function t_check = nullptr;
} // namespace

WaitCheck::Function WaitCheck::installed() { return t_check; }

WaitCheck::Function WaitCheck::install(Function check) {
    const Function previous = t_check;
    t_check = check;
    return previous;
}

void WaitCheck::poll(const std::string& component, const std::string& operation) {
    if (t_check != nullptr && t_check())
        throw WaitErrors::interrupted(component, operation);
}

} // namespace Korvid
