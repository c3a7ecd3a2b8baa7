// korvid.Definitions: the mutable registry. It declares and merges; every
// read goes through the view that const() returns over the same registry.

#include "P_KorvidDefinitions.h"

#include "P_KorvidDocuments.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_DefinitionsReader.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"

// Exposes the mutable registry to Python as korvid.Definitions. A typical method parses its
// arguments against the expected korvid classes, takes the shared C++ registry out of self, calls
// it inside P_KorvidCall and wraps the result as a Python object. The static methods decode and
// read build a new registry instead of using one. const() gives a view on the same registry, and
// extend and extend_concepts accept such a view as their source, so two registries are merged by
// passing the const() of one to the other.
P_KORVID_SHARED_FAMILY(Definitions, Korvid::Definitions)

namespace {
namespace KORVID_UNITY_ID {

// Gives a reference to the holder's own shared_ptr, so calling through it adds no share. It must
// not be kept beyond the life of self.
const std::shared_ptr<Korvid::Definitions>& registry(PyObject* self) {
    return P_KorvidHolder<Korvid::Definitions>(self);
}
// Callers pass only objects that "O!" has already matched against korvid.NameSpace.
const Korvid::NameSpace& nameSpaceOf(PyObject* object) { return P_KorvidValue<Korvid::NameSpace>(object); }

// Reads no arguments: whatever is passed goes unexamined.
PyObject* construct(PyTypeObject* type, PyObject*, PyObject*) {
    // Each construction gets a fresh registry from make(), with nothing declared through this
    // binding yet.
    return P_KorvidCall([type] { return P_KorvidConstructShared(type, Korvid::Definitions::make()); });
}

// The Python order differs from the C++ one: Python lists documentation before parent, while the
// registry takes the parent first. Keep keywords, format and output pointers in step when adding
// an argument.
PyObject* createConcept(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"namespace", "name", "documentation", "parent", nullptr};
    // An omitted optional argument leaves its variable untouched, so these initial values are the
    // defaults: no parent and an empty documentation.
    PyObject *nameSpace = nullptr, *parent = nullptr;
    const char *name = nullptr, *documentation = "";
    // The part after "|$" is optional and keyword-only. "s" yields a UTF-8 pointer owned by the
    // Python string, which the call's arguments keep alive until the method returns.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!s|$sO!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(NameSpace)), &nameSpace, &name, &documentation,
                                     P_KorvidClass(P_KORVID_CLASS(TypeConcept)), &parent))
        return nullptr;
    // Parsing stays outside P_KorvidCall because a failed parse has already set the Python error
    // and needs only a null return.
    return P_KorvidCall([&] {
        std::shared_ptr<Korvid::TypeConcept> parentType;
        // Without a parent the shared_ptr stays empty, and the registry receives that empty
        // pointer for a concept that specialises nothing.
        if (parent != nullptr)
            parentType = P_KorvidHolder<Korvid::TypeConcept>(parent);
        return P_Korvid::wrapType(registry(self)->createConcept(nameSpaceOf(nameSpace), name, parentType,
                                                                documentation));
    });
}

// Follows createConcept without a parent, since a club gets its concepts afterwards through
// create_membership.
PyObject* createClub(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"namespace", "name", "documentation", nullptr};
    PyObject* nameSpace = nullptr;
    const char *name = nullptr, *documentation = "";
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!s|$s", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(NameSpace)), &nameSpace, &name, &documentation))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_Korvid::wrapType(registry(self)->createClub(nameSpaceOf(nameSpace), name, documentation)); });
}

// There is no name argument: apart from the name space, everything about the enumeration comes
// from the descriptor.
PyObject* createEnumeration(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"namespace", "enumeration_descriptor", nullptr};
    PyObject *nameSpace = nullptr, *descriptor = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(NameSpace)), &nameSpace,
                                     P_KorvidClass(P_KORVID_CLASS(TypeEnumerationDescriptor)), &descriptor))
        return nullptr;
    return P_KorvidCall([&] {
        // The descriptor is passed as its shared pointer, so the registry call sees the same
        // object Python holds.
        return P_Korvid::wrapType(registry(self)->createEnumeration(
            nameSpaceOf(nameSpace), P_KorvidHolder<Korvid::TypeEnumerationDescriptor>(descriptor)));
    });
}

// Mirrors createEnumeration with a structure descriptor as the second argument.
PyObject* createStructure(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"namespace", "structure_descriptor", nullptr};
    PyObject *nameSpace = nullptr, *descriptor = nullptr;
    // Both classes are tested before the registry is touched, so a wrong kind of descriptor raises
    // TypeError and declares nothing.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(NameSpace)), &nameSpace,
                                     P_KorvidClass(P_KORVID_CLASS(TypeStructureDescriptor)), &descriptor))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::wrapType(registry(self)->createStructure(
            nameSpaceOf(nameSpace), P_KorvidHolder<Korvid::TypeStructureDescriptor>(descriptor)));
    });
}

// The club comes first and the concept second, in Python as in the registry call. Swapped
// positional arguments fail the class tests with a TypeError.
PyObject* createMembership(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type_club", "type_concept", nullptr};
    PyObject *club = nullptr, *member = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(TypeClub)), &club,
                                     P_KorvidClass(P_KORVID_CLASS(TypeConcept)), &member))
        return nullptr;
    return P_KorvidCall([&] {
        registry(self)->createMembership(P_KorvidHolder<Korvid::TypeClub>(club),
                                         P_KorvidHolder<Korvid::TypeConcept>(member));
        // Unlike the other create methods, this one links two existing types and has no new object
        // to return, so it gives None.
        Py_RETURN_NONE;
    });
}

PyObject* createAttachment(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"namespace", "name", "key_type", "document_type", "documentation", nullptr};
    PyObject *nameSpace = nullptr, *keyObject = nullptr, *documentObject = nullptr;
    const char *name = nullptr, *documentation = "";
    // key_type and document_type are parsed as plain "O" because no single korvid class covers
    // what they may be; requireType below does the checking.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!sOO|$s", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(NameSpace)), &nameSpace, &name, &keyObject,
                                     &documentObject, &documentation))
        return nullptr;
    // A null result is returned directly, so it relies on requireType having set the Python error.
    // Both types are resolved before the registry call, so a bad document_type cannot leave an
    // attachment behind.
    auto keyType = P_Korvid::requireType(keyObject);
    if (keyType == nullptr)
        return nullptr;
    auto documentType = P_Korvid::requireType(documentObject);
    if (documentType == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::wrapAttachment(
            registry(self)->createAttachment(nameSpaceOf(nameSpace), name, keyType, documentType, documentation));
    });
}

// extend and extend_concepts take the other registry as its view.
template <class Body>
PyObject* withOther(PyObject* args, PyObject* kwargs, Body&& body) {
    // A caller holding a mutable registry b passes b.const(), as in a.extend(b.const()).
    static const char* keywords[] = {"definitions", nullptr};
    PyObject* other = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), &other))
        return nullptr;
    // The body gets a reference into the view object, which the call's arguments keep alive. A
    // view shares its registry, so r.extend(r.const()) hands the registry itself to the body as
    // other.
    return P_KorvidCall([&] { return body(P_KorvidRegistryOf(other)); });
}

PyObject* extend(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withOther(args, kwargs, [self](const std::shared_ptr<Korvid::Definitions>& other) {
        // The report is a temporary that binds to the rvalue parameter, so its contents move into
        // the Python object.
        return P_Korvid_DefinitionsExtendInfo_New(registry(self)->extend(other));
    });
}

// Takes the same argument as extend but returns a set of UUIDs instead of a report object.
PyObject* extendConcepts(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withOther(args, kwargs, [self](const std::shared_ptr<Korvid::Definitions>& other) {
        return P_Korvid::wrapUUIdSet(registry(self)->extendConcepts(other));
    });
}

PyObject* constView(PyObject* self, PyObject*) {
    // The constructor function empties the pointer it is given, so it gets a fresh copy and self
    // keeps its own. Both objects then share one registry: a concept created later through self is
    // visible through the view, and the view stays valid after self is gone.
    return P_KorvidCall([self] { return P_Korvid_DefinitionsConst_New(std::shared_ptr(registry(self))); });
}

// Registered with METH_STATIC, so the first parameter carries no instance and is left unnamed. The
// result is a new, independent registry, not a change to an existing one.
PyObject* decode(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject *blob = nullptr, *codec = nullptr;
    // An omitted codec stays null here; P_KorvidCodecOrTokenBinary turns that null into the
    // default below.
    if (!P_KorvidParseDecodeArguments(args, kwargs, blob, codec))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid_Definitions_New(
            Korvid::Definitions::decode(P_KorvidBlobBytes(blob), P_KorvidCodecOrTokenBinary(codec)));
    });
}

// Also static. It takes no codec, since the stream reading is its only input.
PyObject* read(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"stream_reading", nullptr};
    PyObject* reading = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(StreamReading)), &reading))
        return nullptr;
    return P_KorvidCall([&] {
        // The registry returned by the reader is moved into the new Python object.
        return P_Korvid_Definitions_New(Korvid::DefinitionsReader::read(P_KorvidDocuments::readingOf(reading)));
    });
}

// In each text the part before the "--" line is the signature Python shows for introspection, so
// it must be edited along with the keywords and format of its function. decode and read need
// METH_STATIC because their functions ignore self. The type refers to this table after
// registration, so it must have static storage, and the null row ends it.
PyMethodDef methods[] = {
    P_KORVID_DOCUMENT_METHOD("create_concept", createConcept, P_KorvidKeywordArguments,
                             "create_concept($self, namespace, name, *, documentation=None, parent=None)\n--\n\n"
                             "Create a concept named name in namespace, and return it.\n\n"
                             "parent makes it a specialisation of another concept; documentation is\n"
                             "carried into the KTL rendering."),
    P_KORVID_DOCUMENT_METHOD("create_club", createClub, P_KorvidKeywordArguments,
                             "create_club($self, namespace, name, *, documentation=None)\n--\n\n"
                             "Create a club named name in namespace, and return it.\n\n"
                             "documentation is carried into the KTL rendering."),
    P_KORVID_DOCUMENT_METHOD("create_enumeration", createEnumeration, P_KorvidKeywordArguments,
                             "create_enumeration($self, namespace, enumeration_descriptor)\n--\n\n"
                             "Create the enum enumeration_descriptor describes, in namespace, and\nreturn it."),
    P_KORVID_DOCUMENT_METHOD("create_structure", createStructure, P_KorvidKeywordArguments,
                             "create_structure($self, namespace, structure_descriptor)\n--\n\n"
                             "Create the struct structure_descriptor describes, in namespace, and\nreturn it."),
    P_KORVID_DOCUMENT_METHOD("create_membership", createMembership, P_KorvidKeywordArguments,
                             "create_membership($self, type_club, type_concept)\n--\n\n"
                             "Enrol type_concept into type_club."),
    P_KORVID_DOCUMENT_METHOD("create_attachment", createAttachment, P_KorvidKeywordArguments,
                             "create_attachment($self, namespace, name, key_type, document_type, *, "
                             "documentation=None)\n--\n\n"
                             "Create an attachment in namespace and return it.\n\n"
                             "It is named name, keyed by key_type and holds a document of\n"
                             "document_type. documentation is carried into the KTL rendering."),
    P_KORVID_DOCUMENT_METHOD("extend", extend, P_KorvidKeywordArguments,
                             "extend($self, definitions)\n--\n\n"
                             "Extend the registered types with the types of definitions and return\n"
                             "information about added definitions."),
    P_KORVID_DOCUMENT_METHOD("extend_concepts", extendConcepts, P_KorvidKeywordArguments,
                             "extend_concepts($self, definitions)\n--\n\n"
                             "Extend the registered concepts with the concepts of definitions."),
    {"const", constView, METH_NOARGS, "const($self)\n--\n\nReturn the DefinitionsConst interface."},
    P_KORVID_DOCUMENT_METHOD("decode", decode, P_KorvidKeywordArguments | METH_STATIC,
                             "decode($module, blob, *, stream_codec_instancing=None)\n--\n\n"
                             "Return a Definitions by decoding the blob with a StreamTokenBinaryCodec\n"
                             "if not specified."),
    P_KORVID_DOCUMENT_METHOD("read", read, P_KorvidKeywordArguments | METH_STATIC,
                             "read($module, stream_reading)\n--\n\nRead and return a Definitions."),
    {nullptr, nullptr, 0, nullptr},
};

// The Py_tp_new slot is what lets Python code call Definitions(). The zero entry ends the list.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Definitions()\n--\n\nRegisters concepts, clubs, enums, structs and attachments.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Definitions_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Py_TPFLAGS_DEFAULT without Py_TPFLAGS_BASETYPE means Python code cannot subclass the type. The
// size must be that of the holder struct which the accessors and the dealloc function work on.
PyType_Spec spec = {"korvid.Definitions", sizeof(P_KorvidShared<Korvid::Definitions>), 0, Py_TPFLAGS_DEFAULT,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

// Stands after the unnamed namespace because it needs the finished spec.
P_KORVID_REGISTER(Definitions, KORVID_UNITY_ID::spec, nullptr)
