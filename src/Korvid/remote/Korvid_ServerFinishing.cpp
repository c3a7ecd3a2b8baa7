// The stop a finishing commit server gives the replies its client threads are sending.
#include "Korvid_ServerFinishing.h"

namespace Korvid {

namespace {

thread_local const std::atomic<bool>* t_finishing = nullptr;

bool finishingNow() { return t_finishing != nullptr && t_finishing->load(); }

} // namespace

ServerFinishing::Serving::Serving(const std::atomic<bool>& finishing) : _previous(t_finishing) {
    t_finishing = &finishing;
}

ServerFinishing::Serving::~Serving() { t_finishing = _previous; }

bool ServerFinishing::finishing() { return finishingNow(); }

// A thread that serves no server keeps the check it has.
ServerFinishing::Replying::Replying() : _check(t_finishing != nullptr ? &finishingNow : WaitCheck::installed()) {}

} // namespace Korvid
