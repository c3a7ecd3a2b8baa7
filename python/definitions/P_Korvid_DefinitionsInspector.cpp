// korvid.DefinitionsInspector: a registry's declarations by name, as they
// were when the inspector was made.

#include "P_KorvidDefinitions.h"

#include "P_KorvidDocuments.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidTypeKind.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_DefinitionsInspector.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeStructure.h"

// Lets Python find declarations by name instead of by runtime id. The constructor takes a registry
// and builds a shared Korvid::DefinitionsInspector from it, and the methods then read only that
// inspector. Concepts, clubs, enumerations and structures are looked up by a korvid.TypeName,
// attachments by a string identifier; each kind has a listing of its names, a query that gives
// None on a miss and a check that raises. The lookups are templates, and two macros pair each of
// them with the matching runtime class and wrapper in the method table.
P_KORVID_SHARED_FAMILY(DefinitionsInspector, Korvid::DefinitionsInspector)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::DefinitionsInspector;

// Assumes a filled holder, which construct provides before Python ever sees the object.
const DefinitionsInspector& inspector(PyObject* self) { return *P_KorvidHolder<DefinitionsInspector>(self); }

// Serves as tp_new, so it receives the class being created and returns a new reference, or nullptr
// with an exception set.
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"definitions", nullptr};
    PyObject* definitions = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), &definitions))
        return nullptr;
    return P_KorvidCall([&] {
        // The inspector is made inside a callable, leaving P_KorvidAllocateThenMake to decide when
        // it runs relative to allocation. Capturing by reference works because the call finishes
        // before construct returns.
        return P_KorvidAllocateThenMake<DefinitionsInspector>(
            type, [&] { return DefinitionsInspector::make(P_KorvidRegistryOf(definitions)); });
    });
}

// One body for the four kinds of type, since each listing is a set of TypeName and only the member
// called changes.
template <auto names>
PyObject* typeNames(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapTypeNameSet((inspector(self).*names)()); });
}

// A declaration found by the korvid.TypeName given (None, or the check's
// error, when there is none).
template <class R, std::shared_ptr<R> (DefinitionsInspector::*lookup)(const Korvid::TypeName&) const,
          PyObject* (*make)(std::shared_ptr<R>&&)>
PyObject* byTypeName(PyObject* self, PyObject* args, PyObject* kwargs) {
    // R appears in both the lookup and the make parameter, so a mismatch, such as queryClub with
    // the wrapper for concepts, is rejected at compile time.
    static const char* keywords[] = {"type_name", nullptr};
    PyObject* typeName = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(TypeName)), &typeName))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        // Reads the TypeName stored in the Python object directly, which is valid only because O!
        // has confirmed its class. A plain string is refused with TypeError.
        auto found = (inspector(self).*lookup)(P_KorvidValue<Korvid::TypeName>(typeName));
        // Only a query can bring a null this far; a check has left with its error by then.
        if (found == nullptr)
            Py_RETURN_NONE;
        return make(std::move(found));
    });
}

PyObject* attachmentIdentifiers(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringSetToPython(inspector(self).attachmentIdentifiers()); });
}

// Separate from byTypeName because the key is a string and there is a single result class, so the
// wrapper need not be a parameter.
template <std::shared_ptr<Korvid::Attachment> (DefinitionsInspector::*lookup)(const std::string&) const>
PyObject* byIdentifier(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"identifier", nullptr};
    const char* identifier = nullptr;
    // The s format raises for a non-string and for a string with an embedded null character, so
    // identifier is a complete C string afterwards. The memory belongs to the Python argument.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &identifier))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        // The lookup takes a std::string, so the borrowed characters are copied for the duration
        // of the call.
        auto found = (inspector(self).*lookup)(std::string(identifier));
        if (found == nullptr)
            Py_RETURN_NONE;
        return P_Korvid::wrapAttachment(std::move(found));
    });
}

PyObject* nameSpaces(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapNameSpaceSet(inspector(self).nameSpaces()); });
}

#define P_KORVID_NAMES(name, member, text)                                                         \
    {name, typeNames<&DefinitionsInspector::member>, METH_NOARGS, name "($self)\n--\n\n" text}
// Runtime is pasted into two names: TypeClub gives the class Korvid::TypeClub and the wrapper
// P_Korvid_TypeClub_New, so it must be spelled without a namespace. The parentheses keep the
// commas of the template arguments from splitting the macro call.
#define P_KORVID_BY_NAME(name, Runtime, member, text)                                              \
    P_KORVID_DOCUMENT_METHOD(name,                                                                 \
                             (byTypeName<Korvid::Runtime, &DefinitionsInspector::member, P_Korvid_##Runtime##_New>), \
                             P_KorvidKeywordArguments, name "($self, type_name)\n--\n\n" text)

// The representation row uses P_KorvidShortestName instantiated for this class, so its argument
// handling is not in this file. As with the other tables, the null row ends the list and must stay
// last.
PyMethodDef methods[] = {
    P_KORVID_NAMES("concept_type_names", conceptTypeNames, "Return the set of TypeName for all concepts."),
    P_KORVID_BY_NAME("query_concept", TypeConcept, queryConcept,
                     "Return the concept named type_name, or None if none is."),
    P_KORVID_BY_NAME("check_concept", TypeConcept, checkConcept,
                     "Return the concept named type_name, or raise if none is."),
    P_KORVID_NAMES("club_type_names", clubTypeNames, "Return the set of TypeName for all clubs."),
    P_KORVID_BY_NAME("query_club", TypeClub, queryClub, "Return the club named type_name, or None if none is."),
    P_KORVID_BY_NAME("check_club", TypeClub, checkClub, "Return the club named type_name, or raise if none is."),
    P_KORVID_NAMES("enumeration_type_names", enumerationTypeNames, "Return the set of TypeName for all enums."),
    P_KORVID_BY_NAME("query_enumeration", TypeEnumeration, queryEnumeration,
                     "Return the enum named type_name, or None if none is."),
    P_KORVID_BY_NAME("check_enumeration", TypeEnumeration, checkEnumeration,
                     "Return the enum named type_name, or raise if none is."),
    P_KORVID_NAMES("structure_type_names", structureTypeNames, "Return the set of TypeName for all structs."),
    P_KORVID_BY_NAME("query_structure", TypeStructure, queryStructure,
                     "Return the struct named type_name, or None if none is."),
    P_KORVID_BY_NAME("check_structure", TypeStructure, checkStructure,
                     "Return the struct named type_name, or raise if none is."),
    {"attachment_identifiers", attachmentIdentifiers, METH_NOARGS,
     "attachment_identifiers($self)\n--\n\nReturn the set of identifiers for all attachments."},
    P_KORVID_DOCUMENT_METHOD("query_attachment", byIdentifier<&DefinitionsInspector::queryAttachment>,
                             P_KorvidKeywordArguments,
                             "query_attachment($self, identifier)\n--\n\n"
                             "Return the attachment whose identifier is identifier, or None if none\nis."),
    P_KORVID_DOCUMENT_METHOD("check_attachment", byIdentifier<&DefinitionsInspector::checkAttachment>,
                             P_KorvidKeywordArguments,
                             "check_attachment($self, identifier)\n--\n\n"
                             "Return the attachment whose identifier is identifier, or raise if none\nis."),
    {"name_spaces", nameSpaces, METH_NOARGS,
     "name_spaces($self)\n--\n\nReturn the set of NameSpace the inspected types are declared in."},
    P_KORVID_DOCUMENT_METHOD("representation", P_KorvidShortestName<DefinitionsInspector>, P_KorvidKeywordArguments,
                             "representation($self, type_name)\n--\n\n"
                             "Return the shortest unambiguous spelling of type_name \u2014 the namespace is\n"
                             "dropped as far as no other type answers to what is left."),
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_NAMES
#undef P_KORVID_BY_NAME

// Here the doc text opens with the call signature and a -- line, which CPython splits off as
// __text_signature__ for help() and inspect. Py_tp_new is present because Python code creates
// inspectors itself.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("DefinitionsInspector(definitions)\n--\n\n"
                                  "Retrieves registered types by TypeName, and attachments by identifier.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_DefinitionsInspector_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Unlike the two classes that only C++ hands out, this one leaves instantiation allowed.
// Py_TPFLAGS_BASETYPE is not set, so a Python class cannot derive from it.
PyType_Spec spec = {"korvid.DefinitionsInspector", sizeof(P_KorvidShared<DefinitionsInspector>), 0,
                    Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(DefinitionsInspector, KORVID_UNITY_ID::spec, nullptr)
