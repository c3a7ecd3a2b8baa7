// The Python class korvid.KeyNamer: display names for keys, found among the attachments.
#include "P_KorvidUtilities.h"

#include "P_KorvidAttachments.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_Definitions.h"
#include "Korvid_KeyNamer.h"
#include "Korvid_ValueKey.h"

// Exposes Korvid::KeyNamer to Python as a class built from definitions and asked for names through
// two methods. The constructor makes the C++ namer once and stores it in the Python object, so
// later lookups reuse the same table. Both methods run through one template that takes the lookup
// as a member pointer. The attachments are passed in with each lookup rather than held by the
// object.
P_KORVID_SHARED_FAMILY(KeyNamer, Korvid::KeyNamer)

namespace {
namespace KORVID_UNITY_ID {

// The type check on definitions happens in the argument parser, before the holder is read as a
// Korvid::Definitions. A wrong type therefore ends in a TypeError and no namer is built.
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"definitions", nullptr};
    PyObject* definitions = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidUtilities::definitionsConstClass(), &definitions))
        return nullptr;
    return P_KorvidCall([&] {
        return P_KorvidConstructShared<Korvid::KeyNamer>(
            type, Korvid::KeyNamer::make(P_KorvidHolder<Korvid::Definitions>(definitions)));
    });
}

using NameOf = std::optional<std::string> (Korvid::KeyNamer::*)(const std::shared_ptr<Korvid::ValueKey>&,
                                                                const std::shared_ptr<Korvid::AttachmentGetting>&)
    const;

// The member pointer is a template argument, so each lookup gets its own plain function that a
// method table can hold. A further lookup of the same signature needs just one more table row.
template <NameOf find>
PyObject* nameOf(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"key", "attachment_getting", nullptr};
    PyObject *key = nullptr, *getting = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueKey)), &key,
                                     P_KorvidClass(P_KORVID_CLASS(AttachmentGetting)), &getting))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        const auto name = (P_KorvidHolder<Korvid::KeyNamer>(self).get()->*find)(
            P_Korvid::requireValueKey(key), P_Korvid::unwrapAttachmentGetting(getting));
        // This tests the optional, not the text: a name that is present but empty comes back as an
        // empty str, and None means that no name was found.
        if (!name)
            Py_RETURN_NONE;
        return P_Korvid::stringToPython(*name);
    });
}

// METH_KEYWORDS makes CPython pass three arguments, so flags and signature must change together.
// The doc text up to the -- line becomes the signature that inspect shows.
PyMethodDef methods[] = {
    {"name", P_KORVID_KEYWORDS(nameOf<&Korvid::KeyNamer::name>), METH_VARARGS | METH_KEYWORDS,
     "name($self, key, attachment_getting)\n--\n\nReturn the name of key read through the naming attachment of its "
     "concept, or None."},
    {"smart_name", P_KORVID_KEYWORDS(nameOf<&Korvid::KeyNamer::smartName>), METH_VARARGS | METH_KEYWORDS,
     "smart_name($self, key, attachment_getting)\n--\n\nReturn the first name found for key at its concept and then "
     "at each parent concept, or None."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("KeyNamer(definitions)\n--\n\nFinds a display name for a key among the attachments "
                                  "that carry one:\nan attachment named name of type string, or a structure "
                                  "document with a\nstring field name. The table is built once, from definitions.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KeyNamer_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Py_TPFLAGS_BASETYPE is left out, so Python code cannot subclass KeyNamer.
PyType_Spec spec = {"korvid.KeyNamer", sizeof(P_KorvidShared<Korvid::KeyNamer>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KeyNamer, KORVID_UNITY_ID::spec, nullptr)
