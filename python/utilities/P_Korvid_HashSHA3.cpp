// The Python class korvid.HashSHA3: SHA3 digests of 224, 256, 384 or 512 bits.
#include "P_KorvidHashers.h"

#include "Korvid_HashSHA3.h"

#include <cstring>

P_KORVID_SHARED_FAMILY(HashSHA3, Korvid::HashSHA3)

namespace P_KorvidHashers {

// Turns the text of a width into its number. On failure it leaves a ValueError set and returns
// nullopt, so a caller just returns null.
std::optional<uint16_t> sha3Bits(const char* text) {
    static const std::pair<const char*, uint16_t> widths[] = {{"224", 224}, {"256", 256}, {"384", 384}, {"512", 512}};
    // The whole text has to match: "384" gives 384, while "0384" or "384 " falls through to the
    // error.
    for (const auto& [name, bits] : widths)
        if (std::strcmp(text, name) == 0)
            return bits;
    PyErr_SetString(PyExc_ValueError, "bits must be 224, 256, 384 or 512.");
    return std::nullopt;
}

} // namespace P_KorvidHashers

namespace {
namespace KORVID_UNITY_ID {

// The width is decoded before anything is allocated.
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"bits", nullptr};
    // The parser leaves text untouched when bits is omitted, so this initial value is the default.
    const char* text = "256";
    // "s" demands a str, so HashSHA3(256) with an int raises TypeError and HashSHA3("256") works.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|s", P_KorvidKeywords(keywords), &text))
        return nullptr;
    const auto bits = P_KorvidHashers::sha3Bits(text);
    if (!bits)
        return nullptr;
    return P_KorvidCall([&] { return P_KorvidConstructShared<Korvid::HashSHA3>(type, Korvid::HashSHA3::make(*bits)); });
}

// Hashes one blob in a single step and leaves no hasher object behind. It is registered as a
// static method, hence the unnamed first parameter.
PyObject* hashOnce(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob", "bits", nullptr};
    PyObject* blob = nullptr;
    // Must stay equal to the default in construct and to the one in the method's signature text,
    // which are written separately.
    const char* text = "256";
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!|s", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueBlob)), &blob, &text))
        return nullptr;
    const auto bits = P_KorvidHashers::sha3Bits(text);
    if (!bits)
        return nullptr;
    return P_KorvidCall([&] {
        // bytes refers to data that the blob argument keeps alive, so the digest is taken while
        // args still holds it.
        const Korvid::Blob& bytes = P_KorvidHashers::bytesOf(blob);
        return P_Korvid::stringToPython(Korvid::HashSHA3::hash(bytes.data(), bytes.size(), *bits));
    });
}

// The digest and hashing rows come from shared macros. The hash row is written out here because it
// takes the extra bits argument.
PyMethodDef methods[] = {
    P_KORVID_DIGEST_ROWS(Korvid::HashSHA3),
    {"hash", P_KORVID_KEYWORDS(hashOnce), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "hash($module, blob, bits='256')\n--\n\nReturn the hexadecimal SHA-3 digest of the bytes of blob, of width bits "
     "('224', '256', '384' or '512')."},
    P_KORVID_HASHING_ROW(Korvid::HashSHA3),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("HashSHA3(bits)\n--\n\nHashes data with SHA3.\n\n"
                                  "bits is the width of the digest as a str: '224', '256' (the default),\n"
                                  "'384' or '512'.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_HashSHA3_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.HashSHA3", sizeof(P_KorvidShared<Korvid::HashSHA3>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(HashSHA3, KORVID_UNITY_ID::spec, nullptr)
