/*
 * Walks from a connected service down to a single remote call through small Python objects, each
 * of which holds its own shared pointers. A service gives a pools container, that gives a
 * functions container for one pool, and that gives a callable carrying the service, the pool and
 * the declaration. Copying the service pointer at each of these steps keeps the connection object
 * alive after the earlier objects are gone. Pool and declaration objects are built without the
 * service, so they describe functions but cannot call them. The templates take a traits struct F,
 * Plain or Attached, for what differs between the families, and calls share one Exchange per
 * service, which also orders them against a close.
 */
#pragma once
// The remote service korvid.ServiceRemote and its two pool families (the
// stateless function pools and the attachment function pools), written once
// as templates over a family's traits: the lookup containers, the resolved
// callables with their call slot, the pools and the declarations.

#include "P_Korvid.h"

#include "P_KorvidAttachments.h"
#include "P_KorvidChecks.h"
#include "P_KorvidLookup.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_FunctionPrototype.h"
#include "Korvid_ServiceRemote.h"
#include "Korvid_ServiceRemoteAttachmentFunctionPool.h"
#include "Korvid_ServiceRemoteAttachmentFunctionPoolFunction.h"
#include "Korvid_ServiceRemoteFunctionPool.h"
#include "Korvid_ServiceRemoteFunctionPoolFunction.h"
#include "Korvid_ValueUUId.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using P_KorvidServicePtr = std::shared_ptr<Korvid::ServiceRemote>;


// Declares the registration function and the type check of one class. The macro is undefined after
// the list, so its name does not reach the files that include this header.
#define P_KORVID_DECLARE_SERVICE(Name)                                                             \
    bool P_Korvid_##Name##_Register(PyObject* module);                                             \
    int P_Korvid_##Name##_Check(PyObject* object);
P_KORVID_DECLARE_SERVICE(ServiceRemote)
P_KORVID_DECLARE_SERVICE(ServiceRemoteFunctionPools)
P_KORVID_DECLARE_SERVICE(ServiceRemoteFunctionPoolFunctions)
P_KORVID_DECLARE_SERVICE(ServiceRemoteFunction)
P_KORVID_DECLARE_SERVICE(ServiceRemoteFunctionPool)
P_KORVID_DECLARE_SERVICE(ServiceRemoteFunctionPoolFunction)
P_KORVID_DECLARE_SERVICE(ServiceRemoteAttachmentFunctionPools)
P_KORVID_DECLARE_SERVICE(ServiceRemoteAttachmentFunctionPoolFunctions)
P_KORVID_DECLARE_SERVICE(ServiceRemoteAttachmentFunction)
P_KORVID_DECLARE_SERVICE(ServiceRemoteAttachmentFunctionPool)
P_KORVID_DECLARE_SERVICE(ServiceRemoteAttachmentFunctionPoolFunction)
#undef P_KORVID_DECLARE_SERVICE

PyObject* P_Korvid_ServiceRemote_New(P_KorvidServicePtr&& service);
// The New functions take rvalue references, so the pointer given is there to be consumed. A caller
// that must keep its own passes a temporary copy, as poolLookup does with
// P_KorvidServicePtr(service).
PyObject* P_Korvid_ServiceRemoteFunctionPools_New(P_KorvidServicePtr&& service);
PyObject* P_Korvid_ServiceRemoteFunctionPoolFunctions_New(P_KorvidServicePtr&& service,
                                                          std::shared_ptr<Korvid::ServiceRemoteFunctionPool>&& pool);
// The callable gets the service as well as the declaration, because the exchange runs over the
// service's connection. The pool comes along so that pool() can be answered from the callable
// alone.
PyObject* P_Korvid_ServiceRemoteFunction_New(P_KorvidServicePtr&& service,
                                             std::shared_ptr<Korvid::ServiceRemoteFunctionPool>&& pool,
                                             std::shared_ptr<Korvid::ServiceRemoteFunctionPoolFunction>&& function);
// Takes no service, unlike the functions container above: a pool object only describes, and stays
// usable whatever happens to the connection.
PyObject* P_Korvid_ServiceRemoteFunctionPool_New(std::shared_ptr<Korvid::ServiceRemoteFunctionPool>&& pool);
PyObject*
P_Korvid_ServiceRemoteFunctionPoolFunction_New(std::shared_ptr<Korvid::ServiceRemoteFunctionPoolFunction>&& function);
PyObject* P_Korvid_ServiceRemoteAttachmentFunctionPools_New(P_KorvidServicePtr&& service);
PyObject* P_Korvid_ServiceRemoteAttachmentFunctionPoolFunctions_New(
    P_KorvidServicePtr&& service, std::shared_ptr<Korvid::ServiceRemoteAttachmentFunctionPool>&& pool);
PyObject* P_Korvid_ServiceRemoteAttachmentFunction_New(
    P_KorvidServicePtr&& service, std::shared_ptr<Korvid::ServiceRemoteAttachmentFunctionPool>&& pool,
    std::shared_ptr<Korvid::ServiceRemoteAttachmentFunctionPoolFunction>&& function);
PyObject* P_Korvid_ServiceRemoteAttachmentFunctionPool_New(
    std::shared_ptr<Korvid::ServiceRemoteAttachmentFunctionPool>&& pool);
PyObject* P_Korvid_ServiceRemoteAttachmentFunctionPoolFunction_New(
    std::shared_ptr<Korvid::ServiceRemoteAttachmentFunctionPoolFunction>&& function);

namespace P_KorvidServices {

// What the bindings keep beside each service they connect. Exchanges over
// its connection run without the interpreter lock, one at a time: a
// connection carries one request and one reply at a time, and the runtime's
// client takes no lock of its own. Each service has its lock, so a host that
// never answers holds only its own callers. A close asked meanwhile stops
// the exchange that waits (its thread's wait check asks `closing` between
// slices), then takes the lock, so no exchange loses its socket midway.
// A child made by os.fork finds every service closed and its lock fresh
// (`generation` counts the forks it met): the socket is the parent's, and
// the thread that held the lock is not there.
struct Exchange {
    // Timed because the wait in lockExchange is cut into slices; a plain std::mutex offers no wait
    // with a time limit.
    std::timed_mutex lock;
    // The thread that holds the lock: a signal handler that runs on it
    // during its exchange closes the service without waiting for itself.
    std::atomic<std::thread::id> owner{};
    // Set by ServiceRemote's close before it asks for the lock. Set afterwards, it could stop
    // nothing, since the close would first have waited for the whole exchange it means to
    // interrupt.
    std::atomic<bool> closing{false};
    std::atomic<uint64_t> generation{0};
};
// The service as the bindings hold it: `remote` with its Exchange. Called
// with the interpreter lock.
P_KorvidServicePtr withExchange(std::shared_ptr<Korvid::ServiceRemote> remote);
Exchange& exchangeOf(const P_KorvidServicePtr& service);

// The service's lock while held; nothing on the thread that holds it already.
class ExchangeLock {
public:
    // A lock that holds nothing, with `_exchange` null. This is the state for a thread that
    // already owns the Exchange, where locking the timed_mutex a second time would be undefined
    // behaviour.
    ExchangeLock() = default;
    explicit ExchangeLock(Exchange& exchange);
    ~ExchangeLock();
    // A copy would release the same mutex twice. Declaring these also suppresses the implicit
    // move, so lockExchange can hand its result over only through guaranteed copy elision: it must
    // return a freshly built ExchangeLock, not a named local variable.
    ExchangeLock(const ExchangeLock&) = delete;
    ExchangeLock& operator=(const ExchangeLock&) = delete;

private:
    // Null when this object holds no lock, so that its destructor has nothing to release.
    Exchange* _exchange = nullptr;
    uint64_t _generation = 0;
};
// Takes the service's lock, called without the interpreter lock: the wait
// for another thread's exchange goes in slices, each followed by the
// thread's wait check (on the main thread, Ctrl-C ends it).
ExchangeLock lockExchange(Exchange& exchange);

// The two families. `stateArguments` counts the positional arguments before
// the declared parameters: the caller's state for an attachment function.
struct Plain {
    using Pool = Korvid::ServiceRemoteFunctionPool;
    using Declaration = Korvid::ServiceRemoteFunctionPoolFunction;
    // A plain function has no leading state: one declared with two parameters takes two positional
    // arguments.
    static constexpr uint64_t stateArguments = 0;
    // The vector is passed on by reference, so it must be read while the service is alive. The
    // callers below do so under a holder owned by the Python object they were called on.
    static const std::vector<std::shared_ptr<Pool>>& pools(const Korvid::ServiceRemote& service) {
        return service.functionPools();
    }
    // Null means that the service has no pool of that name. It is an ordinary result, which
    // poolLookup and poolsFound turn into None.
    static std::shared_ptr<Pool> byName(const Korvid::ServiceRemote& service, const std::string& name) {
        return service.queryFunctionPool(name);
    }
    static std::shared_ptr<Pool> byId(const Korvid::ServiceRemote& service, const Korvid::UUId& id) {
        return service.queryFunctionPoolById(id);
    }
    // The wrap functions are the point where a template reaches the concrete Python class of its
    // family. A named rvalue reference is itself an lvalue, so std::move is needed again to pass
    // it on to a New function.
    static PyObject* wrapPools(P_KorvidServicePtr&& service) {
        return P_Korvid_ServiceRemoteFunctionPools_New(std::move(service));
    }
    static PyObject* wrapFunctions(P_KorvidServicePtr&& service, std::shared_ptr<Pool>&& pool) {
        return P_Korvid_ServiceRemoteFunctionPoolFunctions_New(std::move(service), std::move(pool));
    }
    static PyObject* wrapCallable(P_KorvidServicePtr&& service, std::shared_ptr<Pool>&& pool,
                                  std::shared_ptr<Declaration>&& declaration) {
        return P_Korvid_ServiceRemoteFunction_New(std::move(service), std::move(pool), std::move(declaration));
    }
    static PyObject* wrapPool(std::shared_ptr<Pool>&& pool) {
        return P_Korvid_ServiceRemoteFunctionPool_New(std::move(pool));
    }
    static PyObject* wrapDeclaration(std::shared_ptr<Declaration>&& declaration) {
        return P_Korvid_ServiceRemoteFunctionPoolFunction_New(std::move(declaration));
    }
};

// Offers the same member names as Plain, since the templates below are written against those names
// alone. A member that a shared template starts to use has to be added to both structs.
struct Attached {
    using Pool = Korvid::ServiceRemoteAttachmentFunctionPool;
    using Declaration = Korvid::ServiceRemoteAttachmentFunctionPoolFunction;
    // An attachment function declared with two parameters is called with three positional
    // arguments: the state, then the two.
    static constexpr uint64_t stateArguments = 1;
    static const std::vector<std::shared_ptr<Pool>>& pools(const Korvid::ServiceRemote& service) {
        return service.attachmentFunctionPools();
    }
    static std::shared_ptr<Pool> byName(const Korvid::ServiceRemote& service, const std::string& name) {
        return service.queryAttachmentFunctionPool(name);
    }
    static std::shared_ptr<Pool> byId(const Korvid::ServiceRemote& service, const Korvid::UUId& id) {
        return service.queryAttachmentFunctionPoolById(id);
    }
    static PyObject* wrapPools(P_KorvidServicePtr&& service) {
        return P_Korvid_ServiceRemoteAttachmentFunctionPools_New(std::move(service));
    }
    static PyObject* wrapFunctions(P_KorvidServicePtr&& service, std::shared_ptr<Pool>&& pool) {
        return P_Korvid_ServiceRemoteAttachmentFunctionPoolFunctions_New(std::move(service), std::move(pool));
    }
    static PyObject* wrapCallable(P_KorvidServicePtr&& service, std::shared_ptr<Pool>&& pool,
                                  std::shared_ptr<Declaration>&& declaration) {
        return P_Korvid_ServiceRemoteAttachmentFunction_New(std::move(service), std::move(pool),
                                                            std::move(declaration));
    }
    static PyObject* wrapPool(std::shared_ptr<Pool>&& pool) {
        return P_Korvid_ServiceRemoteAttachmentFunctionPool_New(std::move(pool));
    }
    static PyObject* wrapDeclaration(std::shared_ptr<Declaration>&& declaration) {
        return P_Korvid_ServiceRemoteAttachmentFunctionPoolFunction_New(std::move(declaration));
    }
};

// Layouts: one holder per shared pointer, the service first.
template <class Pool>
struct FunctionsObject {
    // The object header must stay first: CPython sees this struct as a PyObject, and the casts
    // below go from that pointer to the whole layout.
    PyObject_HEAD
    P_KorvidServicePtr* service;
    // A pointer to a heap-made shared_ptr, because the memory comes from a Python allocator that
    // runs no C++ constructor for the fields. The functions below create and delete these holders
    // by hand.
    std::shared_ptr<Pool>* pool;
};
template <class Pool, class Declaration>
struct CallableObject {
    // Read through callableOf, which casts without a check, so only objects made by newCallable
    // for the same family may reach it.
    PyObject_HEAD
    P_KorvidServicePtr* service;
    std::shared_ptr<Pool>* pool;
    std::shared_ptr<Declaration>* declaration;
};

// Allocates first and moves afterwards. When allocation fails, the two arguments have not been
// moved from, and they are released by whoever passed them.
template <class Pool>
PyObject* newFunctions(PyTypeObject* stored, const char* name, P_KorvidServicePtr&& service,
                       std::shared_ptr<Pool>&& pool) {
    PyObject* object = P_KorvidAllocate(stored, name);
    if (object == nullptr)
        return nullptr;
    auto* held = reinterpret_cast<FunctionsObject<Pool>*>(object);
    // From here the object owns the service pointer through its holder, and deallocFunctions is
    // the matching delete.
    held->service = new P_KorvidServicePtr(std::move(service));
    held->pool = new std::shared_ptr<Pool>(std::move(pool));
    return object;
}
// Deleting a holder drops one reference to the service or pool; the thing itself ends only with
// its last holder, so a callable taken from this container keeps both.
template <class Pool>
void deallocFunctions(PyObject* self) {
    auto* held = reinterpret_cast<FunctionsObject<Pool>*>(self);
    delete held->service;
    delete held->pool;
    held->service = nullptr;
    held->pool = nullptr;
    // Comes last, because the holders are reached through self and have to be deleted while its
    // memory is still there.
    P_KorvidDeallocBare(self);
}

// Works as newFunctions does, with a third holder for the declaration. A field added to
// CallableObject needs its line here and in deallocCallable, or it is left unset or leaks.
template <class Pool, class Declaration>
PyObject* newCallable(PyTypeObject* stored, const char* name, P_KorvidServicePtr&& service,
                      std::shared_ptr<Pool>&& pool, std::shared_ptr<Declaration>&& declaration) {
    PyObject* object = P_KorvidAllocate(stored, name);
    if (object == nullptr)
        return nullptr;
    auto* held = reinterpret_cast<CallableObject<Pool, Declaration>*>(object);
    held->service = new P_KorvidServicePtr(std::move(service));
    held->pool = new std::shared_ptr<Pool>(std::move(pool));
    held->declaration = new std::shared_ptr<Declaration>(std::move(declaration));
    return object;
}
// Must be instantiated with the same Pool and Declaration as newCallable: the cast picks the types
// of the holders, and a delete through another type would be undefined.
template <class Pool, class Declaration>
void deallocCallable(PyObject* self) {
    auto* held = reinterpret_cast<CallableObject<Pool, Declaration>*>(self);
    delete held->service;
    delete held->pool;
    delete held->declaration;
    held->service = nullptr;
    held->pool = nullptr;
    held->declaration = nullptr;
    P_KorvidDeallocBare(self);
}

// The sorted list of the names given.
PyObject* sortedNames(std::vector<std::string> names);

// The service's pools ---------------------------------------------------

// A list of new pool objects, in the service's order.
template <class F>
PyObject* poolList(PyObject* self, PyObject*) {
    return P_KorvidCall([self]() -> PyObject* {
        const auto& pools = F::pools(*P_KorvidHolder<Korvid::ServiceRemote>(self));
        // The elements are const while wrapPool consumes its argument, so the lambda builds a new
        // shared_ptr for each pool. The Python objects share the service's pools and do not
        // duplicate them.
        return P_Korvid::listToPython(
            pools, [](const auto& pool) { return F::wrapPool(std::shared_ptr<typename F::Pool>(pool)); });
    });
}

// A pool's lookup container by ValueUUId or by name; None when the service
// serves no such pool.
template <class F>
PyObject* poolLookup(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"pool_id_or_name", nullptr};
    PyObject* key = nullptr;
    // The "O" format accepts an object of any type, so the type is sorted out below. The reference
    // is borrowed and stays valid because the caller's arguments hold it during the call.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &key))
        return nullptr;
    return P_KorvidCall([self, key]() -> PyObject* {
        // A reference to the holder inside self, enough for the lookup; a copy is made only when a
        // container is built.
        const P_KorvidServicePtr& service = P_KorvidHolder<Korvid::ServiceRemote>(self);
        std::shared_ptr<typename F::Pool> pool;
        // The id is tried first, and only if the ValueUUId class pointer is set; otherwise the key
        // goes on to the str test. Subclasses of either type are accepted. An int key such as 5
        // matches neither and raises "pool_id_or_name must be str or uuid, not int".
        if (P_KORVID_CLASS(ValueUUId) != nullptr && PyObject_TypeCheck(key, P_KORVID_CLASS(ValueUUId)))
            pool = F::byId(*service, Korvid::ValueUUId::cast(P_KorvidHolder<Korvid::Value>(key))->uuid());
        else if (PyUnicode_Check(key))
            pool = F::byName(*service, P_KorvidUtf8(key));
        else {
            PyErr_Format(PyExc_TypeError, "pool_id_or_name must be str or uuid, not %s", Py_TYPE(key)->tp_name);
            // Null with an exception set is how CPython learns of an error. A well-typed key that
            // finds no pool is not an error and gives None below.
            return nullptr;
        }
        if (pool == nullptr)
            Py_RETURN_NONE;
        // The service pointer is copied, since self goes on using its own, while the local pool
        // pointer can be moved.
        return F::wrapFunctions(P_KorvidServicePtr(service), std::move(pool));
    });
}

// Nothing is cached here: each read of the attribute wraps the service again. The void pointer is
// the closure slot of the getter table, which is null for these attributes.
template <class F>
PyObject* poolsGetter(PyObject* self, void*) {
    return P_KorvidCall([self] { return F::wrapPools(P_KorvidServicePtr(P_KorvidHolder<Korvid::ServiceRemote>(self))); });
}

// The pools container -----------------------------------------------------

template <class F>
PyObject* poolsFound(PyObject* self, const std::string& name) {
    // Finds a pool by name only; a lookup by ValueUUId goes through poolLookup. Capturing by
    // reference is enough because the lambda has run by the time this function returns.
    return P_KorvidCall([&]() -> PyObject* {
        const P_KorvidServicePtr& service = P_KorvidHolder<Korvid::ServiceRemote>(self);
        auto pool = F::byName(*service, name);
        if (pool == nullptr)
            Py_RETURN_NONE;
        return F::wrapFunctions(P_KorvidServicePtr(service), std::move(pool));
    });
}

// Supplies the names for Python's dir(). They come out sorted, whereas poolList keeps the
// service's order.
template <class F>
PyObject* poolsDir(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        std::vector<std::string> names;
        for (const auto& pool : F::pools(*P_KorvidHolder<Korvid::ServiceRemote>(self)))
            names.push_back(pool->name());
        return sortedNames(std::move(names));
    });
}

// The functions container ---------------------------------------------------

template <class F>
const std::shared_ptr<typename F::Pool>& poolOf(PyObject* self) {
    // The reference points into self, so it is valid only as long as the caller keeps that object.
    return *reinterpret_cast<FunctionsObject<typename F::Pool>*>(self)->pool;
}

// Has the signature that P_KorvidLookup expects of its finder: the class macro at the end of this
// header passes it for both attribute access and subscripting, so the two forms resolve a name in
// the same way.
template <class F>
PyObject* functionsFound(PyObject* self, const std::string& name) {
    return P_KorvidCall([&]() -> PyObject* {
        auto* held = reinterpret_cast<FunctionsObject<typename F::Pool>*>(self);
        auto declaration = (*held->pool)->query(name);
        if (declaration == nullptr)
            Py_RETURN_NONE;
        // Copies of the service and pool pointers go into the callable, which therefore outlives
        // this container: after f = service.pools.math.add, f still has its connection although
        // both temporary containers are gone.
        return F::wrapCallable(P_KorvidServicePtr(*held->service), std::shared_ptr<typename F::Pool>(*held->pool),
                               std::move(declaration));
    });
}

// A function's name is read from its prototype, whereas a pool carries its name itself. Functions
// served as "sub", "add" are listed as "add", "sub".
template <class F>
PyObject* functionsDir(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        std::vector<std::string> names;
        for (const auto& declaration : poolOf<F>(self)->functions())
            names.push_back(declaration->prototype()->name());
        return sortedNames(std::move(names));
    });
}

// The callables ---------------------------------------------------------------

template <class F>
CallableObject<typename F::Pool, typename F::Declaration>& callableOf(PyObject* self) {
    return *reinterpret_cast<CallableObject<typename F::Pool, typename F::Declaration>*>(self);
}

// The new object shares the connection of the callable, it does not open another. Closing it
// closes the connection for this callable and for the others taken from the same service.
template <class F>
PyObject* callableService(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_ServiceRemote_New(P_KorvidServicePtr(*callableOf<F>(self).service)); });
}
// Gives the pool object that describes the functions, not the container that the callable was
// looked up in.
template <class F>
PyObject* callablePool(PyObject* self, PyObject*) {
    return P_KorvidCall(
        [self] { return F::wrapPool(std::shared_ptr<typename F::Pool>(*callableOf<F>(self).pool)); });
}
// The result is built from the declaration alone. It has no service, so it can be inspected but
// not used to run the function.
template <class F>
PyObject* callableFunction(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return F::wrapDeclaration(std::shared_ptr<typename F::Declaration>(*callableOf<F>(self).declaration));
    });
}

// Adds the documentation to the representation, so that showing a callable at the prompt also
// shows its help. declarationRepr gives the representation alone.
template <class F>
PyObject* callableRepr(PyObject* self) {
    return P_KorvidCall([self] {
        // The first star yields the shared_ptr in its holder, the second the declaration. The
        // plain reference holds because self keeps the declaration alive.
        const auto& declaration = **callableOf<F>(self).declaration;
        return P_Korvid::stringToPython(
            P_KorvidLookup::withDocumentation(declaration.representation(), declaration.documentation()));
    });
}

// Raises the closed connection's Exception; true when it did.
bool refuseClosed(const Korvid::ServiceRemote& service);
// Raises the arity TypeError; true when it did.
bool refuseArity(const Korvid::FunctionPrototype& prototype, uint64_t expected, Py_ssize_t given);

// The call slot of a remote function: the closed check, the arity, the
// conversion, then one exchange without the interpreter lock.
PyObject* callFunction(PyObject* self, PyObject* args, PyObject* kwargs);
// The same with the caller's state first.
PyObject* callAttachmentFunction(PyObject* self, PyObject* args, PyObject* kwargs);

// The pools and declarations ---------------------------------------------------

template <class F>
PyObject* poolFunctions(PyObject* self, PyObject*) {
    return P_KorvidCall([self]() -> PyObject* {
        // Read from the pool held by this object, with no service involved, so the list can still
        // be had after the connection is closed.
        const auto& functions = P_KorvidHolder<typename F::Pool>(self)->functions();
        return P_Korvid::listToPython(functions, [](const auto& declaration) {
            return F::wrapDeclaration(std::shared_ptr<typename F::Declaration>(declaration));
        });
    });
}

// Shared by query and check, so both take the same func_name argument. On failure it returns false
// with the Python exception already set, and the caller only has to return null.
inline bool parseFunctionName(PyObject* args, PyObject* kwargs, const char*& name) {
    static const char* keywords[] = {"func_name", nullptr};
    // The "s" format gives a UTF-8 pointer owned by the str object, valid while the arguments
    // live, so it must not be stored. It refuses anything but a str, and also a str with an
    // embedded null character.
    return PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &name) != 0;
}

template <class F>
PyObject* poolQuery(PyObject* self, PyObject* args, PyObject* kwargs) {
    const char* name = nullptr;
    if (!parseFunctionName(args, kwargs, name))
        return nullptr;
    return P_KorvidCall([self, name]() -> PyObject* {
        auto declaration = P_KorvidHolder<typename F::Pool>(self)->query(name);
        // A missing function is an ordinary answer here; poolCheck is the variant for callers who
        // want it raised.
        if (declaration == nullptr)
            Py_RETURN_NONE;
        return F::wrapDeclaration(std::move(declaration));
    });
}

template <class F>
PyObject* poolCheck(PyObject* self, PyObject* args, PyObject* kwargs) {
    const char* name = nullptr;
    if (!parseFunctionName(args, kwargs, name))
        return nullptr;
    // No test for null as in poolQuery: check reports a missing function by raising, so only a
    // found declaration reaches wrapDeclaration.
    return P_KorvidCall([self, name] { return F::wrapDeclaration(P_KorvidHolder<typename F::Pool>(self)->check(name)); });
}

template <class F>
PyObject* declarationPrototype(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Copies the pointer, not the prototype, so the Python object and the declaration share
        // one FunctionPrototype.
        return P_Korvid_FunctionPrototype_New(
            std::shared_ptr<Korvid::FunctionPrototype>(P_KorvidHolder<typename F::Declaration>(self)->prototype()));
    });
}
template <class F>
PyObject* declarationDocumentation(PyObject* self, PyObject*) {
    return P_KorvidCall(
        [self] { return P_Korvid::stringToPython(P_KorvidHolder<typename F::Declaration>(self)->documentation()); });
}
template <class F>
PyObject* declarationRepr(PyObject* self) {
    return P_KorvidCall(
        [self] { return P_Korvid::stringToPython(P_KorvidHolder<typename F::Declaration>(self)->representation()); });
}

} // namespace P_KorvidServices

// The rows a family's pool and declaration share.
#define P_KORVID_SERVICE_POOL_ROWS(F)                                                              \
    P_KORVID_POOL_ROWS(F::Pool),                                                                   \
    {"functions", P_KorvidServices::poolFunctions<F>, METH_NOARGS,                                 \
     "functions($self)\n--\n\nReturn the declarations of the pool's functions, in the service's order."},     \
    {"query", P_KORVID_KEYWORDS(P_KorvidServices::poolQuery<F>), METH_VARARGS | METH_KEYWORDS,    \
     "query($self, func_name)\n--\n\nReturn the declaration of the function named func_name, or None."},     \
    {"check", P_KORVID_KEYWORDS(P_KorvidServices::poolCheck<F>), METH_VARARGS | METH_KEYWORDS,    \
     "check($self, func_name)\n--\n\nReturn the declaration of the function named func_name; raises when the "  \
     "pool has none."}
// Like the pool rows, this ends without a comma and without the closing null row, so the class
// that uses it can add rows of its own and must end the table itself.
#define P_KORVID_SERVICE_DECLARATION_ROWS(F)                                                       \
    {"prototype", P_KorvidServices::declarationPrototype<F>, METH_NOARGS,                          \
     "prototype($self)\n--\n\nReturn the function's FunctionPrototype."},                          \
    {"documentation", P_KorvidServices::declarationDocumentation<F>, METH_NOARGS,                  \
     "documentation($self)\n--\n\nReturn the doc comment the service gave the function."}
// `pool` must be a string literal, since it is joined to its neighbours by literal concatenation:
// "function pool" gives "Return the function pool the function belongs to." The quoted "pool" in
// the method's name is unaffected, as the preprocessor replaces nothing inside literals.
#define P_KORVID_SERVICE_CALLABLE_ROWS(F, pool)                                                    \
    {"service", P_KorvidServices::callableService<F>, METH_NOARGS,                                 \
     "service($self)\n--\n\nReturn the ServiceRemote the function is called over."},                \
    {"pool", P_KorvidServices::callablePool<F>, METH_NOARGS, "pool($self)\n--\n\nReturn the " pool " the function belongs to."}, \
    {"function", P_KorvidServices::callableFunction<F>, METH_NOARGS,                               \
     "function($self)\n--\n\nReturn the declaration of the function."}

// A functions container class, whole: its family functions, its tables and
// its registration; `what` names the pool family in the docstring.
#define P_KORVID_SERVICE_FUNCTIONS_CLASS(Name, F, what)                                            \
    PyObject* P_Korvid_##Name##_New(P_KorvidServicePtr&& service, std::shared_ptr<F::Pool>&& pool) { \
        return P_KorvidServices::newFunctions<F::Pool>(P_KORVID_CLASS(Name), "korvid." #Name, \
                                                       std::move(service), std::move(pool));       \
    }                                                                                              \
    int P_Korvid_##Name##_Check(PyObject* object) { return P_KorvidCheck(object, P_KORVID_CLASS(Name)); } \
    namespace {                                                                                    \
    namespace KORVID_UNITY_ID {                                                                    \
    PyMethodDef methods[] = {                                                                      \
        {"__dir__", P_KorvidServices::functionsDir<F>, METH_NOARGS,                                \
         "__dir__($self)\n--\n\nReturn the names of the pool's functions, sorted."},               \
        {nullptr, nullptr, 0, nullptr},                                                            \
    };                                                                                             \
    PyType_Slot slots[] = {                                                                        \
        {Py_tp_doc, const_cast<char*>("The callables of one " what " of a remote service, reached by\n" \
                                      "attribute or by subscript with their name.\n\n"             \
                                      "Note: Not directly instantiable.")},                        \
        {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidServices::deallocFunctions<F::Pool>)},     \
        {Py_tp_getattro, reinterpret_cast<void*>(P_KorvidLookup::getAttr<F::Pool, P_KorvidServices::functionsFound<F>>)}, \
        {Py_mp_subscript,                                                                          \
         reinterpret_cast<void*>(P_KorvidLookup::subscript<F::Pool, P_KorvidServices::functionsFound<F>>)}, \
        {Py_tp_methods, methods},                                                                  \
        {0, nullptr},                                                                              \
    };                                                                                             \
    PyType_Spec spec = {"korvid." #Name, sizeof(P_KorvidServices::FunctionsObject<F::Pool>), 0,    \
                        Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};                                 \
    }                                                                                             \
    }                                                                                              \
    P_KORVID_REGISTER(Name, KORVID_UNITY_ID::spec, nullptr)
