// The Python class korvid.ValueBlobId: a blob_id value, computed from a layout and the bytes.
#include "P_KorvidValueIdentifier.h"

#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"


P_KORVID_VALUE_FAMILY(ValueBlobId)

namespace {
namespace KORVID_UNITY_ID {

// Only the runtime class and wrap are needed. There is no decode or default value, as in the other
// kinds, because an id cannot be made here from a single Python object.
struct Kind {
    using Runtime = Korvid::ValueBlobId;
    static PyObject* wrap(P_KorvidValuePtr&& value) { return P_Korvid_ValueBlobId_New(std::move(value)); }
};

// The id is always computed from a layout and the bytes, never read.
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_layout", "blob", nullptr};
    PyObject *layout = nullptr, *blob = nullptr;
    // Both arguments are required, and "O!" accepts only instances of the two classes or their
    // subclasses. Plain bytes or None therefore raise TypeError before any runtime code runs, and
    // the casts below rely on this check.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(BlobLayout)), &layout,
                                     P_KorvidClass(P_KORVID_CLASS(ValueBlob)), &blob))
        return nullptr;
    return P_KorvidCall([&] {
        // Borrowed from the blob argument, which args keeps alive for the whole call, so the bytes
        // need no copy before the id is computed.
        const auto& bytes = static_cast<const Korvid::ValueBlob&>(*P_KorvidHolder<Korvid::Value>(blob)).blob();
        Korvid::BlobId id(P_KorvidValue<Korvid::BlobLayout>(layout), bytes);
        return P_KorvidConstructShared<Korvid::Value>(type, Korvid::ValueBlobId::make(id));
    });
}

// try_parse is the other way to get an id: it reads one back from its string form, with neither
// layout nor bytes at hand.
PyMethodDef methods[] = {
    P_KORVID_VALUE_ROWS(Kind, "Return the value written out: the identifier as a hex string.", "a blob_id"),
    P_KORVID_IDENTIFIER_ROWS(Kind, "Return True if the value is not INVALID."),
    P_KORVID_TRY_PARSE_ROW(Kind, Korvid::BlobId::tryParse,
                           "try_parse($self, string)\n--\n\nReturn string parsed as a blob_id, or None if it does "
                           "not\nparse."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueBlobId, Kind),
    {Py_tp_doc, const_cast<char*>("ValueBlobId(blob_layout, blob)\n--\n\nA value of type blob_id. The uniq identifier "
                                  "is computed from the\nimmutable content of the blob and the layout.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(ValueBlobId, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

// Since the constructor has no default, the invalid id is offered as a class constant.
P_KORVID_REGISTER_VALUE(ValueBlobId, KORVID_UNITY_ID::spec, {"INVALID", P_KorvidConstant<&Korvid::ValueBlobId::Invalid>})
