// The Python class korvid.BlobPackDescriptor: the named regions a blob pack will hold.
#include "P_KorvidBlobs.h"

#include "P_KorvidUtilities.h"

#include "Korvid_BlobPackDescriptor.h"

P_KORVID_SHARED_FAMILY(BlobPackDescriptor, Korvid::BlobPackDescriptor)

namespace {
namespace KORVID_UNITY_ID {

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {nullptr};
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "", P_KorvidKeywords(keywords)))
        return nullptr;
    return P_KorvidCall([&] {
        return P_KorvidConstructShared<Korvid::BlobPackDescriptor>(type, Korvid::BlobPackDescriptor::make());
    });
}

// The name is parsed with "s": a NUL would cut it when the entry is read back.
PyObject* addRegion(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"name", "blob_layout", "count", nullptr};
    const char* name = nullptr;
    PyObject* layout = nullptr;
    uint64_t count = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "sO!O&", P_KorvidKeywords(keywords), &name,
                                     P_KorvidClass(P_KORVID_CLASS(BlobLayout)), &layout,
                                     P_KorvidUtilities::unsignedSize, &count))
        return nullptr;
    return P_KorvidCall([&] {
        P_KorvidHolder<Korvid::BlobPackDescriptor>(self)->addRegion(name, P_KorvidBlobs::layoutOf(layout), count);
        Py_RETURN_NONE;
    });
}

PyMethodDef methods[] = {
    {"add_region", P_KORVID_KEYWORDS(addRegion), METH_VARARGS | METH_KEYWORDS,
     "add_region($self, name, blob_layout, count)\n--\n\nAppend a region of count elements of blob_layout under "
     "name (1 to 31 bytes, unique)."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("BlobPackDescriptor()\n--\n\nLists the named regions a blob pack will hold, in "
                                  "order.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobPackDescriptor_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.BlobPackDescriptor", sizeof(P_KorvidShared<Korvid::BlobPackDescriptor>), 0,
                    Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(BlobPackDescriptor, KORVID_UNITY_ID::spec, nullptr)
