// The Python class korvid.BlobPack: one blob carrying named typed regions.
#include "P_KorvidBlobs.h"

#include "P_KorvidFamilies.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_BlobPack.h"
#include "Korvid_BlobPackDescriptor.h"
#include "Korvid_BlobPackRegion.h"
#include "Korvid_ValueBlob.h"

P_KORVID_SHARED_FAMILY(BlobPack, Korvid::BlobPack)

namespace {
namespace KORVID_UNITY_ID {

// The reference is const, so these methods can look up and share regions but not alter the pack.
const Korvid::BlobPack& pack(PyObject* self) { return *P_KorvidHolder<Korvid::BlobPack>(self); }

// Copies the shared pointer, so the Python region and the pack refer to the same C++ region, and
// the region object stays valid after the Python pack is gone.
PyObject* wrapRegion(const std::shared_ptr<Korvid::BlobPackRegion>& region) {
    return P_Korvid_BlobPackRegion_New(std::shared_ptr<Korvid::BlobPackRegion>(region));
}

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"descriptor", nullptr};
    PyObject* descriptor = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(BlobPackDescriptor)), &descriptor))
        return nullptr;
    return P_KorvidCall([&] {
        // Shares the descriptor's own C++ object with make() instead of rebuilding it from Python
        // values.
        return P_KorvidConstructShared<Korvid::BlobPack>(
            type, Korvid::BlobPack::make(P_KorvidHolder<Korvid::BlobPackDescriptor>(descriptor)));
    });
}

PyObject* blob(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBlobs::wrapValueBlob(pack(self).blob()); });
}

PyObject* regions(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        const auto& held = pack(self).regions();
        // Wraps the regions one by one into a new list. Changing that list in Python does not
        // touch the pack.
        return P_Korvid::listToPython(held, wrapRegion);
    });
}

PyObject* check(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"name", nullptr};
    const char* name = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &name))
        return nullptr;
    // A missing name leaves check() as an exception, so wrapRegion() is reached only with a
    // region. Use query() where a missing name is normal.
    return P_KorvidCall([&] { return wrapRegion(pack(self).check(name)); });
}

PyObject* query(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"name", nullptr};
    const char* name = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &name))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        auto region = pack(self).query(name);
        // A null pointer means that no region has this name. It must be turned into None here,
        // before wrapRegion() would build a Python object around nothing.
        if (region == nullptr)
            Py_RETURN_NONE;
        return wrapRegion(region);
    });
}

PyObject* fromBlob(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob", nullptr};
    PyObject* blob = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueBlob)), &blob))
        return nullptr;
    // The O! code has only proved that the argument is a ValueBlob. Whether its bytes form a pack
    // is decided by Korvid::BlobPack::fromBlob.
    return P_KorvidCall([&] { return P_Korvid_BlobPack_New(Korvid::BlobPack::fromBlob(P_KorvidBlobs::blobOf(blob))); });
}

Py_ssize_t length(PyObject* self) { return static_cast<Py_ssize_t>(pack(self).regions().size()); }

int contains(PyObject* self, PyObject* key) {
    // A key that is not a str cannot name a region, so 5 in pack is simply False. subscript()
    // raises TypeError for the same key.
    if (!PyUnicode_Check(key))
        return 0;
    return P_KorvidCallInt([&] { return pack(self).query(P_KorvidUtf8(key)) != nullptr ? 1 : 0; });
}

PyObject* subscript(PyObject* self, PyObject* key) {
    if (!PyUnicode_Check(key)) {
        PyErr_Format(PyExc_TypeError, "key must be str, not %s", Py_TYPE(key)->tp_name);
        return nullptr;
    }
    // Goes through check(), so a missing name raises that method's error and not the KeyError that
    // a dict would give.
    return P_KorvidCall([&] { return wrapRegion(pack(self).check(P_KorvidUtf8(key))); });
}

// Iterating yields names, not regions, as with a dict, so each item can be used in pack[name]. The
// names are collected in region order before the iterator is made.
PyObject* names(PyObject* self) {
    return P_KorvidCall([self] {
        std::vector<std::string> names;
        for (const auto& region : pack(self).regions())
            names.push_back(region->name());
        return P_KorvidBlobs::nameIterator(names);
    });
}

PyMethodDef methods[] = {
    {"blob", blob, METH_NOARGS, "blob($self)\n--\n\nReturn the pack's ValueBlob, shared."},
    {"regions", regions, METH_NOARGS,
     "regions($self)\n--\n\nReturn a new list of the BlobPackRegion of the pack, in their order."},
    {"check", P_KORVID_KEYWORDS(check), METH_VARARGS | METH_KEYWORDS,
     "check($self, name)\n--\n\nReturn the region name; a missing one raises KorvidError."},
    {"query", P_KORVID_KEYWORDS(query), METH_VARARGS | METH_KEYWORDS,
     "query($self, name)\n--\n\nReturn the region name, or None."},
    {"from_blob", P_KORVID_KEYWORDS(fromBlob), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "from_blob($module, blob)\n--\n\nReturn the BlobPack that blob holds, sharing its bytes; a blob that is no "
     "consistent pack raises KorvidError."},
    {nullptr, nullptr, 0, nullptr},
};

// length() fills both the sequence and the mapping slot. There is no Py_sq_item, so access goes by
// name only and pack[0] ends in the TypeError of subscript().
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("BlobPack(descriptor)\n--\n\nOne blob carrying named typed regions: read back with "
                                  "from_blob(), or\nmade zero-filled from a descriptor.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobPack_Dealloc)},
    {Py_sq_length, reinterpret_cast<void*>(length)},
    {Py_mp_length, reinterpret_cast<void*>(length)},
    {Py_sq_contains, reinterpret_cast<void*>(contains)},
    {Py_mp_subscript, reinterpret_cast<void*>(subscript)},
    {Py_tp_iter, reinterpret_cast<void*>(names)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The object holds just a shared pointer to the pack, and both construct() and from_blob() produce
// this same layout.
PyType_Spec spec = {"korvid.BlobPack", sizeof(P_KorvidShared<Korvid::BlobPack>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

// Qualified because this line stands outside the inner namespace that keeps methods, slots and
// spec, names which these files all repeat.
P_KORVID_REGISTER(BlobPack, KORVID_UNITY_ID::spec, nullptr)
