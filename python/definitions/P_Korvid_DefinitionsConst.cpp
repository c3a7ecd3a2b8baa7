// korvid.DefinitionsConst: the read-only view of a registry, the form in
// which Python receives every registry it did not build itself.

#include "P_KorvidDefinitions.h"

#include "P_KorvidDocuments.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidKTL.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsCollector.h"
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"
#include "Korvid_DefinitionsWriter.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_ValueBlob.h"

// Gives Python read access to a shared Korvid::Definitions. Apart from inject and discard, which
// hand their arguments on unparsed, a call first has any arguments parsed and type-checked, then
// runs inside P_KorvidCall, where the registry is reached through the shared_ptr that self holds
// and the result is turned into a Python object. Listings and lookups by id are template instances
// that differ in the Definitions member they call and the wrapper they apply. The helpers ahead of
// the anonymous namespace have external linkage, so argument parsing, the default codec and blob
// access can be shared with other bindings.
P_KORVID_SHARED_FAMILY(DefinitionsConst, Korvid::Definitions)

const std::shared_ptr<Korvid::Definitions>& P_KorvidRegistryOf(PyObject* object) {
    // The result is a reference to the shared_ptr inside the Python object, so it is good only
    // while that object lives; a caller that needs the registry for longer must copy the
    // shared_ptr. Nothing is checked here, so the type test belongs before the call.
    return P_KorvidHolder<Korvid::Definitions>(object);
}

// Returns false with a Python exception already set, so the caller has only to return nullptr.
bool P_KorvidParseEncodeArguments(PyObject* args, PyObject* kwargs, PyObject*& codec) {
    static const char* keywords[] = {"stream_codec_instancing", nullptr};
    // PyArg_ParseTupleAndKeywords leaves the target of an omitted optional argument untouched, so
    // this null is what later tells "no codec given" from a real one.
    codec = nullptr;
    // The $ after | makes the codec keyword-only: encode(c) raises TypeError where
    // encode(stream_codec_instancing=c) is accepted. O! stores a borrowed reference, so codec must
    // not be released.
    return PyArg_ParseTupleAndKeywords(args, kwargs, "|$O!", P_KorvidKeywords(keywords),
                                       P_KorvidClass(P_KORVID_CLASS(StreamCodecInstancing)), &codec) != 0;
}

// The decoding counterpart, with the same conventions: false means an exception is set, and both
// results are borrowed references.
bool P_KorvidParseDecodeArguments(PyObject* args, PyObject* kwargs, PyObject*& blob, PyObject*& codec) {
    static const char* keywords[] = {"blob", "stream_codec_instancing", nullptr};
    blob = codec = nullptr;
    // Here blob comes before the |, so it is required and may be passed by position or by name,
    // while the codec stays optional and keyword-only. On success blob is therefore non-null and
    // codec may still be null.
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!|$O!", P_KorvidKeywords(keywords),
                                       P_KorvidClass(P_KORVID_CLASS(ValueBlob)), &blob,
                                       P_KorvidClass(P_KORVID_CLASS(StreamCodecInstancing)), &codec) != 0;
}

// Takes the pointer as the two parsers leave it, null included. Returning the shared_ptr by value
// gives the caller its own share of the codec, independent of the Python object it came from.
std::shared_ptr<Korvid::StreamCodecInstancing> P_KorvidCodecOrTokenBinary(PyObject* codec) {
    if (codec == nullptr)
        return Korvid::StreamTokenBinaryCodec::instance();
    // The unchecked access relies on the O! test made during parsing; an object of another class
    // must not get this far.
    return P_KorvidHolder<Korvid::StreamCodecInstancing>(codec);
}

// Hands out the bytes by reference rather than copying them, so the Python blob has to stay alive
// for as long as they are read. The argument must already be known to be a ValueBlob, since the
// holder is read as a plain Korvid::Value and then cast down.
const std::vector<uint8_t>& P_KorvidBlobBytes(PyObject* blob) {
    return Korvid::ValueBlob::cast(P_KorvidHolder<Korvid::Value>(blob))->blob();
}

namespace {
namespace KORVID_UNITY_ID {

using Korvid::Definitions;

// Dereferences the holder without a test, so self must hold a registry. The const return type
// confines the methods below to const members of Definitions.
const Definitions& registry(PyObject* self) { return *P_KorvidRegistryOf(self); }

// A list or a set of the registry's entries, converted whole.
template <auto list, auto convert>
PyObject* listed(PyObject* self, PyObject*) {
    // The member pointer is a template argument, so each listing becomes a separate function with
    // the plain two-argument signature that METH_NOARGS expects. The parentheses around
    // registry(self).*list are required, because a call binds tighter than .* does.
    return P_KorvidCall([self] { return convert((registry(self).*list)()); });
}

// One entry looked up by the runtime id an argument holds: None (query) or
// the registry's error (check) when there is none.
template <auto lookup, auto wrap>
PyObject* byId(PyObject* self, PyObject* args, PyObject* kwargs, const char* keyword) {
    // Not static, unlike the keyword arrays with fixed names: the name changes with the caller,
    // and a static array would keep the one from the first call. It is needed only until parsing
    // returns.
    const char* keywords[] = {keyword, nullptr};
    PyObject* id = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueUUId)), &id))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        // The query and check variants share this line and differ only in the member passed as
        // lookup. An id that is not a ValueUUId never arrives here, as O! has already raised
        // TypeError.
        auto found = (registry(self).*lookup)(P_KorvidDocuments::uuidOf(id));
        // A query reports a miss by returning null, which becomes None. A check reports it as an
        // error instead, so the same test serves both.
        if (found == nullptr)
            Py_RETURN_NONE;
        // The move is needed for the call to compile with wrappers such as typeOf, which take an
        // rvalue reference; found is not used afterwards.
        return wrap(std::move(found));
    });
}
// A method table entry has no room for the extra keyword parameter of byId, so this wrapper fixes
// the name and restores the three-argument signature that CPython calls.
template <auto lookup, auto wrap>
PyObject* byRuntimeId(PyObject* self, PyObject* args, PyObject* kwargs) {
    return byId<lookup, wrap>(self, args, kwargs, "runtime_id");
}
// The same adapter for attachments, whose id goes by another keyword in Python. Renaming it here
// would break callers that pass the id by name.
template <auto lookup, auto wrap>
PyObject* byAttachmentRuntimeId(PyObject* self, PyObject* args, PyObject* kwargs) {
    return byId<lookup, wrap>(self, args, kwargs, "attachment_runtime_id");
}

// The korvid object of one argument, tested against `stored`.
template <class Body>
PyObject* withArgument(PyObject* args, PyObject* kwargs, const char* keyword, PyTypeObject* stored, Body&& body) {
    // Shared by the methods that take exactly one required korvid object. The array is local
    // because the keyword differs from one caller to the next.
    const char* keywords[] = {keyword, nullptr};
    PyObject* object = nullptr;
    // The class test comes before body runs, which is what lets the bodies read the holder of the
    // object without checking it again.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords), P_KorvidClass(stored), &object))
        return nullptr;
    // The object is a borrowed reference kept alive by the call's own arguments. The body runs
    // before this function returns, so capturing by reference is enough.
    return P_KorvidCall([&] { return body(object); });
}

// Returns a list because one name can be declared in several namespaces, unlike a runtime id,
// which leads to one type or none.
PyObject* queryTypes(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"name", nullptr};
    const char* name = nullptr;
    // The s format accepts only a str without embedded null characters and yields a UTF-8 pointer
    // owned by that str, so name must not be freed or kept after the call.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &name))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapTypeList(registry(self).queryTypes(name)); });
}

// Passes the concept's shared_ptr itself, not a runtime id, so Python needs a concept object in
// hand, for instance one from query_concept.
PyObject* conceptMembers(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withArgument(args, kwargs, "type_concept", P_KORVID_CLASS(TypeConcept), [self](PyObject* given) {
        return P_Korvid::wrapTypeConceptList(registry(self).conceptMembers(P_KorvidHolder<Korvid::TypeConcept>(given)));
    });
}

// The test has a direction: if self holds A and B while the argument holds only A,
// self.contains(argument) is True and argument.contains(self) is False.
PyObject* contains(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withArgument(args, kwargs, "definitions", P_KORVID_CLASS(DefinitionsConst), [self](PyObject* other) {
        return P_KorvidBool(registry(self).contains(P_KorvidRegistryOf(other)));
    });
}

// Unlike contains, this asks for a match both ways, so a registry that merely includes the other
// one does not pass.
PyObject* isEqual(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withArgument(args, kwargs, "definitions", P_KORVID_CLASS(DefinitionsConst), [self](PyObject* other) {
        return P_KorvidBool(registry(self).isEqual(P_KorvidRegistryOf(other)));
    });
}

// First half of a two-step exchange: the collector made here is filled by the caller and then
// given back to extract.
PyObject* collector(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_DefinitionsCollector_New(registry(self).collector()); });
}

// The result is wrapped as a Definitions and not as another const view, so the caller can go on
// changing what was extracted.
PyObject* extract(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withArgument(args, kwargs, "definitions_collector", P_KORVID_CLASS(DefinitionsCollector),
                        [self](PyObject* given) {
                            return P_Korvid_Definitions_New(
                                registry(self).extract(P_KorvidHolder<Korvid::DefinitionsCollector>(given)));
                        });
}

// A SHA1 is 20 bytes, which makes a string of 40 hex digits.
PyObject* hexdigest(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(registry(self).hexDigest()); });
}

// The change from const view to mutable object comes from the wrapper used:
// P_Korvid_Definitions_New around the copy, not around the registry self holds.
PyObject* copy(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_Definitions_New(registry(self).copy()); });
}

// The converter is a static function that takes the registry's shared_ptr, hence
// P_KorvidRegistryOf instead of the registry helper, which yields a bare reference.
PyObject* toKTLDefinitions(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_Korvid_KTLDefinitions_New(
            Korvid::DefinitionsToKTLDefinitionsConverter::convert(P_KorvidRegistryOf(self)));
    });
}

PyObject* encode(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* codec = nullptr;
    if (!P_KorvidParseEncodeArguments(args, kwargs, codec))
        return nullptr;
    return P_KorvidCall([&] {
        // The null that parsing leaves for an omitted codec is resolved here, inside P_KorvidCall,
        // so the encoder itself is always given a codec argument chosen by the helper.
        return P_Korvid::wrapBlob(Definitions::encode(P_KorvidRegistryOf(self), P_KorvidCodecOrTokenBinary(codec)));
    });
}

// The output goes into the stream passed in, so there is nothing to hand back but None. No codec
// argument is offered, since the stream decides how the data is written.
PyObject* write(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withArgument(args, kwargs, "stream_writing", P_KORVID_CLASS(StreamWriting), [self](PyObject* writing) {
        Korvid::DefinitionsWriter::write(P_KorvidRegistryOf(self), P_KorvidDocuments::writingOf(writing));
        Py_RETURN_NONE;
    });
}

// Passes args and kwargs on as received: the optional namespace is parsed by the shared function,
// so the signature in the docstring has to follow that function.
PyObject* inject(PyObject* self, PyObject* args, PyObject* kwargs) {
    return P_KorvidInjectConstants(P_KorvidRegistryOf(self), args, kwargs);
}

// Undoes inject, and must be given the same namespace that inject was given to find the constants
// there.
PyObject* discard(PyObject* self, PyObject* args, PyObject* kwargs) {
    return P_KorvidDiscardConstants(P_KorvidRegistryOf(self), args, kwargs);
}

// Adapts a typed _New function to the wrap parameter of byId. The pointer travels by rvalue
// reference, so this step adds no owner of its own.
template <class R, PyObject* (*make)(std::shared_ptr<R>&&)>
PyObject* share(std::shared_ptr<R>&& object) {
    return make(std::move(object));
}
// A lookup through the base Korvid::Type may find any kind of type, so it goes through wrapType
// rather than one class's _New. The named parameter is an lvalue, so wrapType does not receive it
// as a movable pointer.
PyObject* typeOf(std::shared_ptr<Korvid::Type>&& type) { return P_Korvid::wrapType(type); }
PyObject* attachmentOf(std::shared_ptr<Korvid::Attachment>&& attachment) {
    return P_Korvid::wrapAttachment(std::move(attachment));
}
// These are constexpr function pointers, which is what allows them to be used as template
// arguments in the method table.
constexpr auto conceptOf = share<Korvid::TypeConcept, P_Korvid_TypeConcept_New>;
constexpr auto clubOf = share<Korvid::TypeClub, P_Korvid_TypeClub_New>;
constexpr auto enumerationOf = share<Korvid::TypeEnumeration, P_Korvid_TypeEnumeration_New>;
constexpr auto structureOf = share<Korvid::TypeStructure, P_Korvid_TypeStructure_New>;

#define P_KORVID_VIEW_METHOD(name, function, flags, text)                                          \
    P_KORVID_DOCUMENT_METHOD(name, function, flags, text)
// Adjacent string literals are joined at compile time, so name must be a literal, not a variable.
// For "types" the docstring begins "types($self)", then the -- line, a form from which CPython
// takes __text_signature__.
#define P_KORVID_LISTED(name, member, convert, text)                                               \
    {name, listed<&Definitions::member, convert>, METH_NOARGS, name "($self)\n--\n\n" text}
// The inner parentheses around byRuntimeId are needed: the preprocessor does not treat < and > as
// brackets, and would split the template argument list at its comma into two macro arguments.
#define P_KORVID_BY_ID(name, member, wrap, text)                                                   \
    P_KORVID_DOCUMENT_METHOD(name, (byRuntimeId<&Definitions::member, wrap>), P_KorvidKeywordArguments,   \
                             name "($self, runtime_id)\n--\n\n" text)

// The flags on a row tell CPython how many arguments to pass, so they must agree with the
// function: two parameters for METH_NOARGS, three for the keyword form. The type keeps pointing at
// this array, so it needs static storage, and the all-null row at the end is what stops the scan.
PyMethodDef methods[] = {
    P_KORVID_LISTED("types", types, P_Korvid::wrapTypeList, "Return the topologically sorted list of types."),
    P_KORVID_LISTED("runtime_ids", runtimeIds, P_Korvid::wrapUUIdSet,
                    "Return the set of runtime ID for all registered types."),
    P_KORVID_BY_ID("query_type", queryType, typeOf, "Return the type registered under runtime_id, or None if none is."),
    P_KORVID_BY_ID("check_type", checkType, typeOf,
                   "Return the type registered under runtime_id, or raise if none is."),
    P_KORVID_VIEW_METHOD("query_types", queryTypes, P_KorvidKeywordArguments,
                         "query_types($self, name)\n"
                         "--\n\n"
                         "Return every type whose name is name, across all namespaces."),
    P_KORVID_LISTED("concepts", concepts, P_Korvid::wrapTypeConceptList, "Return the list of concepts."),
    P_KORVID_LISTED("concept_runtime_ids", conceptRuntimeIds, P_Korvid::wrapUUIdSet,
                    "Return the set of runtime ID for all concepts."),
    P_KORVID_BY_ID("query_concept", queryConcept, conceptOf,
                   "Return the concept registered under runtime_id, or None if none is."),
    P_KORVID_BY_ID("check_concept", checkConcept, conceptOf,
                   "Return the concept registered under runtime_id, or raise if none is."),
    P_KORVID_VIEW_METHOD("concept_members", conceptMembers, P_KorvidKeywordArguments,
                         "concept_members($self, type_concept)\n--\n\n"
                         "Return the concepts type_concept belongs to through its clubs."),
    P_KORVID_LISTED("clubs", clubs, P_Korvid::wrapTypeClubList, "Return the list of clubs."),
    P_KORVID_LISTED("club_runtime_ids", clubRuntimeIds, P_Korvid::wrapUUIdSet,
                    "Return the set of runtime ID for all clubs."),
    P_KORVID_BY_ID("query_club", queryClub, clubOf, "Return the club registered under runtime_id, or None if none is."),
    P_KORVID_BY_ID("check_club", checkClub, clubOf,
                   "Return the club registered under runtime_id, or raise if none is."),
    P_KORVID_LISTED("enumerations", enumerations, P_Korvid::wrapTypeEnumerationList, "Return the list of enums."),
    P_KORVID_LISTED("enumeration_runtime_ids", enumerationRuntimeIds, P_Korvid::wrapUUIdSet,
                    "Return the set of runtime ID for all enums."),
    P_KORVID_BY_ID("query_enumeration", queryEnumeration, enumerationOf,
                   "Return the enum registered under runtime_id, or None if none is."),
    P_KORVID_BY_ID("check_enumeration", checkEnumeration, enumerationOf,
                   "Return the enum registered under runtime_id, or raise if none is."),
    P_KORVID_LISTED("structures", structures, P_Korvid::wrapTypeStructureList, "Return the list of structs."),
    P_KORVID_LISTED("structure_runtime_ids", structureRuntimeIds, P_Korvid::wrapUUIdSet,
                    "Return the set of runtime ID for all structs."),
    P_KORVID_BY_ID("query_structure", queryStructure, structureOf,
                   "Return the struct registered under runtime_id, or None if none is."),
    P_KORVID_BY_ID("check_structure", checkStructure, structureOf,
                   "Return the struct registered under runtime_id, or raise if none is."),
    P_KORVID_LISTED("attachments", attachments, P_Korvid::wrapAttachmentList, "Return the list of attachments."),
    P_KORVID_LISTED("attachment_runtime_ids", attachmentRuntimeIds, P_Korvid::wrapUUIdSet,
                    "Return the set of runtime ID for all attachments."),
    P_KORVID_VIEW_METHOD("query_attachment", (byAttachmentRuntimeId<&Definitions::queryAttachment, attachmentOf>),
                         P_KorvidKeywordArguments,
                         "query_attachment($self, attachment_runtime_id)\n--\n\n"
                         "Return the attachment registered under attachment_runtime_id, or None\nif none is."),
    P_KORVID_VIEW_METHOD("check_attachment", (byAttachmentRuntimeId<&Definitions::checkAttachment, attachmentOf>),
                         P_KorvidKeywordArguments,
                         "check_attachment($self, attachment_runtime_id)\n--\n\n"
                         "Return the attachment registered under attachment_runtime_id, or raise\nif none is."),
    P_KORVID_VIEW_METHOD("contains", contains, P_KorvidKeywordArguments,
                         "contains($self, definitions)\n--\n\n"
                         "Return True if every type and attachment of definitions is already\nregistered here."),
    {"collector", collector, METH_NOARGS,
     "collector($self)\n--\n\n"
     "Return an empty DefinitionsCollector bound to these definitions, to feed\nextract() with."},
    P_KORVID_VIEW_METHOD("extract", extract, P_KorvidKeywordArguments,
                         "extract($self, definitions_collector)\n--\n\n"
                         "Return a new Definitions holding only the types definitions_collector\n"
                         "gathered, and the types those depend on."),
    P_KORVID_VIEW_METHOD("is_equal", isEqual, P_KorvidKeywordArguments,
                         "is_equal($self, definitions)\n--\n\nReturn True if self and definitions are equals."),
    {"hexdigest", hexdigest, METH_NOARGS,
     "hexdigest($self)\n--\n\nReturn the SHA1 of the definitions, as a hex string.\n\n"
     "Two Definitions holding the same types share it, which is what makes\nit usable as an identity."},
    {"copy", copy, METH_NOARGS,
     "copy($self)\n--\n\nReturn a mutable Definitions holding the same types \u2014 the way out of the\nconst view."},
    {"to_ktl_definitions", toKTLDefinitions, METH_NOARGS,
     "to_ktl_definitions($self)\n--\n\nConvert and return a KTLDefinition."},
    P_KORVID_VIEW_METHOD("encode", encode, P_KorvidKeywordArguments,
                         "encode($self, *, stream_codec_instancing=None)\n--\n\n"
                         "Return the blob that encodes the definitions with a StreamTokenBinaryCodec\n"
                         "if not specified."),
    P_KORVID_VIEW_METHOD("write", write, P_KorvidKeywordArguments,
                         "write($self, stream_writing)\n--\n\nWrite to a stream."),
    P_KORVID_VIEW_METHOD(
        "inject", inject, P_KorvidKeywordArguments,
        "inject($self, namespace=None)\n--\n\n"
        "Fill a namespace with constants for all definitions. If namespace is None,\n"
        "the __main__ module is used. When using an embedded editor, pass globals()\n"
        "as namespace. <namespace>_T_<name> for a concept or a club.\n"
        "<namespace>_K_<name> for a key of a concept or a club.\n"
        "<namespace>_S_<name> for a structure. <namespace>_E_<name> for a\n"
        "enumeration. <namespace>_P_<name>_... is the path for a property of the\n"
        "structure. <namespace>_A_<key.name>_<name> for an attachment."),
    P_KORVID_VIEW_METHOD("discard", discard, P_KorvidKeywordArguments,
                         "discard($self, namespace=None)\n--\n\n"
                         "Remove injected constants from a namespace. If namespace is None, the\n"
                         "__main__ module is used."),
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_VIEW_METHOD
#undef P_KORVID_LISTED
#undef P_KORVID_BY_ID

// There is no Py_tp_new entry, as instances come from C++ code that already has a registry to
// share. The zero slot ends the list.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Retrieves registered types and attachments by runtime id.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_DefinitionsConst_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The size must be that of the struct the holder accessors read, or they would reach outside the
// object. CPython splits the name at its last dot, giving module korvid and class
// DefinitionsConst. With instantiation disallowed, calling the class from Python raises TypeError.
PyType_Spec spec = {"korvid.DefinitionsConst", sizeof(P_KorvidShared<Korvid::Definitions>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

// The qualified name picks this file's spec, a name the other bindings reuse for their own along
// with methods and slots.
P_KORVID_REGISTER(DefinitionsConst, KORVID_UNITY_ID::spec, nullptr)
