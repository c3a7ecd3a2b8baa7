#pragma once
// What the path, opcode and program bindings share: their family functions,
// the argument classes they test against, and the pieces that korvid.Path
// and korvid.PathConst have alike (division, comparison, representation).

#include "P_Korvid.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {
class Definitions;
class Path;
class PathComponent;
struct PathElementInfo;
struct PathEntryKeyInfo;
class StreamCodecInstancing;
class UUId;
class StreamReading;
class StreamWriting;
class ValueOpcode;
class ValueOpcodeKey;
class ValueProcessorTrace;
class ValueProcessorTraceOpcode;
class ValueProgram;
} // namespace Korvid

#define P_KORVID_DECLARE_DOCUMENT(Name)                                                            \
    bool P_Korvid_##Name##_Register(PyObject* module);                                             \
    int P_Korvid_##Name##_Check(PyObject* object);
P_KORVID_DECLARE_DOCUMENT(Path)
P_KORVID_DECLARE_DOCUMENT(PathConst)
P_KORVID_DECLARE_DOCUMENT(PathComponent)
P_KORVID_DECLARE_DOCUMENT(PathElementInfo)
P_KORVID_DECLARE_DOCUMENT(PathEntryKeyInfo)
P_KORVID_DECLARE_DOCUMENT(ValueOpcode)
P_KORVID_DECLARE_DOCUMENT(ValueOpcodeKey)
P_KORVID_DECLARE_DOCUMENT(ValueProgram)
P_KORVID_DECLARE_DOCUMENT(ValueProcessorTrace)
P_KORVID_DECLARE_DOCUMENT(ValueProcessorTraceOpcode)
P_KORVID_DECLARE_DOCUMENT(ValueOpcodeDocumentSet)
P_KORVID_DECLARE_DOCUMENT(ValueOpcodeDocumentUpdate)
P_KORVID_DECLARE_DOCUMENT(ValueOpcodeSetUnion)
P_KORVID_DECLARE_DOCUMENT(ValueOpcodeSetSubtract)
P_KORVID_DECLARE_DOCUMENT(ValueOpcodeMapUnion)
P_KORVID_DECLARE_DOCUMENT(ValueOpcodeMapSubtract)
P_KORVID_DECLARE_DOCUMENT(ValueOpcodeMapUpdate)
P_KORVID_DECLARE_DOCUMENT(ValueOpcodeXArrayInsert)
P_KORVID_DECLARE_DOCUMENT(ValueOpcodeXArrayUpdate)
P_KORVID_DECLARE_DOCUMENT(ValueOpcodeXArrayRemove)
#undef P_KORVID_DECLARE_DOCUMENT

// Each takes its shared pointer over and leaves the caller's empty; the
// records are copied (their paths and key shared).
PyObject* P_Korvid_Path_New(std::shared_ptr<Korvid::Path>&& path);
PyObject* P_Korvid_PathConst_New(std::shared_ptr<Korvid::Path>&& path);
PyObject* P_Korvid_PathComponent_New(std::shared_ptr<Korvid::PathComponent>&& component);
PyObject* P_Korvid_PathElementInfo_New(const Korvid::PathElementInfo& info);
PyObject* P_Korvid_PathEntryKeyInfo_New(const Korvid::PathEntryKeyInfo& info);
PyObject* P_Korvid_ValueOpcodeKey_New(const Korvid::ValueOpcodeKey& key);
PyObject* P_Korvid_ValueProgram_New(std::shared_ptr<Korvid::ValueProgram>&& program);
PyObject* P_Korvid_ValueProcessorTrace_New(std::shared_ptr<Korvid::ValueProcessorTrace>&& trace);
PyObject* P_Korvid_ValueProcessorTraceOpcode_New(std::shared_ptr<Korvid::ValueProcessorTraceOpcode>&& step);
// Python code can no longer derive from korvid.ValueOpcode.
void P_Korvid_ValueOpcode_Seal();

// Classes of other binding files that arguments are tested against.

// A method-table row of any calling convention.
#define P_KORVID_DOCUMENT_METHOD(name, function, flags, doc)                                       \
    {name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function)), flags, doc}
constexpr int P_KorvidKeywordArguments = METH_VARARGS | METH_KEYWORDS;

namespace P_KorvidDocuments {

// A path of a record an object holds (P_KorvidHeld), shared by a new
// korvid.PathConst.
template <class Record, std::shared_ptr<Korvid::Path> Record::*member>
PyObject* recordPath(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_Korvid_PathConst_New(std::shared_ptr<Korvid::Path>(P_KorvidValue<Record>(self).*member));
    });
}

// The runtime path a korvid.Path or a korvid.PathConst holds; empty for any
// other object.
std::shared_ptr<Korvid::Path> pathOf(PyObject* object);
// The path's text as a str (a method without arguments).
PyObject* representation(PyObject* self, PyObject* unused);
// The same for the representation slot.
PyObject* representationSlot(PyObject* self);
// The true division of both path classes: a copy of the left path followed
// by the components of a right operand of class `joined`, or by the field a
// str names; NotImplemented otherwise. `make` wraps the result.
PyObject* divide(PyObject* left, PyObject* right, PyTypeObject* joined,
                 PyObject* (*make)(std::shared_ptr<Korvid::Path>&&));
// Equality of two paths of the same class; NotImplemented otherwise.
PyObject* compare(PyObject* self, PyObject* other, int op, PyTypeObject* same);
// The field name a str on the right of / and /= gives: its UTF-8 text up to
// the first NUL; korvid.KorvidError for a text without a UTF-8 form.
std::string fieldName(PyObject* text);

// The arguments of read (stream_reading, definitions) and of decode (blob,
// definitions, stream_codec_instancing) of paths and opcode lists; `format`
// says whether the codec may come by position.
bool parseRead(PyObject* args, PyObject* kwargs, PyObject** reading, PyObject** definitions);
bool parseDecode(PyObject* args, PyObject* kwargs, const char* format, PyObject** blob, PyObject** definitions,
                 PyObject** codec);

// The runtime objects behind arguments that passed their "O!" test.
const std::shared_ptr<Korvid::Definitions>& definitionsOf(PyObject* object);
const std::shared_ptr<Korvid::StreamReading>& readingOf(PyObject* object);
const std::shared_ptr<Korvid::StreamWriting>& writingOf(PyObject* object);
// The id a korvid.ValueUUId holds.
const Korvid::UUId& uuidOf(PyObject* object);
// The codec of an optional argument: StreamBinary when it was left out.
std::shared_ptr<Korvid::StreamCodecInstancing> codecOf(PyObject* object);

// The opcodes of a Python sequence, shared; a Python error (thrown as the
// marker) for anything that is not a sequence of opcode objects.
std::vector<std::shared_ptr<Korvid::ValueOpcode>> collectOpcodes(PyObject* sequence);

} // namespace P_KorvidDocuments
