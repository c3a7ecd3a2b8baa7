#include "P_KorvidServices.h"

#include "P_KorvidForks.h"

#include "Korvid_AttachmentGetting.h"
#include "Korvid_AttachmentMutating.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_Value.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_WaitCheck.h"
#include "Korvid_WaitInterruption.h"

#include <chrono>
#include <utility>

namespace P_KorvidServices {

namespace {

const std::string kComponent = "Korvid.ServiceRemote";

// The deleter of the bindings' service: it keeps the Exchange beside the
// runtime's object, for every Python object over that service.
struct Keeper {
    std::shared_ptr<Korvid::ServiceRemote> remote;
    std::shared_ptr<Exchange> exchange;
    void operator()(Korvid::ServiceRemote*) noexcept { remote.reset(); }
};

// The exchange the calling thread runs and the check it had before: the
// wait check during an exchange stops it once a close is asked, and asks
// the thread's own check otherwise.
thread_local const Exchange* t_watched = nullptr;
thread_local Korvid::WaitCheck::Function t_outer = nullptr;
thread_local bool t_stoppedByClose = false;

bool closingOrOuter() {
    if (t_watched != nullptr && t_watched->closing.load(std::memory_order_acquire)) {
        t_stoppedByClose = true;
        return true;
    }
    return t_outer != nullptr && t_outer();
}

class Watching {
public:
    explicit Watching(const Exchange& exchange)
        : _watched(std::exchange(t_watched, &exchange)), _outer(t_outer),
          _installed(Korvid::WaitCheck::install(&closingOrOuter)) {
        if (_installed != &closingOrOuter)
            t_outer = _installed;
        t_stoppedByClose = false;
    }
    ~Watching() {
        Korvid::WaitCheck::install(_installed);
        t_outer = _outer;
        t_watched = _watched;
    }
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;

private:
    const Exchange* _watched;
    Korvid::WaitCheck::Function _outer;
    Korvid::WaitCheck::Function _installed;
};

Korvid::Error closedError(const std::string& name) {
    return Korvid::GeneralErrors::error(kComponent, "the connection was closed during the call of " + name + ".");
}

// One exchange, the service's lock held: refused when a close came first,
// and ended by a close asked while it waits.
template <class Call>
std::shared_ptr<Korvid::Value> watched(const Korvid::ServiceRemote& service, const Exchange& exchange,
                                       const std::string& name, Call&& call) {
    if (exchange.closing.load(std::memory_order_acquire) || service.isClosed())
        throw closedError(name);
    const Watching watching(exchange);
    try {
        return call();
    } catch (const Korvid::WaitInterruption&) {
        if (!t_stoppedByClose)
            throw;
        throw closedError(name);
    }
}

// One exchange without the interpreter lock, after any other thread's on
// the same service.
template <class Call>
std::shared_ptr<Korvid::Value> exchanged(const P_KorvidServicePtr& service, const std::string& name, Call&& call) {
    Exchange& exchange = exchangeOf(service);
    P_KorvidUnlocked unlocked;
    const ExchangeLock lock = lockExchange(exchange);
    return watched(*service, exchange, name, call);
}

// Runs `body` holding the interpreter lock, from a thread that let it go.
template <class Body>
decltype(auto) underInterpreterLock(Body&& body) {
    const P_KorvidRelocked relocked;
    return body();
}

using Korvid::Attachment;
using Korvid::Path;
using Korvid::UUId;
using Korvid::Value;
using Korvid::ValueKey;
using Korvid::ValueMap;
using Korvid::ValueSet;

// The caller's state as an exchange without the interpreter lock sees it:
// each request reaches the state with the lock taken back, as a Python
// thread's own use of the state does.
template <class Base, class Inner>
class Relocked : public Base {
public:
    explicit Relocked(std::shared_ptr<Inner> inner) : _inner(std::move(inner)) {}

    std::shared_ptr<Korvid::Definitions> definitions() const override {
        return underInterpreterLock([&] { return _inner->definitions(); });
    }
    std::shared_ptr<ValueSet> keys(const std::shared_ptr<Attachment>& attachment) const override {
        return underInterpreterLock([&] { return _inner->keys(attachment); });
    }
    bool has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) const override {
        return underInterpreterLock([&] { return _inner->has(attachment, key); });
    }
    std::shared_ptr<Korvid::ValueOptional> get(const std::shared_ptr<Attachment>& attachment,
                                               const std::shared_ptr<ValueKey>& key) const override {
        return underInterpreterLock([&] { return _inner->get(attachment, key); });
    }

protected:
    std::shared_ptr<Inner> _inner;
};

using RelockedGetting = Relocked<Korvid::AttachmentGetting, Korvid::AttachmentGetting>;

class RelockedMutating final : public Relocked<Korvid::AttachmentMutating, Korvid::AttachmentMutating> {
public:
    using Relocked::Relocked;

    void set(const std::shared_ptr<Attachment>& a, const std::shared_ptr<ValueKey>& k,
             const std::shared_ptr<Value>& value) override {
        underInterpreterLock([&] { _inner->set(a, k, value); });
    }
    void diff(const std::shared_ptr<Attachment>& a, const std::shared_ptr<ValueKey>& k,
              const std::shared_ptr<Value>& value, bool recursive) override {
        underInterpreterLock([&] { _inner->diff(a, k, value, recursive); });
    }
    void update(const std::shared_ptr<Attachment>& a, const std::shared_ptr<ValueKey>& k,
                const std::shared_ptr<Path>& path, const std::shared_ptr<Value>& value) override {
        underInterpreterLock([&] { _inner->update(a, k, path, value); });
    }
    void unionInSet(const std::shared_ptr<Attachment>& a, const std::shared_ptr<ValueKey>& k,
                    const std::shared_ptr<Path>& path, const std::shared_ptr<ValueSet>& set) override {
        underInterpreterLock([&] { _inner->unionInSet(a, k, path, set); });
    }
    void subtractInSet(const std::shared_ptr<Attachment>& a, const std::shared_ptr<ValueKey>& k,
                       const std::shared_ptr<Path>& path, const std::shared_ptr<ValueSet>& set) override {
        underInterpreterLock([&] { _inner->subtractInSet(a, k, path, set); });
    }
    void unionInMap(const std::shared_ptr<Attachment>& a, const std::shared_ptr<ValueKey>& k,
                    const std::shared_ptr<Path>& path, const std::shared_ptr<ValueMap>& map) override {
        underInterpreterLock([&] { _inner->unionInMap(a, k, path, map); });
    }
    void subtractInMap(const std::shared_ptr<Attachment>& a, const std::shared_ptr<ValueKey>& k,
                       const std::shared_ptr<Path>& path, const std::shared_ptr<ValueSet>& keys) override {
        underInterpreterLock([&] { _inner->subtractInMap(a, k, path, keys); });
    }
    void updateInMap(const std::shared_ptr<Attachment>& a, const std::shared_ptr<ValueKey>& k,
                     const std::shared_ptr<Path>& path, const std::shared_ptr<ValueMap>& map) override {
        underInterpreterLock([&] { _inner->updateInMap(a, k, path, map); });
    }
    void insertInXArray(const std::shared_ptr<Attachment>& a, const std::shared_ptr<ValueKey>& k,
                        const std::shared_ptr<Path>& path, const UUId& before, const UUId& position,
                        const std::shared_ptr<Value>& value) override {
        underInterpreterLock([&] { _inner->insertInXArray(a, k, path, before, position, value); });
    }
    void updateInXArray(const std::shared_ptr<Attachment>& a, const std::shared_ptr<ValueKey>& k,
                        const std::shared_ptr<Path>& path, const UUId& position,
                        const std::shared_ptr<Value>& value) override {
        underInterpreterLock([&] { _inner->updateInXArray(a, k, path, position, value); });
    }
    void removeInXArray(const std::shared_ptr<Attachment>& a, const std::shared_ptr<ValueKey>& k,
                        const std::shared_ptr<Path>& path, const UUId& position) override {
        underInterpreterLock([&] { _inner->removeInXArray(a, k, path, position); });
    }
};

// The view of the same kind over `state`.
std::shared_ptr<Korvid::AttachmentGetting> relockedState(std::shared_ptr<Korvid::AttachmentGetting> state) {
    if (auto mutating = std::dynamic_pointer_cast<Korvid::AttachmentMutating>(state))
        return std::make_shared<RelockedMutating>(std::move(mutating));
    return std::make_shared<RelockedGetting>(std::move(state));
}

// The arguments as an exchange without the interpreter lock reads them: a
// korvid value the caller passed is held by its Python object (and may be
// inside a container decoded afresh), so each mutable one is copied first,
// beyond the reach of other threads.
std::vector<std::shared_ptr<Value>> detached(std::vector<std::shared_ptr<Value>> arguments) {
    for (auto& argument : arguments)
        if (argument)
            argument = Value::copy(argument);
    return arguments;
}

} // namespace

P_KorvidServicePtr withExchange(std::shared_ptr<Korvid::ServiceRemote> remote) {
    auto exchange = std::make_shared<Exchange>();
    // The child's lock is made afresh too: nothing in it waits for an
    // exchange of a thread it lacks.
    P_KorvidCloseInChildren(remote, [service = std::weak_ptr<Korvid::ServiceRemote>(remote),
                                     exchange = std::weak_ptr<Exchange>(exchange)] {
        if (const auto held = exchange.lock()) {
            held->closing.store(true);
            held->generation.fetch_add(1);
            held->owner.store(std::thread::id());
            new (&held->lock) std::timed_mutex();
        }
        if (const auto held = service.lock())
            held->close();
    });
    Korvid::ServiceRemote* raw = remote.get();
    return P_KorvidServicePtr(raw, Keeper{std::move(remote), std::move(exchange)});
}

Exchange& exchangeOf(const P_KorvidServicePtr& service) {
    auto* keeper = std::get_deleter<Keeper>(service);
    if (keeper == nullptr)
        throw Korvid::GeneralErrors::failedAssertion(kComponent, "keeper != nullptr", __FILE__, __LINE__);
    return *keeper->exchange;
}

ExchangeLock::ExchangeLock(Exchange& exchange) : _generation(exchange.generation.load()) {
    while (!exchange.lock.try_lock_for(std::chrono::milliseconds(Korvid::WaitCheck::sliceMilliseconds)))
        Korvid::WaitCheck::poll(kComponent, "exchange");
    exchange.owner.store(std::this_thread::get_id());
    _exchange = &exchange;
}

ExchangeLock::~ExchangeLock() {
    // A lock of before a fork is no longer this process's to release.
    if (_exchange == nullptr || _exchange->generation.load() != _generation)
        return;
    _exchange->owner.store(std::thread::id());
    _exchange->lock.unlock();
}

ExchangeLock lockExchange(Exchange& exchange) {
    if (exchange.owner.load() == std::this_thread::get_id())
        return ExchangeLock();
    return ExchangeLock(exchange);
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
        const auto arguments = detached(P_Korvid::decodeArguments(path, args, 0, prototype));
        const Korvid::UUId poolId = (*held.pool)->uuid();
        const std::string name = prototype->name();
        auto result = exchanged(service, name, [&] { return service->call(poolId, name, arguments); });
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
        const auto arguments = detached(P_Korvid::decodeArguments(path, args, 1, prototype));
        const Korvid::UUId poolId = (*held.pool)->uuid();
        const std::string name = prototype->name();
        // The service's requests about the state are answered with the
        // interpreter lock taken back for each request, so that no other
        // Python thread uses the state meanwhile; the service's lock is
        // taken without it, so that no thread ever waits for it holding the
        // interpreter lock.
        const auto relocked = relockedState(std::move(state));
        const auto result =
            exchanged(service, name, [&] { return service->call(relocked, poolId, name, arguments); });
        return P_Korvid::valueToPythonEncoded(result);
    });
}

} // namespace P_KorvidServices
