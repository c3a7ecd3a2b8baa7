/*
 * Exposes the client side of a served commit database to Python, mainly to measure its connection.
 * Objects come from the connecting rows of the method table, and ping and the two speed methods
 * then time exchanges over the connection they share. Commits and blobs are not read here but
 * through the view that commit_databasing() returns. Closing affects that view too, since both use
 * one connection.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidDatabaseMethods.h"

#include "Korvid_CommitDatabaseRemote.h"

#include <algorithm>

P_KORVID_SHARED_FAMILY(CommitDatabaseRemote, Korvid::CommitDatabaseRemote)

namespace {
namespace KORVID_UNITY_ID {

using Implementation = Korvid::CommitDatabaseRemote;

// Given to the connecting rows so that they return this class. CommitDatabase passes its own
// wrapper to the same rows and gets facades.
PyObject* wrapImplementation(std::shared_ptr<Implementation>&& database) {
    return P_Korvid_CommitDatabaseRemote_New(std::move(database));
}

// Measuring keeps the interpreter lock, as every request over the
// connection does: the connection carries one exchange at a time and the
// facade's requests over it hold the lock too.
PyObject* ping(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Takes a share for the length of the exchange, so the implementation cannot be destroyed
        // while the request is under way.
        std::shared_ptr<Implementation> database = P_KorvidHolder<Implementation>(self);
        return PyFloat_FromDouble(database->ping());
    });
}

// size in megabytes, clamped to 1 ... 1000.
template <double (Implementation::*measure)(uint64_t)>
PyObject* speed(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"size", nullptr};
    // Stays at 1 when the caller gives no size.
    int size = 1;
    // The "i" format raises OverflowError for a number that does not fit a C int, so such a size
    // is refused and not clamped.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|i", P_KorvidKeywords(keywords), &size))
        return nullptr;
    return P_KorvidCall([self, size] {
        std::shared_ptr<Implementation> database = P_KorvidHolder<Implementation>(self);
        // The clamp must come before the cast, because a negative int turned into uint64_t would
        // become a huge size. So -5 and 0 both give 1, 20 stays 20, and 5000 gives 1000.
        const auto megabytes = static_cast<uint64_t>(std::clamp(size, 1, 1000));
        // The pointer is dereferenced first because shared_ptr has no ->* operator for calling
        // through a member pointer.
        return PyFloat_FromDouble(((*database).*measure)(megabytes));
    });
}

// The two speed rows are instantiations of one template, while is_closed, close and
// commit_databasing reuse templates shared with other database classes. The null row must stay
// last.
PyMethodDef methods[] = {
    P_KORVID_COMMIT_REMOTE_ROWS(Implementation, wrapImplementation),
    {"ping", ping, METH_NOARGS,
     "ping($self)\n--\n\nReturn the time of one ping request and its reply, in milliseconds."},
    {"upload_speed", P_KORVID_KEYWORDS(speed<&Implementation::uploadSpeed>), METH_VARARGS | METH_KEYWORDS,
     "upload_speed($self, size=1)\n--\n\nSend size megabytes (1 to 1000) in one request and return the megabytes "
     "per second."},
    {"download_speed", P_KORVID_KEYWORDS(speed<&Implementation::downloadSpeed>), METH_VARARGS | METH_KEYWORDS,
     "download_speed($self, size=1)\n--\n\nReceive size megabytes (1 to 1000) in one reply and return the megabytes "
     "per second."},
    {"is_closed", P_KorvidDatabaseMethods::isClosed<Implementation>, METH_NOARGS,
     "is_closed($self)\n--\n\nReturn whether the connection is closed."},
    {"close", P_KorvidDatabaseMethods::close<Implementation>, METH_NOARGS,
     "close($self)\n--\n\nClose the connection, for every object that shares it."},
    {"commit_databasing",
     P_KorvidDatabaseMethods::viewAs<Implementation, Korvid::CommitDatabasing, P_Korvid_CommitDatabasing_New>,
     METH_NOARGS,
     "commit_databasing($self)\n--\n\nReturn the database seen through its CommitDatabasing interface, sharing "
     "its connection."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A commit database served by a CommitDatabaseServer, over TCP or a\n"
                                  "UNIX-domain socket.\n\n"
                                  "The implementation itself, for measuring its connection; the commits,\n"
                                  "blobs and definitions are reached through commit_databasing(), or\n"
                                  "CommitDatabase(commit_databasing). Make one with connect(host) or\n"
                                  "connect_local(socket_path).\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitDatabaseRemote_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// There is no constructor, so an object always starts from a connection made by one of the static
// methods.
PyType_Spec spec = {"korvid.CommitDatabaseRemote", sizeof(P_KorvidShared<Implementation>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitDatabaseRemote, KORVID_UNITY_ID::spec, nullptr)
