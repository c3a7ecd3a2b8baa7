// The Python class korvid.KeyHelper: the keys an attachment getting holds, a key type's attachments.
#include "P_KorvidUtilities.h"

#include "P_KorvidAttachments.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_Definitions.h"
#include "Korvid_KeyHelper.h"
#include "Korvid_Type.h"
#include "Korvid_TypeKey.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueSet.h"

P_KORVID_STATIC_FAMILY(KeyHelper)

namespace {
namespace KORVID_UNITY_ID {

// Gathers the keys of one key type and returns them wrapped as a single Value, a set, not as a
// Python list.
PyObject* collectKeys(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type_key", "attachment_getting", nullptr};
    PyObject *typeKey = nullptr, *getting = nullptr;
    // "O!" checks both classes during parsing. The holder read and the unwrapping below rely on
    // that and do no check of their own here.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(TypeKey)), &typeKey,
                                     P_KorvidClass(P_KORVID_CLASS(AttachmentGetting)), &getting))
        return nullptr;
    return P_KorvidCall([&] {
        // The type object is read straight from its holder as a TypeKey, while the attachment
        // getting goes through its own unwrap function.
        return P_Korvid::wrapValue(Korvid::KeyHelper::collectKeys(P_KorvidHolder<Korvid::TypeKey>(typeKey),
                                                                  P_Korvid::unwrapAttachmentGetting(getting)));
    });
}

// Answers from the definitions alone: it lists the attachments a key type can have, whether or not
// any document exists.
PyObject* attachments(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type", "definitions", nullptr};
    PyObject *type = nullptr, *definitions = nullptr;
    // The formats differ on purpose of checking: type passes as any object and is tested by
    // requireType, while definitions must already be an instance of the const definitions class.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO!", P_KorvidKeywords(keywords), &type,
                                     P_KorvidUtilities::definitionsConstClass(), &definitions))
        return nullptr;
    // Null means the object was refused as a type, so the definitions are not consulted.
    auto held = P_Korvid::requireType(type);
    if (held == nullptr)
        return nullptr;
    // Parents come first in the result: for a concept B with parent A, the attachments keyed by A
    // precede those keyed by B.
    return P_KorvidCall([&] {
        return P_Korvid::wrapAttachmentList(
            Korvid::KeyHelper::attachments(held, P_KorvidHolder<Korvid::Definitions>(definitions)));
    });
}

// Looks at one key, not at a key type, and needs the attachment getting to tell which documents
// exist. If a key could have attachments P and Q and has a document in P, the result lists Q.
PyObject* missingAttachments(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"key", "attachment_getting", nullptr};
    PyObject *key = nullptr, *getting = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueKey)), &key,
                                     P_KorvidClass(P_KORVID_CLASS(AttachmentGetting)), &getting))
        return nullptr;
    // The key is converted inside the P_KorvidCall lambda, after parsing has confirmed that it is
    // a ValueKey.
    return P_KorvidCall([&] {
        return P_Korvid::wrapAttachmentList(Korvid::KeyHelper::missingAttachments(
            P_Korvid::requireValueKey(key), P_Korvid::unwrapAttachmentGetting(getting)));
    });
}

// Each row joins METH_KEYWORDS with METH_STATIC, so arguments can be given by name and no instance
// is involved.
PyMethodDef methods[] = {
    {"collect_keys", P_KORVID_KEYWORDS(collectKeys), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "collect_keys($module, type_key, attachment_getting)\n--\n\nReturn a ValueSet of every key of type_key that "
     "attachment_getting holds a document for."},
    {"attachments", P_KORVID_KEYWORDS(attachments), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "attachments($module, type, definitions)\n--\n\nReturn a new list of the attachments keyed by type and, for a "
     "concept, by its parent concepts, a parent's before the concept's own."},
    {"missing_attachments", P_KORVID_KEYWORDS(missingAttachments), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "missing_attachments($module, key, attachment_getting)\n--\n\nReturn a new list of the attachments key could "
     "have but has no document in."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Collects the keys an attachment getting holds documents for, and the\n"
                                  "attachments a key type can have.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidDeallocBare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Instances would carry no C++ state, hence the bare size, and the flag stops Python code from
// creating one.
PyType_Spec spec = {"korvid.KeyHelper", sizeof(P_KorvidBare), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KeyHelper, KORVID_UNITY_ID::spec, nullptr)
