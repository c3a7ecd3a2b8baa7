/*
 * Exposes an immutable run of bytes to Python as a value, a sequence and a read-only buffer.
 * Nearly all methods reach the bytes through one accessor, which lends a reference to the storage
 * inside the value, so nothing is copied until a result is built. Construction goes through a
 * shared template driven by the traits struct, while base64 decoding is a second, static way to
 * make a blob. Generating C++ source is the one operation that vets its argument in detail, since
 * the name given ends up in code.
 */
#include "P_KorvidValueKind.h"

#include "Korvid_Base64.h"
#include "Korvid_HashSHA1.h"
#include "Korvid_ReservedWords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_ValueBlob.h"

#include <cctype>
#include <set>

P_KORVID_VALUE_FAMILY(ValueBlob)

namespace {
namespace KORVID_UNITY_ID {

// The shared constructor P_KorvidNewScalar<Kind> works from these members, so no construct
// function is written here: defaultValue serves a missing initial value and decode a given one.
struct Kind {
    using Runtime = Korvid::ValueBlob;
    static constexpr const char* root = "P_Korvid_ValueBlob.tp_new";
    static PyObject* wrap(P_KorvidValuePtr&& value) { return P_Korvid_ValueBlob_New(std::move(value)); }
    static P_KorvidValuePtr defaultValue() { return Korvid::ValueBlob::Empty(); }
    static P_KorvidValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object) {
        return P_KorvidDecoder::decodeBlob(path, object);
    }
};
using Common = P_KorvidValueKind<Kind>;

// The reference points into the value that self holds. It is good only while self is alive, so
// callers use it within one call and do not keep it.
const Korvid::Blob& bytesOf(PyObject* self) { return Common::value(self).blob(); }

PyObject* size(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::sizeToPython(bytesOf(self).size()); });
}

// Copies the bytes into a new Python object, which therefore outlives the blob. Use the buffer
// slot to read them without a copy.
PyObject* encoded(PyObject* self, PyObject*) {
    return P_KorvidCall([&] {
        const auto& bytes = bytesOf(self);
        return PyBytes_FromStringAndSize(reinterpret_cast<const char*>(bytes.data()),
                                         static_cast<Py_ssize_t>(bytes.size()));
    });
}

PyObject* base64Encode(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::stringToPython(Korvid::Base64::encode(bytesOf(self))); });
}

// Registered as a static method, so the first parameter carries no blob and is ignored.
PyObject* base64Decode(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"base64_string", nullptr};
    PyObject* text = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &text))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapBlob(Korvid::Base64::decode(P_Korvid::checkString(text))); });
}

// The keywords of C that C++ does not have.
bool isCOnlyKeyword(const std::string& name) {
    // Built once, on the first call, and shared by later ones.
    static const std::set<std::string> words = {
        "restrict", "typeof", "typeof_unqual", "_Alignas", "_Alignof", "_Atomic", "_BitInt", "_Bool", "_Complex",
        "_Decimal128", "_Decimal32", "_Decimal64", "_Generic", "_Imaginary", "_Noreturn", "_Static_assert",
        "_Thread_local",
    };
    return words.count(name) != 0;
}

// The name becomes an identifier of the generated source: only a C
// identifier that is no keyword of C or C++ is written.
bool isEmbeddableName(const std::string& name) {
    // The cast to unsigned char is needed because std::isalpha is undefined for negative values,
    // which a plain char can have for bytes above 0x7f. The empty test must come first, as name[0]
    // is read next.
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    // The explicit 0x7f bound keeps the answer independent of the locale, in which isalnum may
    // accept accented letters. The loop starts at the first character again, so the bound covers
    // that one too. For example, "_a1" passes, "1a" fails the test above, "a-b" fails here and
    // "int" fails as a keyword below.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_') || static_cast<unsigned char>(c) > 0x7f)
            return false;
    return !Korvid::ReservedWords::isCppKeyword(name) && !isCOnlyKeyword(name);
}

PyObject* embed(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"name", nullptr};
    const char* name = nullptr;
    // The "s" format refuses a string with an embedded null character, so the name checked is the
    // whole name. The pointer belongs to the Python string in args and is not freed here.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &name))
        return nullptr;
    // The return type is spelled out because the lambda returns both nullptr and a PyObject*, from
    // which the compiler could not deduce one type.
    return P_KorvidCall([&]() -> PyObject* {
        if (!isEmbeddableName(name)) {
            PyErr_Format(PyExc_ValueError, "the name must be a C identifier that is not a C or C++ keyword, not '%s'",
                         name);
            return nullptr;
        }
        return P_Korvid::stringToPython(Korvid::StringHelper::embed(name, bytesOf(self)));
    });
}

// Arguments are ignored.
PyObject* sha1(PyObject* self, PyObject*, PyObject*) {
    return P_KorvidCall([&] {
        const auto& bytes = bytesOf(self);
        return P_Korvid::stringToPython(Korvid::HashSHA1::hash(bytes.data(), bytes.size()));
    });
}

Py_ssize_t length(PyObject* self) {
    return P_KorvidCallInt([&] { return static_cast<Py_ssize_t>(bytesOf(self).size()); });
}

// Because the type also has a length slot, Python adds the length to a negative index before
// calling this. On a 4-byte blob, blob[-1] arrives as 3, while blob[-5] arrives as -1 and is
// refused. The exception must be IndexError, since iteration through the sequence protocol ends on
// it.
PyObject* item(PyObject* self, Py_ssize_t index) {
    return P_KorvidCall([&]() -> PyObject* {
        const auto& bytes = bytesOf(self);
        if (index < 0 || static_cast<std::size_t>(index) >= bytes.size()) {
            PyErr_SetString(PyExc_IndexError, "blob index out of range");
            return nullptr;
        }
        return PyLong_FromLong(bytes[static_cast<std::size_t>(index)]);
    });
}

// A read-only view of the blob's own bytes; the exporter reference the view
// holds keeps them alive, and they never change, so nothing is released.
int getBuffer(PyObject* self, Py_buffer* view, int flags) {
    if (view == nullptr) {
        PyErr_SetString(PyExc_ValueError, "NULL view in getbuffer");
        return -1;
    }
    // An empty vector may return a null data pointer, so empty blobs export the address of this
    // byte instead. The view's length is 0, so the byte is not part of it.
    static unsigned char none = 0;
    const auto& bytes = bytesOf(self);
    void* data = bytes.empty() ? &none : const_cast<uint8_t*>(bytes.data());
    // The 1 marks the view read-only, which makes a request for a writable buffer fail with
    // BufferError. That is what makes the const_cast above acceptable.
    return PyBuffer_FillInfo(view, self, data, static_cast<Py_ssize_t>(bytes.size()), 1, flags);
}

PyMethodDef methods[] = {
    P_KORVID_VALUE_ROWS(Kind,
                        "Return the value written out: blob(<byte count>) \u2014 the bytes themselves\nare not written.",
                        "a blob"),
    {"encoded", encoded, METH_NOARGS, "encoded($self)\n--\n\nReturn a Python bytes."},
    {"size", size, METH_NOARGS, "size($self)\n--\n\nReturn the number of bytes the blob holds."},
    {"base64_encode", base64Encode, METH_NOARGS,
     "base64_encode($self)\n--\n\nReturn the base64 encoded string representation of this blob."},
    P_KORVID_STATIC_METHOD("base64_decode", base64Decode,
                           "base64_decode($module, base64_string)\n--\n\nReturn the blob base64_string decodes to."),
    P_KORVID_TEXT_METHOD("embed", embed,
                         "embed($self, name)\n--\n\nReturn the blob as a C++ array declaration called name, to paste "
                         "into a\nsource file."),
    P_KORVID_TEXT_METHOD("sha1", sha1, "sha1($self)\n--\n\nReturn the hexdigest (SHA1)."),
    {nullptr, nullptr, 0, nullptr},
};

// The length and item slots together give len(), indexing and iteration; the buffer slot lets
// memoryview and bytes read the content directly.
PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueBlob, Kind),
    {Py_tp_doc, const_cast<char*>("ValueBlob(initial_value=None)\n--\n\nA value of type blob. Seamless with bytes, "
                                  "bytearray and base64_string.\n\nOr use Value.create(Type.BLOB [, initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewScalar<Kind>)},
    {Py_tp_methods, methods},
    {Py_sq_length, reinterpret_cast<void*>(length)},
    {Py_sq_item, reinterpret_cast<void*>(item)},
    {Py_bf_getbuffer, reinterpret_cast<void*>(getBuffer)},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(ValueBlob, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueBlob, KORVID_UNITY_ID::spec)
