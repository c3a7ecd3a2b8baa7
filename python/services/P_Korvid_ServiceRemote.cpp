// The Python class korvid.ServiceRemote: a connection to a service over TCP or a UNIX socket.
#include "P_KorvidServices.h"

#include "P_KorvidDefinitions.h"
#include "P_KorvidKTL.h"

#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_RemoteClientSocket.h"
#include "Korvid_ServiceRemoteRPCSideClient.h"
#include "Korvid_Socket.h"

P_KORVID_SHARED_FAMILY(ServiceRemote, Korvid::ServiceRemote)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::ServiceRemote;
using P_KorvidServices::Attached;
using P_KorvidServices::Plain;

// For short reads made with the interpreter lock held. Code that gives that lock up takes its own
// copy of the shared pointer, as close does.
const ServiceRemote& service(PyObject* self) { return *P_KorvidHolder<ServiceRemote>(self); }

// Answers from the string handed over at construction and asks nothing of the socket, so it also
// works after close.
PyObject* peername(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(service(self).peername()); });
}

PyObject* sockname(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(service(self).sockname()); });
}

// The socket's connect and the wait for the host's description run without
// the interpreter lock; the description is asked with a copy of the
// caller's registry taken before, and the registry, which other Python
// threads may be using, is extended once the lock is taken back.
template <class Open>
PyObject* connected(const std::shared_ptr<Korvid::Definitions>& registry, Open&& open) {
    return P_KorvidCall([&] {
        // The host is sent the registry as it stood at this moment; definitions that other threads
        // add during the wait are not part of it.
        const auto sent = registry->copy();
        // Declared outside the block below because it is needed again after the interpreter lock
        // is back.
        std::shared_ptr<ServiceRemote> remote;
        {
            // Nothing in this block may touch a Python object. The block's end takes the
            // interpreter lock back, also when an exception leaves it.
            P_KorvidUnlocked unlocked;
            auto socket = open();
            // Both addresses are read before the socket is moved into the ServiceRemote, after
            // which `socket` can no longer be used.
            std::string peername = socket->peername();
            std::string sockname = socket->sockname();
            remote = std::make_shared<ServiceRemote>(std::move(socket), std::move(peername), std::move(sockname));
            try {
                // Runs without an Exchange: no other thread can know of this service yet, so there
                // is nobody to take turns with.
                remote->sideClient()->callService(sent);
            } catch (...) {
                // Closes the connection at once when the host's description cannot be had, then
                // lets the original exception go on to the caller.
                remote->close();
                throw;
            }
        }
        // If the registry cannot take the service's definitions, the connection is closed too, so
        // a failed connect leaves no open one behind.
        try {
            registry->extend(remote->definitions());
        } catch (...) {
            remote->close();
            throw;
        }
        // The Exchange is attached only after both steps succeeded, and with the interpreter lock
        // held, as withExchange requires.
        return P_Korvid_ServiceRemote_New(P_KorvidServices::withExchange(std::move(remote)));
    });
}

PyObject* connect(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"host", "service", "definitions", nullptr};
    const char* host = nullptr;
    const char* port = nullptr;
    PyObject* definitions = nullptr;
    // "s" wants text for the service as well, so a port given as an int raises TypeError. "O!"
    // accepts only an instance of the Definitions class.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "ssO!", P_KorvidKeywords(keywords), &host, &port,
                                     P_KorvidClass(P_KORVID_CLASS(Definitions)), &definitions))
        return nullptr;
    // An own reference to the registry, which keeps it alive while the interpreter lock is
    // released.
    std::shared_ptr<Korvid::Definitions> registry = P_KorvidHolder<Korvid::Definitions>(definitions);
    // The lambda runs without the interpreter lock. It may read host and port there because they
    // point into immutable str objects that the caller's arguments keep alive.
    return connected(registry, [&] { return Korvid::RemoteClientSocket::connect(host, port); });
}

PyObject* connectLocal(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"socket_path", "definitions", nullptr};
    const char* path = nullptr;
    PyObject* definitions = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "sO!", P_KorvidKeywords(keywords), &path,
                                     P_KorvidClass(P_KORVID_CLASS(Definitions)), &definitions))
        return nullptr;
    std::shared_ptr<Korvid::Definitions> registry = P_KorvidHolder<Korvid::Definitions>(definitions);
    // Differs from connect only in how the socket is opened; the description, the registry and the
    // cleanup on failure follow the same path.
    return connected(registry, [&] { return Korvid::RemoteClientSocket::connectLocal(path); });
}

// An exchange another thread runs on the connection is stopped (its call
// raises that the connection was closed), then the connection is closed.
PyObject* close(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // A copy, not a reference into self, so the service stays alive while other Python threads
        // run.
        const P_KorvidServicePtr remote = P_KorvidHolder<ServiceRemote>(self);
        P_KorvidServices::Exchange& exchange = P_KorvidServices::exchangeOf(remote);
        // Must precede the wait for the lock: the exchange that holds the lock sees the flag and
        // gives up, where otherwise the close would wait for the host's reply.
        exchange.closing.store(true, std::memory_order_release);
        {
            P_KorvidUnlocked unlocked;
            // Declared after `unlocked` and so destroyed before it: the Exchange is free again
            // before this thread asks for the interpreter lock.
            const auto lock = P_KorvidServices::lockExchange(exchange);
            remote->close();
        }
        Py_RETURN_NONE;
    });
}

// Does not take the Exchange's lock, so it answers at once even while another thread waits for a
// reply.
PyObject* isClosed(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool(service(self).isClosed()); });
}

// Wraps the service's own Definitions in the read-only class without copying them. They are
// separate from the registry that was given to connect and extended there.
PyObject* definitions(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_Korvid_DefinitionsConst_New(std::shared_ptr<Korvid::Definitions>(service(self).definitions()));
    });
}

PyObject* toKTLDefinitions(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_Korvid_KTLDefinitions_New(
            Korvid::DefinitionsToKTLDefinitionsConverter::convertService(P_KorvidHolder<ServiceRemote>(self)));
    });
}

// The two connect methods are static because an instance cannot be made by calling the class; they
// are how Python code obtains one. The null row marks the end of the table for CPython.
PyMethodDef methods[] = {
    {"peername", peername, METH_NOARGS,
     "peername($self)\n--\n\nReturn the address of the service at the other end, as recorded when connecting."},
    {"sockname", sockname, METH_NOARGS,
     "sockname($self)\n--\n\nReturn the address of this end of the connection, as recorded when connecting."},
    {"connect", P_KORVID_KEYWORDS(connect), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "connect($module, host, service, definitions)\n--\n\nConnect over TCP to the service at host and service "
     "(within 2 seconds), learn its description and extend definitions with the service's definitions."},
    {"connect_local", P_KORVID_KEYWORDS(connectLocal), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "connect_local($module, socket_path, definitions)\n--\n\nConnect to the service on the UNIX-domain socket at "
     "socket_path, learn its description and extend definitions with the service's definitions."},
    {"close", close, METH_NOARGS,
     "close($self)\n--\n\nClose the connection; the description stays readable. A second call does nothing."},
    {"is_closed", isClosed, METH_NOARGS, "is_closed($self)\n--\n\nReturn whether the connection is closed."},
    {"definitions", definitions, METH_NOARGS,
     "definitions($self)\n--\n\nReturn the definitions the service and this client agree on, read-only."},
    {"function_pools", P_KorvidServices::poolList<Plain>, METH_NOARGS,
     "function_pools($self)\n--\n\nReturn the service's function pools, in the service's order."},
    {"function_pool_funcs", P_KORVID_KEYWORDS(P_KorvidServices::poolLookup<Plain>), METH_VARARGS | METH_KEYWORDS,
     "function_pool_funcs($self, pool_id_or_name)\n--\n\nReturn the callables of the function pool with that "
     "ValueUUId or name, or None when the service serves no such pool."},
    {"attachment_function_pools", P_KorvidServices::poolList<Attached>, METH_NOARGS,
     "attachment_function_pools($self)\n--\n\nReturn the service's attachment function pools, in the service's "
     "order."},
    {"attachment_function_pool_funcs", P_KORVID_KEYWORDS(P_KorvidServices::poolLookup<Attached>),
     METH_VARARGS | METH_KEYWORDS,
     "attachment_function_pool_funcs($self, pool_id_or_name)\n--\n\nReturn the callables of the attachment "
     "function pool with that ValueUUId or name, or None when the service serves no such pool."},
    {"to_ktl_definitions", toKTLDefinitions, METH_NOARGS,
     "to_ktl_definitions($self)\n--\n\nReturn the service's definitions with its function pools and attachment "
     "function pools as KTLDefinitions."},
    {nullptr, nullptr, 0, nullptr},
};

// With a null setter the attributes are read-only, and assigning to them raises AttributeError.
// They give lookup containers, whereas function_pools and attachment_function_pools return lists.
PyGetSetDef getset[] = {
    {"pools", P_KorvidServices::poolsGetter<Plain>, nullptr, "all function pools.", nullptr},
    {"attachment_pools", P_KorvidServices::poolsGetter<Attached>, nullptr, "all attachment function pools.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The connection to a remote service and what it exposes: its\n"
                                  "definitions, its function pools (pools) and its attachment function\n"
                                  "pools (attachment_pools), learnt when connecting. Make one with\n"
                                  "connect(host, service, definitions) or connect_local(socket_path,\n"
                                  "definitions).\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_ServiceRemote_Dealloc)},
    {Py_tp_methods, methods},
    {Py_tp_getset, getset},
    {0, nullptr},
};

// The size must be that of the struct the holder functions cast to, or they would read past the
// object. Py_TPFLAGS_BASETYPE is not given, so Python code cannot subclass the type.
PyType_Spec spec = {"korvid.ServiceRemote", sizeof(P_KorvidShared<ServiceRemote>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ServiceRemote, KORVID_UNITY_ID::spec, nullptr)
