// What the path, opcode and program bindings share: division, comparison, representation, reads.
#include "P_KorvidDocuments.h"

#include "P_KorvidStreams.h"
#include "P_KorvidWrap.h"

#include "Korvid_Path.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueUUId.h"

#include <cstring>

namespace P_KorvidDocuments {

// Both Python classes hold a std::shared_ptr<Korvid::Path>, so one holder read serves them. The
// result shares that path; a caller that wants to change it must copy first, as divide does.
std::shared_ptr<Korvid::Path> pathOf(PyObject* object) {
    if (P_KorvidCheck(object, P_KORVID_CLASS(Path)) == 1 ||
        P_KorvidCheck(object, P_KORVID_CLASS(PathConst)) == 1)
        return P_KorvidHolder<Korvid::Path>(object);
    // An empty result means "not a path" and not an error. divide answers it with NotImplemented,
    // and returning a value while a Python error is still set would make the interpreter raise
    // SystemError.
    PyErr_Clear();
    return nullptr;
}

PyObject* representation(PyObject* self, PyObject*) {
    return P_KorvidCall(
        [self] { return P_Korvid::stringToPython(P_KorvidHolder<Korvid::Path>(self)->representation()); });
}

// A repr slot takes one argument and a METH_NOARGS function two, so this adapts the one to the
// other.
PyObject* representationSlot(PyObject* self) { return representation(self, nullptr); }

std::string fieldName(PyObject* text) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(text, &size);
    if (data == nullptr) {
        // The interpreter's encoding error, as the module's own.
        PyObject* exception = P_KorvidTakeException();
        // The encoding error has been taken off the interpreter before its text is built. If
        // building the text fails, the error from that attempt is the one thrown below.
        PyObject* message = exception != nullptr ? PyObject_Str(exception) : nullptr;
        if (message != nullptr)
            PyErr_Format(P_KORVID_CLASS(KorvidError), "exception %U", message);
        Py_XDECREF(message);
        Py_XDECREF(exception);
        P_KorvidThrowPythonError();
    }
    // The search for the NUL is bounded by size, so "ab\0cd" (size 5) gives "ab" and a text
    // without a NUL is kept whole.
    return std::string(data, strnlen(data, static_cast<std::size_t>(size)));
}

PyObject* divide(PyObject* left, PyObject* right, PyTypeObject* joined,
                 PyObject* (*make)(std::shared_ptr<Korvid::Path>&&)) {
    // The interpreter also calls a division slot when its class is that of the right operand, so
    // left may be no path at all, as in "a" / path.
    auto base = pathOf(left);
    if (base == nullptr)
        Py_RETURN_NOTIMPLEMENTED;
    const int isJoined = P_KorvidCheck(right, joined);
    if (isJoined < 0)
        return nullptr;
    if (isJoined == 0 && !PyUnicode_Check(right))
        Py_RETURN_NOTIMPLEMENTED;
    return P_KorvidCall([&] {
        // The components go onto a copy, which leaves the left operand, and whatever shares its
        // path, unchanged.
        auto copy = base->copy();
        if (isJoined == 1)
            copy->path(P_KorvidHolder<Korvid::Path>(right));
        else
            copy->field(fieldName(right));
        return make(std::move(copy));
    });
}

PyObject* compare(PyObject* self, PyObject* other, int op, PyTypeObject* same) {
    const int isSame = P_KorvidCheck(other, same);
    if (isSame < 0)
        return nullptr;
    // Ordering operators end in TypeError once both sides have answered NotImplemented, while ==
    // and != fall back to identity.
    if (isSame == 0 || (op != Py_EQ && op != Py_NE))
        Py_RETURN_NOTIMPLEMENTED;
    return P_KorvidCall([&] {
        const bool equal = P_KorvidHolder<Korvid::Path>(self)->isEqual(P_KorvidHolder<Korvid::Path>(other));
        return P_KorvidBool(op == Py_EQ ? equal : !equal);
    });
}

bool parseRead(PyObject* args, PyObject* kwargs, PyObject** reading, PyObject** definitions) {
    static const char* keywords[] = {"stream_reading", "definitions", nullptr};
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                       P_KorvidClass(P_KORVID_CLASS(StreamReading)), reading,
                                       P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), definitions) != 0;
}

// The format must hold three "O!" items to match the class and address pairs. An omitted codec
// leaves *codec untouched, so the caller must set it to nullptr beforehand for codecOf to see that
// it is missing.
bool parseDecode(PyObject* args, PyObject* kwargs, const char* format, PyObject** blob, PyObject** definitions,
                 PyObject** codec) {
    static const char* keywords[] = {"blob", "definitions", "stream_codec_instancing", nullptr};
    return PyArg_ParseTupleAndKeywords(args, kwargs, format, P_KorvidKeywords(keywords),
                                       P_KorvidStreams::valueClass(P_KORVID_CLASS(ValueBlob)), blob,
                                       P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), definitions,
                                       P_KorvidClass(P_KORVID_CLASS(StreamCodecInstancing)), codec) != 0;
}

// This reference and those of the next two functions point into the Python object, so they last no
// longer than it does.
const std::shared_ptr<Korvid::Definitions>& definitionsOf(PyObject* object) {
    return P_KorvidHolder<Korvid::Definitions>(object);
}

const std::shared_ptr<Korvid::StreamReading>& readingOf(PyObject* object) {
    return P_KorvidHolder<Korvid::StreamReading>(object);
}

const std::shared_ptr<Korvid::StreamWriting>& writingOf(PyObject* object) {
    return P_KorvidHolder<Korvid::StreamWriting>(object);
}

const Korvid::UUId& uuidOf(PyObject* object) {
    return Korvid::ValueUUId::cast(P_KorvidHolder<Korvid::Value>(object))->value();
}

std::shared_ptr<Korvid::StreamCodecInstancing> codecOf(PyObject* object) {
    if (object == nullptr)
        return Korvid::StreamBinaryCodec::instance();
    return P_KorvidHolder<Korvid::StreamCodecInstancing>(object);
}

// Failures leave by P_KorvidThrowPythonError, so the call belongs inside P_KorvidCall.
std::vector<std::shared_ptr<Korvid::ValueOpcode>> collectOpcodes(PyObject* sequence) {
    const Py_ssize_t count = PySequence_Size(sequence);
    if (count < 0)
        P_KorvidThrowPythonError();
    std::vector<std::shared_ptr<Korvid::ValueOpcode>> opcodes;
    opcodes.reserve(static_cast<std::size_t>(count));
    for (Py_ssize_t i = 0; i < count; ++i) {
        // The size was read once, before the loop. If the sequence has shrunk since, this returns
        // null with the error set.
        PyObject* item = PySequence_GetItem(sequence, i);
        if (item == nullptr)
            P_KorvidThrowPythonError();
        auto opcode = P_Korvid::unwrapOpcode(item);
        if (opcode == nullptr) {
            // The message reads the item's type name, so it is formatted before the item is
            // released. For [opcode, 3] it says "element at index 1 must be an opcode, not int".
            PyErr_Format(PyExc_TypeError, "element at index %zd must be an opcode, not %s", i, Py_TYPE(item)->tp_name);
            Py_DECREF(item);
            P_KorvidThrowPythonError();
        }
        Py_DECREF(item);
        opcodes.push_back(std::move(opcode));
    }
    return opcodes;
}

} // namespace P_KorvidDocuments
