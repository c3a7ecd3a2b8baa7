// korvid.KTLDefinitionsInspector: the declarations of one KTL model by type
// name, identifier and uuid, indexed once when it is made.

#include "P_KorvidKTL.h"

#include "P_KorvidDefinitions.h"
#include "P_KorvidDocuments.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidTypeKind.h"

#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitionsInspector.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLStructure.h"

// Gives Python read access to a C++ inspector built from one KTLDefinitions object. construct
// copies the shared pointer out of that argument and makes the inspector from it; the lookups and
// sets then read it through inspector(self). A call takes one of two roads: setOf converts a whole
// collection, while lookupBy and byIdentifier parse one key, run the lookup and wrap what it
// finds, with null turned into None. The methods table binds a Python name to a member function
// and a converter at compile time, so a further query of these kinds needs a row, not a function.
P_KORVID_SHARED_FAMILY(KTLDefinitionsInspector, Korvid::KTLDefinitionsInspector)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLDefinitionsInspector;

// Reaches the inspector through the holder without a null test, so self must be an object that
// construct has completed. The reference borrows from that holder and lasts as long as self does,
// which covers a running method call.
const KTLDefinitionsInspector& inspector(PyObject* self) { return *P_KorvidHolder<KTLDefinitionsInspector>(self); }

// Implements KTLDefinitionsInspector(definitions), with the argument given by position or by
// keyword. After a failed parse a bare null return is enough, since PyArg_ParseTupleAndKeywords
// has already set the Python exception.
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"definitions", nullptr};
    PyObject* definitions = nullptr;
    // "O!" takes a class and then the address to fill, and raises TypeError for an object of
    // another class, None included. That check is what allows the holder access below. The
    // reference is borrowed, so nothing here releases it.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(KTLDefinitions)), &definitions))
        return nullptr;
    return P_KorvidCall([&] {
        return P_KorvidAllocateThenMake<KTLDefinitionsInspector>(type, [&] {
            // The explicit std::shared_ptr(...) makes a copy, so make receives its own share of
            // the definitions and the Python argument keeps its pointer.
            return KTLDefinitionsInspector::make(std::shared_ptr(P_KorvidHolder<Korvid::KTLDefinitions>(definitions)));
        });
    });
}

// A set of names, identifiers or uuids, converted whole.
template <auto list, auto convert>
PyObject* setOf(PyObject* self, PyObject*) {
    // The member pointer is a template argument, so an instantiation is a plain function that fits
    // a PyMethodDef row. The unnamed second parameter is the null that METH_NOARGS passes.
    return P_KorvidCall([self] { return convert((inspector(self).*list)()); });
}

// What an argument of class `stored` holds, handed to the lookup by `keyOf`.
template <auto lookup, auto make, auto keyOf>
PyObject* lookupBy(PyObject* self, PyObject* args, PyObject* kwargs, const char* keyword, PyTypeObject* stored) {
    // Not static, unlike the array in byIdentifier, because its first entry comes from a
    // parameter. The null ends the list.
    const char* keywords[] = {keyword, nullptr};
    PyObject* key = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords), P_KorvidClass(stored), &key))
        return nullptr;
    // The return type is spelled out so that the None branch and the make branch agree on
    // PyObject*.
    return P_KorvidCall([&]() -> PyObject* {
        // The parse has checked key against stored, so keyOf may read it as that class; change
        // keyOf and stored together.
        auto found = (inspector(self).*lookup)(keyOf(key));
        // Both the query_ and the check_ members come through here, and nothing in this function
        // tells them apart. The exception promised by the check_ docstrings therefore has to come
        // from the C++ member itself.
        if (found == nullptr)
            Py_RETURN_NONE;
        return make(std::move(found));
    });
}

// An ordinary function, so that it can be passed as the keyOf template argument. The reference
// points into the Python object, which the call's arguments keep alive through the lookup.
const Korvid::TypeName& typeNameOf(PyObject* object) { return P_KorvidValue<Korvid::TypeName>(object); }

// Binds lookupBy to TypeName keys. The keyword here is what the parser accepts, so the argument
// text given to P_KORVID_LOOKUP must match it for help() to show the true signature.
template <auto lookup, auto make>
PyObject* byTypeName(PyObject* self, PyObject* args, PyObject* kwargs) {
    return lookupBy<lookup, make, typeNameOf>(self, args, kwargs, "type_name", P_KORVID_CLASS(TypeName));
}

// The same binding for ValueUUId keys. A uuid passed as a plain str is refused with TypeError.
template <auto lookup, auto make>
PyObject* byUUId(PyObject* self, PyObject* args, PyObject* kwargs) {
    return lookupBy<lookup, make, P_KorvidDocuments::uuidOf>(self, args, kwargs, "uuid", P_KORVID_CLASS(ValueUUId));
}

// Attachments are keyed by a plain str, not a wrapped value, so the parse is done here instead of
// in lookupBy. The result class is fixed as well, hence no make parameter.
template <auto lookup>
PyObject* byIdentifier(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"identifier", nullptr};
    const char* identifier = nullptr;
    // "s" accepts a str without embedded null characters and yields UTF-8 that the str owns, so
    // the pointer is not freed here.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &identifier))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        auto found = (inspector(self).*lookup)(std::string(identifier));
        if (found == nullptr)
            Py_RETURN_NONE;
        return P_Korvid_KTLAttachment_New(std::move(found));
    });
}

using I = KTLDefinitionsInspector;

// The name must be a string literal, since it is joined to the signature text. The "--" line after
// the signature lets Python split it off as __text_signature__.
#define P_KORVID_SET(name, member, convert, text)                                                  \
    {name, setOf<&I::member, convert>, METH_NOARGS, name "($self)\n--\n\n" text}
// Builds one lookup row: ("query_club", byTypeName, queryClub, KTLClub, ...) gives
// byTypeName<&I::queryClub, P_Korvid_KTLClub_New>. The parentheses around that expression keep its
// comma from splitting the macro arguments.
#define P_KORVID_LOOKUP(name, by, member, Runtime, argument, text)                                 \
    P_KORVID_DOCUMENT_METHOD(name, (by<&I::member, P_Korvid_##Runtime##_New>), P_KorvidKeywordArguments, \
                             name "($self, " argument ")\n--\n\n" text)

// Most rows come in groups by kind: a set of keys, then a query_ and a check_ lookup taking such a
// key. The two sorts of function pool have separate sets and lookups although both are keyed by
// uuid. The all-null row ends the table; without it Python would read past the array.
PyMethodDef methods[] = {
    P_KORVID_SET("concept_type_names", conceptTypeNames, P_Korvid::wrapTypeNameSet,
                 "Return the set of TypeName for all concepts."),
    P_KORVID_LOOKUP("query_concept", byTypeName, queryConcept, KTLConcept, "type_name",
                    "Return the KTLConcept named type_name, or None if none is."),
    P_KORVID_LOOKUP("check_concept", byTypeName, checkConcept, KTLConcept, "type_name",
                    "Return the KTLConcept named type_name, or raise if none is."),
    P_KORVID_SET("club_type_names", clubTypeNames, P_Korvid::wrapTypeNameSet,
                 "Return the set of TypeName for all clubs."),
    P_KORVID_LOOKUP("query_club", byTypeName, queryClub, KTLClub, "type_name",
                    "Return the KTLClub named type_name, or None if none is."),
    P_KORVID_LOOKUP("check_club", byTypeName, checkClub, KTLClub, "type_name",
                    "Return the KTLClub named type_name, or raise if none is."),
    P_KORVID_SET("enumeration_type_names", enumerationTypeNames, P_Korvid::wrapTypeNameSet,
                 "Return the set of TypeName for all enums."),
    P_KORVID_LOOKUP("query_enumeration", byTypeName, queryEnumeration, KTLEnumeration, "type_name",
                    "Return the KTLEnumeration named type_name, or None if none is."),
    P_KORVID_LOOKUP("check_enumeration", byTypeName, checkEnumeration, KTLEnumeration, "type_name",
                    "Return the KTLEnumeration named type_name, or raise if none is."),
    P_KORVID_SET("structure_type_names", structureTypeNames, P_Korvid::wrapTypeNameSet,
                 "Return the set of TypeName for all structs."),
    P_KORVID_LOOKUP("query_structure", byTypeName, queryStructure, KTLStructure, "type_name",
                    "Return the KTLStructure named type_name, or None if none is."),
    P_KORVID_LOOKUP("check_structure", byTypeName, checkStructure, KTLStructure, "type_name",
                    "Return the KTLStructure named type_name, or raise if none is."),
    P_KORVID_SET("attachment_identifiers", attachmentIdentifiers, P_Korvid::stringSetToPython,
                 "Return the set of identifiers for all attachments."),
    P_KORVID_DOCUMENT_METHOD("query_attachment", byIdentifier<&I::queryAttachment>, P_KorvidKeywordArguments,
                             "query_attachment($self, identifier)\n--\n\n"
                             "Return the KTLAttachment whose identifier is identifier, or None if none\nis."),
    P_KORVID_DOCUMENT_METHOD("check_attachment", byIdentifier<&I::checkAttachment>, P_KorvidKeywordArguments,
                             "check_attachment($self, identifier)\n--\n\n"
                             "Return the KTLAttachment whose identifier is identifier, or raise if\nnone is."),
    P_KORVID_SET("function_pool_ids", functionPoolIds, P_Korvid::wrapUUIdSet,
                 "Return the set of uuid for all function pools."),
    P_KORVID_LOOKUP("query_function_pool", byUUId, queryFunctionPool, KTLFunctionPool, "uuid",
                    "Return the KTLFunctionPool registered under uuid, or None if none is."),
    P_KORVID_LOOKUP("check_function_pool", byUUId, checkFunctionPool, KTLFunctionPool, "uuid",
                    "Return the KTLFunctionPool registered under uuid, or raise if none is."),
    P_KORVID_SET("attachment_function_pool_ids", attachmentFunctionPoolIds, P_Korvid::wrapUUIdSet,
                 "Return the set of uuid for all function pools."),
    P_KORVID_LOOKUP("query_attachment_function_pool", byUUId, queryAttachmentFunctionPool, KTLAttachmentFunctionPool,
                    "uuid", "Return the KTLAttachmentFunctionPool registered under uuid, or None if\nnone is."),
    P_KORVID_LOOKUP("check_attachment_function_pool", byUUId, checkAttachmentFunctionPool, KTLAttachmentFunctionPool,
                    "uuid", "Return the KTLAttachmentFunctionPool registered under uuid, or raise if\nnone is."),
    P_KORVID_DOCUMENT_METHOD("representation", P_KorvidShortestName<KTLDefinitionsInspector>, P_KorvidKeywordArguments,
                             "representation($self, type_name)\n--\n\n"
                             "Return the shortest unambiguous spelling of type_name \u2014 the namespace is\n"
                             "dropped as far as no other type answers to what is left."),
    P_KORVID_SET("name_spaces", nameSpaces, P_Korvid::wrapNameSpaceSet,
                 "Return the set of NameSpace the inspected declarations sit in."),
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_SET
#undef P_KORVID_LOOKUP

// Py_tp_new routes a call of the class to construct. The methods table must outlive the type,
// whose method descriptors point into it.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("KTLDefinitionsInspector(definitions)\n--\n\n"
                                  "Retrieves parsed declarations by TypeName, and attachments by\nidentifier.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLDefinitionsInspector_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The size must be that of the struct which the holder access works on, or instances would be
// allocated wrongly. Without Py_TPFLAGS_BASETYPE, Python code cannot subclass it.
PyType_Spec spec = {"korvid.KTLDefinitionsInspector", sizeof(P_KorvidShared<KTLDefinitionsInspector>), 0,
                    Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLDefinitionsInspector, KORVID_UNITY_ID::spec, nullptr)
