/*
 * Exposes passive stream sockets to Python through two static factories, one for a local path and
 * one for a host and service. Each parses its text arguments, lets C++ create the socket and wraps
 * the result. An instance offers only closing and a check for it; listening and accepting are not
 * among its methods.
 */
#include "P_KorvidUtilities.h"

#include "Korvid_Socket.h"

P_KORVID_SHARED_FAMILY(Socket, Korvid::Socket)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::Socket;

PyObject* createPassiveLocal(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"socket_path", nullptr};
    const char* path = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &path))
        return nullptr;
    // The path pointer belongs to the Python str, which the argument tuple keeps alive until this
    // call returns.
    return P_KorvidCall([path] { return P_Korvid_Socket_New(Socket::createPassiveLocal(path)); });
}

PyObject* createPassiveInet(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"host", "service", nullptr};
    const char* host = nullptr;
    const char* service = nullptr;
    // Both arguments must be str: a port is given as "8080", since the int 8080 raises TypeError.
    // None is refused as well, so there is no way to leave the host out.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "ss", P_KorvidKeywords(keywords), &host, &service))
        return nullptr;
    return P_KorvidCall([host, service] { return P_Korvid_Socket_New(Socket::createPassiveInet(host, service)); });
}

// Closing acts on the shared C++ socket and not on the Python wrapper, so self stays valid and
// is_closed can still be called on it.
PyObject* close(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        P_KorvidHolder<Socket>(self)->close();
        Py_RETURN_NONE;
    });
}

PyObject* isClosed(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool(P_KorvidHolder<Socket>(self)->isClosed()); });
}

PyMethodDef methods[] = {
    {"create_passive_local", P_KORVID_KEYWORDS(createPassiveLocal), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "create_passive_local($module, socket_path)\n--\n\nReturn a UNIX-domain stream socket bound to socket_path "
     "(a new socket file, mode 0600), not yet listening. A file already at the path is not removed."},
    {"create_passive_inet", P_KORVID_KEYWORDS(createPassiveInet), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "create_passive_inet($module, host, service)\n--\n\nReturn an IPv4 TCP stream socket with address reuse, "
     "bound to the first address the resolver gives for host and service, not yet listening."},
    {"close", close, METH_NOARGS,
     "close($self)\n--\n\nClose the socket for every owner; a second call does nothing. The file of a UNIX-domain "
     "socket stays on disk."},
    {"is_closed", isClosed, METH_NOARGS, "is_closed($self)\n--\n\nReturn whether the socket has been closed."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A passive stream socket for a CommitDatabaseServer to listen on, bound\n"
                                  "to a UNIX-domain path or to a TCP host and service.\n\n"
                                  "Note: Not directly instantiable. Use create_passive_local() or\n"
                                  "create_passive_inet().")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Socket_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Without a constructor the factories are the way to get an instance, so the methods can count on
// a socket being there.
PyType_Spec spec = {"korvid.Socket", sizeof(P_KorvidShared<Socket>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(Socket, KORVID_UNITY_ID::spec, nullptr)
