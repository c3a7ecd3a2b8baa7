// The Python class korvid.ValueProgram: the sequence of opcodes a commit carries.
#include "P_KorvidDocuments.h"

#include "P_KorvidWrap.h"

#include "Korvid_TypeConcept.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueOpcodeKey.h"
#include "Korvid_ValueProgram.h"
#include "Korvid_UUId.h"

P_KORVID_SHARED_FAMILY(ValueProgram, Korvid::ValueProgram)

namespace {
namespace KORVID_UNITY_ID {

// The program is reached as const, so these methods can query the opcode sequence but not add to
// it.
const Korvid::ValueProgram& program(PyObject* self) { return *P_KorvidHolder<Korvid::ValueProgram>(self); }

PyObject* hasDocumentSet(PyObject* self, PyObject* args, PyObject* kwargs) {
    // One name for each item of the format string, ended by a null; the argument may be given by
    // position or by keyword.
    static const char* keywords[] = {"opcode_key", nullptr};
    PyObject* key = nullptr;
    // "O!" raises TypeError unless the argument is a ValueOpcodeKey, which is what makes the
    // unchecked P_KorvidValue cast below sound. The object stored in key is borrowed and needs no
    // release.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueOpcodeKey)), &key))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_KorvidBool(program(self).hasDocumentSet(P_KorvidValue<Korvid::ValueOpcodeKey>(key))); });
}

// Answers for one attachment: the keys in the returned set can be passed one by one to
// has_document_set().
PyObject* documentSetKeys(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"attachment_runtime_id", nullptr};
    PyObject* id = nullptr;
    // The id has to be a ValueUUId object; its text form as a str is refused with TypeError.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueUUId)), &id))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_Korvid::wrapOpcodeKeySet(program(self).documentSetKeys(P_KorvidDocuments::uuidOf(id))); });
}

// The key of the document the key value names: its instance and the
// concept of that instance.
PyObject* opcodes(PyObject* self, PyObject* args, PyObject* kwargs) {
    // The order of the names follows the order of the "O!" pairs below, so the two must change
    // together.
    static const char* keywords[] = {"attachment_runtime_id", "key", nullptr};
    PyObject *id = nullptr, *key = nullptr;
    // Both types are checked before any cast, and the cast to ValueKey below relies on this.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueUUId)), &id,
                                     P_KorvidClass(P_KORVID_CLASS(ValueKey)), &key))
        return nullptr;
    return P_KorvidCall([&] {
        // The wrapper of a value holds a share of the base class Value, so the holder has to be
        // read under that type and cast down afterwards. The static cast tests nothing at run
        // time.
        const auto value = std::static_pointer_cast<Korvid::ValueKey>(P_KorvidHolder<Korvid::Value>(key));
        const Korvid::ValueOpcodeKey opcodeKey(P_KorvidDocuments::uuidOf(id), value->instanceId(),
                                               value->typeConcept()->runtimeId());
        return P_Korvid::wrapOpcodeList(program(self).opcodes(opcodeKey));
    });
}

// Takes and ignores whatever arguments it is given.
PyObject* allOpcodes(PyObject* self, PyObject*, PyObject*) {
    // A call such as all_opcodes(1, x=2) therefore returns the same list as all_opcodes().
    return P_KorvidCall([self] { return P_Korvid::wrapOpcodeList(program(self).allOpcodes()); });
}

// Adds the keyword-argument flag to every row, which is why each function in this table takes a
// third parameter, even allOpcodes. The macro is undefined after the table because, unlike methods
// or slots, it is not confined by the namespace.
#define P_KORVID_PROGRAM_METHOD(name, function, doc) \
    P_KORVID_DOCUMENT_METHOD(name, function, P_KorvidKeywordArguments, doc)

// The strings up to the "--" line are signatures that CPython parses into __text_signature__; the
// parameter names in them should match the keywords arrays above.
PyMethodDef methods[] = {
    P_KORVID_PROGRAM_METHOD("has_document_set", hasDocumentSet,
                            "has_document_set($self, opcode_key)\n--\n\nReturn True if an opcode 'Document_Set' is "
                            "associated with the opcode_key."),
    P_KORVID_PROGRAM_METHOD("document_set_keys", documentSetKeys,
                            "document_set_keys($self, attachment_runtime_id)\n--\n\nReturn the set of ValueOpcodeKey "
                            "of type 'Document_Set' associated with the\nattachment_runtime_id."),
    P_KORVID_PROGRAM_METHOD("opcodes", opcodes,
                            "opcodes($self, attachment_runtime_id, key)\n--\n\nReturn the list of opcodes associated "
                            "with attachment_runtime_id and the key."),
    P_KORVID_PROGRAM_METHOD("all_opcodes", allOpcodes, "all_opcodes($self)\n--\n\nReturn the list of all opcodes."),
    {nullptr, nullptr, 0, nullptr},
};
#undef P_KORVID_PROGRAM_METHOD

// The deallocator is set explicitly because the object owns a share of the program that has to be
// released with it.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The sequence of opcodes a commit carries.\n\n"
                                  "CommitMutableState accumulates it as mutations are applied, and it is\n"
                                  "decoded back when the commit is read. all_opcodes() returns the whole\n"
                                  "sequence; opcodes() and document_set_keys() index it by key and by\n"
                                  "attachment.\n\nNote: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_ValueProgram_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The size has to be that of the P_KorvidShared wrapper, since CPython allocates instances by this
// number.
PyType_Spec spec = {"korvid.ValueProgram", sizeof(P_KorvidShared<Korvid::ValueProgram>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ValueProgram, KORVID_UNITY_ID::spec, nullptr)
