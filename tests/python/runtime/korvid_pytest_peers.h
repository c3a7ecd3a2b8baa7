#pragma once
// The project's test doubles of remote peers, started in this process for
// the tests of remote flat databases and remote services: a repository
// server of named flat databases and a service host. Each runs on threads
// of its own that never call Python; the handle stops it when it goes.

#include <Python.h>

namespace KorvidTestingPeers {

PyObject* repositoryServer(PyObject*, PyObject* args);
PyObject* serviceHost(PyObject*, PyObject* args);
PyObject* received(PyObject*, PyObject* args);
PyObject* stop(PyObject*, PyObject* args);
PyObject* offerCommit(PyObject*, PyObject* args);

} // namespace KorvidTestingPeers

#define KORVID_TESTING_PEER_ROWS                                                                   \
    {"repository_server", KorvidTestingPeers::repositoryServer, METH_VARARGS, nullptr},            \
    {"service_host", KorvidTestingPeers::serviceHost, METH_VARARGS, nullptr},                      \
    {"peer_received", KorvidTestingPeers::received, METH_VARARGS, nullptr},                        \
    {"stop_peer", KorvidTestingPeers::stop, METH_VARARGS, nullptr},                                \
    {"offer_commit", KorvidTestingPeers::offerCommit, METH_VARARGS, nullptr},
