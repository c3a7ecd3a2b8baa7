// The Python class korvid.CommitDatabaseServer: serves one commit database file to remote clients.
#include "P_KorvidCommits.h"

#include "P_KorvidPythonReentrant.h"
#include "P_KorvidUtilities.h"

#include "Korvid_Cancelation.h"
#include "Korvid_CommitDatabaseServer.h"
#include "Korvid_Logging.h"
#include "Korvid_Socket.h"
#include "Korvid_WaitCheck.h"

#include <chrono>
#include <filesystem>
#include <mutex>

int P_Korvid_CommitDatabaseServer_Check(PyObject* object) {
    return P_KorvidCheck(object, P_KORVID_CLASS(CommitDatabaseServer));
}

namespace {
namespace KORVID_UNITY_ID {

using Korvid::CommitDatabaseServer;

// The shared layout plus the lock that keeps the driver's calls one at a
// time: they run without the interpreter lock, and the runtime server is
// driven from one thread.
struct ServerObject {
    P_KorvidShared<CommitDatabaseServer> shared;
    std::timed_mutex* driving;
};

// Runs `drive` on the server without the interpreter lock, one driver call
// at a time per server. Waiting for another thread's call goes in slices,
// each followed by the thread's wait check, as the server's own waits are.
template <class F>
auto driven(PyObject* self, F&& drive) {
    std::shared_ptr<CommitDatabaseServer> server = P_KorvidHolder<CommitDatabaseServer>(self);
    std::timed_mutex& driving = *reinterpret_cast<ServerObject*>(self)->driving;
    P_KorvidUnlocked unlocked;
    std::unique_lock<std::timed_mutex> lock(driving, std::defer_lock);
    while (!lock.try_lock_for(std::chrono::milliseconds(Korvid::WaitCheck::sliceMilliseconds)))
        Korvid::WaitCheck::poll(CommitDatabaseServer::component, "drive");
    return drive(*server);
}

// Client threads wait this many seconds for each next request.
constexpr int32_t kRequestWait = 1;

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"database_path", "socket", "logging", "cancelation", nullptr};
    const char* path = nullptr;
    PyObject* socket = nullptr;
    PyObject* logging = nullptr;
    PyObject* cancelation = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "sO!O!O!", P_KorvidKeywords(keywords), &path,
                                     P_KorvidClass(P_KORVID_CLASS(Socket)), &socket,
                                     P_KorvidClass(P_KORVID_CLASS(Logging)), &logging,
                                     P_KorvidClass(P_KORVID_CLASS(Cancelation)), &cancelation))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        std::shared_ptr<Korvid::Logging> logger = P_KorvidHolder<Korvid::Logging>(logging);
        if (dynamic_cast<P_KorvidPythonReentrant*>(logger.get()) != nullptr) {
            PyErr_SetString(PyExc_TypeError,
                            "a logger that calls back into Python (LoggerPrint, Logging.create) cannot serve a "
                            "CommitDatabaseServer: clients are served on C++ threads that run outside the GIL. Use "
                            "LoggerConsole, LoggerNull or LoggerReport.");
            return nullptr;
        }
        auto server = CommitDatabaseServer::make(std::filesystem::path(std::string(path)),
                                                 P_KorvidHolder<Korvid::Socket>(socket), std::move(logger),
                                                 P_KorvidHolder<Korvid::Cancelation>(cancelation), kRequestWait);
        PyObject* object = P_KorvidConstructShared<CommitDatabaseServer>(type, std::move(server));
        if (object != nullptr)
            reinterpret_cast<ServerObject*>(object)->driving = new std::timed_mutex;
        return object;
    });
}

// The driver's calls wait without the interpreter lock: the client threads
// never need it, and other Python threads (a client in this very process
// among them) run meanwhile. Each wait is bounded by its timeout, and on the
// main thread a signal handler that raises (Ctrl-C) ends it within a slice.
PyObject* start(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        driven(self, [](CommitDatabaseServer& server) { server.start(); });
        Py_RETURN_NONE;
    });
}

PyObject* step(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"timeout_in_sec", nullptr};
    int timeout = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|i", P_KorvidKeywords(keywords), &timeout))
        return nullptr;
    return P_KorvidCall([self, timeout] {
        return P_KorvidBool(driven(self, [timeout](CommitDatabaseServer& server) { return server.step(timeout); }));
    });
}

PyObject* finish(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        driven(self, [](CommitDatabaseServer& server) { server.finish(); });
        Py_RETURN_NONE;
    });
}

PyObject* finishBefore(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"timeout_in_sec", nullptr};
    int timeout = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "i", P_KorvidKeywords(keywords), &timeout))
        return nullptr;
    return P_KorvidCall([self, timeout] {
        return PyLong_FromUnsignedLongLong(
            driven(self, [timeout](CommitDatabaseServer& server) { return server.finishBefore(timeout); }));
    });
}

// The last owner stops the server, waiting up to 3 seconds for its client
// threads: without the interpreter lock, as the driver's calls do.
void dealloc(PyObject* self) {
    auto* object = reinterpret_cast<ServerObject*>(self);
    if (object->shared.holder != nullptr) {
        P_KorvidUnlocked unlocked;
        delete object->shared.holder;
        object->shared.holder = nullptr;
    }
    delete object->driving;
    object->driving = nullptr;
    P_KorvidDeallocBare(self);
}

PyMethodDef methods[] = {
    {"start", start, METH_NOARGS,
     "start($module)\n--\n\nListen on the socket (backlog 16, non-blocking) and log \"Waiting at\" and its "
     "address."},
    {"step", P_KORVID_KEYWORDS(step), METH_VARARGS | METH_KEYWORDS,
     "step($module, timeout_in_sec=1)\n--\n\nWait up to timeout_in_sec seconds for one client and serve it on a "
     "thread of its own. Return True whether or not a client came, False when accepting failed (logged);\n"
     "the server still serves after a False step."},
    {"finish", finish, METH_NOARGS,
     "finish($module)\n--\n\nCancel, close the listening socket and wait for every client thread to end."},
    {"finish_before", P_KORVID_KEYWORDS(finishBefore), METH_VARARGS | METH_KEYWORDS,
     "finish_before($module, timeout_in_sec)\n--\n\nCancel, close the listening socket and wait up to "
     "timeout_in_sec seconds for the client threads; return how many still run."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("CommitDatabaseServer(database_path, socket, logging, cancelation)\n--\n\n"
                                  "Serves one commit database file to remote clients, each on a thread of\n"
                                  "its own. Call start(), then step() in a loop that ends on the\n"
                                  "program's own condition (a False step, an accept that failed, leaves\n"
                                  "the server serving), then finish() or finish_before(seconds). The\n"
                                  "logger must not call back into Python.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.CommitDatabaseServer", sizeof(ServerObject), 0,
                    Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitDatabaseServer, KORVID_UNITY_ID::spec, nullptr)
