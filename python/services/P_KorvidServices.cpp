#include "P_KorvidServices.h"

#include "Korvid_AttachmentGetting.h"
#include "Korvid_Value.h"
#include "Korvid_WaitCheck.h"

#include <chrono>

namespace P_KorvidServices {

std::recursive_timed_mutex& exchangeLock() {
    static std::recursive_timed_mutex lock;
    return lock;
}

std::unique_lock<std::recursive_timed_mutex> lockExchange() {
    std::unique_lock<std::recursive_timed_mutex> lock(exchangeLock(), std::defer_lock);
    while (!lock.try_lock_for(std::chrono::milliseconds(Korvid::WaitCheck::sliceMilliseconds)))
        Korvid::WaitCheck::poll("Korvid.ServiceRemote", "exchange");
    return lock;
}

PyObject* sortedNames(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return P_Korvid::stringListToPython(names);
}

bool refuseClosed(const Korvid::ServiceRemote& service) {
    if (!service.isClosed())
        return false;
    PyErr_Format(PyExc_Exception, "the connection to the server '%s' is no longer open", service.peername().c_str());
    return true;
}

bool refuseArity(const Korvid::FunctionPrototype& prototype, uint64_t expected, Py_ssize_t given) {
    if (static_cast<uint64_t>(given) == expected)
        return false;
    PyErr_Format(PyExc_TypeError, "%s() takes %d argument(s) but %d were given", prototype.name().c_str(),
                 static_cast<int>(expected), static_cast<int>(given));
    return true;
}

namespace {

// One exchange without the interpreter lock, after any other thread's.
template <class Exchange>
std::shared_ptr<Korvid::Value> exchanged(Exchange&& exchange) {
    P_KorvidUnlocked unlocked;
    const auto lock = lockExchange();
    return exchange();
}

} // namespace

PyObject* callFunction(PyObject* self, PyObject* args, PyObject*) {
    return P_KorvidCall([self, args]() -> PyObject* {
        auto& held = callableOf<Plain>(self);
        const P_KorvidServicePtr service = *held.service;
        if (refuseClosed(*service))
            return nullptr;
        const auto& prototype = (*held.declaration)->prototype();
        if (refuseArity(*prototype, prototype->parameters().size(), PyTuple_GET_SIZE(args)))
            return nullptr;
        std::vector<std::string> path{prototype->name()};
        auto arguments = P_Korvid::decodeArguments(path, args, 0, prototype);
        const Korvid::UUId poolId = (*held.pool)->uuid();
        const std::string name = prototype->name();
        auto result = exchanged([&] { return service->call(poolId, name, arguments); });
        return P_Korvid::valueToPythonEncoded(result);
    });
}

PyObject* callAttachmentFunction(PyObject* self, PyObject* args, PyObject*) {
    return P_KorvidCall([self, args]() -> PyObject* {
        auto& held = callableOf<Attached>(self);
        const P_KorvidServicePtr service = *held.service;
        if (refuseClosed(*service))
            return nullptr;
        const auto& declaration = **held.declaration;
        const auto& prototype = declaration.prototype();
        if (refuseArity(*prototype, prototype->parameters().size() + 1, PyTuple_GET_SIZE(args)))
            return nullptr;
        // A function that changes documents needs the mutating view; one that
        // reads them takes either view, and the runtime refuses the service's
        // changes while it runs.
        PyObject* first = PyTuple_GET_ITEM(args, 0);
        std::shared_ptr<Korvid::AttachmentGetting> state;
        if (!declaration.isMutable() || P_Korvid_AttachmentMutating_Check(first))
            state = P_Korvid::unwrapAttachmentGetting(first);
        if (state == nullptr) {
            PyErr_Format(PyExc_TypeError,
                         declaration.isMutable() ? "%s: arg one must be attachmentMutating"
                                                 : "%s: arg one must be attachmentGetting",
                         declaration.representation().c_str());
            return nullptr;
        }
        std::vector<std::string> path{prototype->name()};
        auto arguments = P_Korvid::decodeArguments(path, args, 1, prototype);
        const Korvid::UUId poolId = (*held.pool)->uuid();
        const std::string name = prototype->name();
        const auto call = [&] { return service->call(state, poolId, name, arguments); };
        // The service's requests about the state are answered by the state
        // itself during the call: one that runs Python keeps the interpreter
        // lock (and may call a service again from this thread). The exchange
        // lock is taken without it, so that no thread ever waits for the
        // exchange lock while holding the interpreter lock.
        std::shared_ptr<Korvid::Value> result;
        if (dynamic_cast<P_KorvidPythonReentrant*>(state.get()) != nullptr) {
            std::unique_lock<std::recursive_timed_mutex> lock;
            {
                P_KorvidUnlocked unlocked;
                lock = lockExchange();
            }
            result = call();
        } else {
            result = exchanged(call);
        }
        return P_Korvid::valueToPythonEncoded(result);
    });
}

} // namespace P_KorvidServices
