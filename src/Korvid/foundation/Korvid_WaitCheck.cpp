// The per-thread stop check of long waits, long operations and long walks, the thread's one countdown, and the pause of its sends.
#include "Korvid_WaitCheck.h"

#include "Korvid_WaitErrors.h"

namespace Korvid {

namespace {
thread_local WaitCheck::Function t_check = nullptr;
// The innermost pause of the thread's sends, which links the ones it hides.
thread_local const WaitCheck::Pausing* t_pausing = nullptr;
} // namespace

constinit thread_local uint64_t WaitCheck::s_itemsLeft = WaitCheck::itemsPerAsk;

WaitCheck::Function WaitCheck::installed() { return t_check; }

WaitCheck::Function WaitCheck::install(Function check) {
    const Function previous = t_check;
    t_check = check;
    return previous;
}

WaitCheck::Pausing::Pausing(Function pause, const void* of) : _pause(pause), _of(of), _previous(t_pausing) {
    t_pausing = this;
}

WaitCheck::Pausing::~Pausing() { t_pausing = _previous; }

bool WaitCheck::pausing() { return t_pausing != nullptr; }

void WaitCheck::pause() noexcept {
    if (t_pausing != nullptr)
        t_pausing->_pause(t_pausing->_of);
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
