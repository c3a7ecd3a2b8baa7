/*
 * Declares the read methods once and offers them as method table rows, so that two Python classes
 * holding different shared pointer types can run the same functions. Each class splices the row
 * macros into its own PyMethodDef table, and the functions find the getting from self at call
 * time. diffKeys has no row here: the table that wants it writes the row itself, because it is a
 * static method.
 */
#pragma once
// The reading methods that korvid.AttachmentGetting and
// korvid.AttachmentMutating share (definitions, keys, has, get, enumerate,
// attachment), on the getting the object views.

#include "P_KorvidAttachments.h"

#include "P_KorvidFamilies.h"
#include "P_KorvidUtilities.h"

namespace P_KorvidGettingMethods {

PyObject* definitions(PyObject* self, PyObject*);
PyObject* keys(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* has(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* get(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* enumerate(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* attachment(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* diffKeys(PyObject* self, PyObject* args, PyObject* kwargs);

} // namespace P_KorvidGettingMethods

// The row macros end without a comma, so the table that uses one adds it.
#define P_KORVID_GETTING_ROW_DEFINITIONS                                                           \
    {"definitions", P_KorvidGettingMethods::definitions, METH_NOARGS,                              \
     "definitions($self)\n--\n\nReturn the DefinitionsConst the documents are typed by."}
// These functions take three parameters, which METH_KEYWORDS tells CPython to pass; the flag and
// the signature must change together.
#define P_KORVID_GETTING_ROWS_READ                                                                 \
    {"keys", P_KORVID_KEYWORDS(P_KorvidGettingMethods::keys), METH_VARARGS | METH_KEYWORDS,        \
     "keys($self, attachment)\n--\n\nReturn a ValueSet of the keys that have a document in attachment."}, \
    {"has", P_KORVID_KEYWORDS(P_KorvidGettingMethods::has), METH_VARARGS | METH_KEYWORDS,          \
     "has($self, attachment, key)\n--\n\nReturn whether key has a document in attachment."},      \
    {"get", P_KORVID_KEYWORDS(P_KorvidGettingMethods::get), METH_VARARGS | METH_KEYWORDS,          \
     "get($self, attachment, key)\n--\n\nReturn a ValueOptional over the document of key in attachment, nil when " \
     "there is none."}
// Kept apart from the read rows so that a table can place its own rows between the two groups.
#define P_KORVID_GETTING_ROWS_LOOKUP                                                               \
    {"enumerate", P_KORVID_KEYWORDS(P_KorvidGettingMethods::enumerate), METH_VARARGS | METH_KEYWORDS, \
     "enumerate($self, attachment, *, encoded=True)\n--\n\nReturn a list of (key, document) tuples, one per key "   \
     "that has a document in attachment, in key order.\n\nencoded=False returns the documents as Values rather "  \
     "than native objects."},                                                                      \
    {"attachment", P_KORVID_KEYWORDS(P_KorvidGettingMethods::attachment), METH_VARARGS | METH_KEYWORDS, \
     "attachment($self, attachment_runtime_id)\n--\n\nReturn the Attachment registered under "         \
     "attachment_runtime_id (a ValueUUId)."}
