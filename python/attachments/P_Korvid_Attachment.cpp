// The Python class korvid.Attachment: a concept bound to a document type, its keys and documents.
#include "P_KorvidAttachments.h"

#include "P_KorvidChecks.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_NameSpace.h"
#include "Korvid_Type.h"
#include "Korvid_TypeCode.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueUUId.h"

P_KORVID_SHARED_FAMILY(Attachment, Korvid::Attachment)

namespace {
namespace KORVID_UNITY_ID {

// Does no type check: it relies on CPython having matched self to this class before a method or
// slot runs. The reference stays good while self keeps its share.
const Korvid::Attachment& attachment(PyObject* self) { return *P_KorvidHolder<Korvid::Attachment>(self); }

PyObject* typeName(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapTypeName(attachment(self).typeName()); });
}

// One body for the type getters. T is the static type the getter returns, such as TypeSet for
// keys_type, and the member pointer picks the getter. A getter fits only if it is const and
// returns a const reference to a shared pointer.
template <class T, const std::shared_ptr<T>& (Korvid::Attachment::*type)() const>
PyObject* typeOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapType((attachment(self).*type)()); });
}

PyObject* runtimeId(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapUUId(attachment(self).runtimeId()); });
}

PyObject* documentation(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(attachment(self).documentation()); });
}

// Makes a key for a given instance, or for a fresh one when no argument comes.
PyObject* createKey(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"instance_id", nullptr};
    // Stays null when the argument is omitted, which is what selects the overload below.
    PyObject* id = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueUUId)), &id))
        return nullptr;
    return P_KorvidCall([&] {
        const auto& held = attachment(self);
        // A ValueUUId object is held through the base type Value, so the holder is read as Value
        // and then cast down to reach the uuid. The O! check on the argument is what makes that
        // cast fit.
        return P_Korvid::wrapValue(
            id == nullptr ? held.createKey()
                          : held.createKey(Korvid::ValueUUId::cast(P_KorvidHolder<Korvid::Value>(id))->uuid()));
    });
}

// Works for whatever type the documents have, whereas createStructure insists on a structure.
PyObject* createDocument(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapValue(attachment(self).createDocument()); });
}

// One body for description and representation: plain gives the text without a namespace, within
// the text qualified against one. Both pointers must name the same kind of text, since the
// argument alone decides which of them runs.
template <std::string (Korvid::Attachment::*plain)() const,
          std::string (Korvid::Attachment::*within)(const Korvid::NameSpace&) const>
PyObject* textOf(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"namespace", nullptr};
    PyObject* nameSpace = nullptr;
    // The $ makes namespace keyword-only, so a positional argument is a TypeError.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|$O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(NameSpace)), &nameSpace))
        return nullptr;
    return P_KorvidCall([&] {
        const auto& held = attachment(self);
        return P_Korvid::stringToPython(nameSpace == nullptr ? (held.*plain)()
                                                             : (held.*within)(P_KorvidValue<Korvid::NameSpace>(nameSpace)));
    });
}

PyObject* identifier(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(attachment(self).identifier()); });
}

PyObject* keyTypeName(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapTypeName(attachment(self).keyTypeName()); });
}

// Builds a structure value of the document type. The type is tested first, so an attachment whose
// documents are, say, sets fails with a TypeError even when an initial value is given.
PyObject* createStructure(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"initial_value", nullptr};
    // Starting from None makes an omitted argument and an explicit None the same case: default
    // fields.
    PyObject* initial = Py_None;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O", P_KorvidKeywords(keywords), &initial))
        return nullptr;
    // The return type is spelled out because one branch returns nullptr and the others a PyObject
    // pointer, which would not deduce to one type.
    return P_KorvidCall([&]() -> PyObject* {
        const auto& documentType = attachment(self).documentType();
        // Guards the cast to TypeStructure at the end of this lambda.
        if (documentType->typeCode() != Korvid::TypeCode::Structure) {
            PyErr_Format(PyExc_TypeError, "the attachment's document type must be a structure, not %s",
                         documentType->representation().c_str());
            return nullptr;
        }
        // Converts the Python value against the document type, so the result is typed by the
        // attachment and not by what was passed in.
        if (initial != Py_None)
            return P_Korvid::wrapValue(P_Korvid::checkValue(initial, documentType));
        return P_Korvid::wrapValue(Korvid::ValueStructure::make(Korvid::TypeStructure::cast(documentType)));
    });
}

// Gives the same text as representation() called without a namespace.
PyObject* repr(PyObject* self) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(attachment(self).representation()); });
}

using A = Korvid::Attachment;

// CPython keeps pointing into this table, so it must have static storage and end with the null
// row. The extra parentheses around textOf<..., ...> keep the preprocessor from splitting the
// macro argument at the comma. In each doc text the first line, up to the two dashes, is what
// CPython reads as the signature, so it must agree with the keywords the function parses.
PyMethodDef methods[] = {
    {"type_name", typeName, METH_NOARGS, "type_name($self)\n--\n\nReturn the TypeName of the attachment."},
    {"key_type", typeOf<Korvid::Type, &A::keyType>, METH_NOARGS,
     "key_type($self)\n--\n\nReturn the type its keys name: a concept, a club or any concept."},
    {"document_type", typeOf<Korvid::Type, &A::documentType>, METH_NOARGS,
     "document_type($self)\n--\n\nReturn the type of its documents."},
    {"keys_type", typeOf<Korvid::TypeSet, &A::keysType>, METH_NOARGS,
     "keys_type($self)\n--\n\nReturn the TypeSet of its keys, the type of a whole key listing."},
    {"optional_document_type", typeOf<Korvid::TypeOptional, &A::optionalDocumentType>, METH_NOARGS,
     "optional_document_type($self)\n--\n\nReturn the TypeOptional over the document type."},
    {"runtime_id", runtimeId, METH_NOARGS, "runtime_id($self)\n--\n\nReturn the uuid assigned by the runtime."},
    {"documentation", documentation, METH_NOARGS,
     "documentation($self)\n--\n\nReturn the documentation written where it was declared."},
    {"type_key", typeOf<Korvid::TypeKey, &A::typeKey>, METH_NOARGS,
     "type_key($self)\n--\n\nReturn the TypeKey of its keys."},
    {"create_key", P_KORVID_KEYWORDS(createKey), METH_VARARGS | METH_KEYWORDS,
     "create_key($self, instance_id=None)\n--\n\nReturn a ValueKey naming the instance instance_id (a ValueUUId), or "
     "a fresh random instance when it is omitted."},
    {"create_document", createDocument, METH_NOARGS,
     "create_document($self)\n--\n\nReturn the default value of the document type, as a Value."},
    {"description", P_KORVID_KEYWORDS((textOf<&A::description, &A::descriptionIn>)), METH_VARARGS | METH_KEYWORDS,
     "description($self, namespace=None)\n--\n\nReturn the display text, qualified against namespace when given."},
    {"representation", P_KORVID_KEYWORDS((textOf<&A::representation, &A::representationIn>)),
     METH_VARARGS | METH_KEYWORDS,
     "representation($self, namespace=None)\n--\n\nReturn the declaration text, qualified against namespace when "
     "given."},
    {"identifier", identifier, METH_NOARGS,
     "identifier($self)\n--\n\nReturn the key type's representation and the attachment's name joined by a point."},
    {"key_type_name", keyTypeName, METH_NOARGS,
     "key_type_name($self)\n--\n\nReturn the TypeName of the key's concept or club."},
    {"create_structure", P_KORVID_KEYWORDS(createStructure), METH_VARARGS | METH_KEYWORDS,
     "create_structure($self, initial_value=None)\n--\n\nReturn a ValueStructure of the document type, read from "
     "initial_value when given, else with its fields at their defaults."},
    {nullptr, nullptr, 0, nullptr},
};

// The reinterpret_casts drop the function types, so the compiler cannot check a function against
// its slot; a changed signature has to be compared with the slot by hand.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The declaration binding a concept to a value type.\n\n"
                                  "In effect a typed map from a key (of a concept, a club or any concept)\n"
                                  "to a document.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Attachment_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(repr)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The size must be that of the struct that stores the shared pointer, since the accessor above
// reads it from there. Without Py_TPFLAGS_BASETYPE Python code cannot subclass the type, and
// calling the class raises TypeError.
PyType_Spec spec = {"korvid.Attachment", sizeof(P_KorvidShared<Korvid::Attachment>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(Attachment, KORVID_UNITY_ID::spec, nullptr)
