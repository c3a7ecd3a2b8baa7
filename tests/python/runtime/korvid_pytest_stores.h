/*
 * Declares functions with the signature of Python C methods that build stores, function pools and
 * blob objects for tests, and a macro that lists them as method table rows. Some work in sequence:
 * recorded() accepts only a store that came from documents(), and a stream from blobStream() is
 * filled by blobStreamAppend() and ended by blobStreamClose().
 */
#pragma once
// The fixtures of korvid_pytest_stores.cpp, listed in the method table of
// korvid_testing.

#include <Python.h>

namespace KorvidTestingStores {

PyObject* documents(PyObject*, PyObject* args);
PyObject* recorded(PyObject*, PyObject* args);
PyObject* functionPool(PyObject*, PyObject*);
PyObject* attachmentFunctionPool(PyObject*, PyObject* args);
PyObject* blobStore(PyObject*, PyObject* args);
PyObject* blobData(PyObject*, PyObject* args);
PyObject* blobStream(PyObject*, PyObject* args);
PyObject* blobStreamAppend(PyObject*, PyObject* args);
PyObject* blobStreamClose(PyObject*, PyObject* args);

} // namespace KorvidTestingStores

// The last row ends in a comma, so further rows or the table's closing null entry can follow
// directly. Each flag must match how its function reads args.
#define KORVID_TESTING_STORE_ROWS                                                                  \
    {"documents", KorvidTestingStores::documents, METH_VARARGS, nullptr},                          \
    {"recorded", KorvidTestingStores::recorded, METH_VARARGS, nullptr},                            \
    {"function_pool", KorvidTestingStores::functionPool, METH_NOARGS, nullptr},                    \
    {"attachment_function_pool", KorvidTestingStores::attachmentFunctionPool, METH_VARARGS, nullptr}, \
    {"blob_store", KorvidTestingStores::blobStore, METH_VARARGS, nullptr},                         \
    {"blob_data", KorvidTestingStores::blobData, METH_VARARGS, nullptr},                           \
    {"blob_stream", KorvidTestingStores::blobStream, METH_VARARGS, nullptr},                       \
    {"blob_stream_append", KorvidTestingStores::blobStreamAppend, METH_VARARGS, nullptr},          \
    {"blob_stream_close", KorvidTestingStores::blobStreamClose, METH_VARARGS, nullptr},
