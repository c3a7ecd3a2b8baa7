/*
 * Shows Python which types a blob's elements and components are read and written as. The methods
 * read one shared Korvid::BlobEncoderLayout through a const reference and wrap what they find, so
 * nothing here can alter it. BlobEncoder hands out such objects from encoder_layout() and checks
 * written values against the same type().
 */
#include "P_KorvidBlobs.h"

#include "P_KorvidWrap.h"

#include "Korvid_BlobEncoderLayout.h"
#include "Korvid_Type.h"

P_KORVID_SHARED_FAMILY(BlobEncoderLayout, Korvid::BlobEncoderLayout)

namespace {
namespace KORVID_UNITY_ID {

const Korvid::BlobEncoderLayout& held(PyObject* self) { return *P_KorvidHolder<Korvid::BlobEncoderLayout>(self); }

PyObject* blobLayout(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_BlobLayout_New(held(self).blobLayout()); });
}

PyObject* elementType(PyObject* self, PyObject*) {
    // The type of a single component. Half data answers uint16, so values go in and out as raw
    // 16-bit patterns and not as floating-point numbers.
    return P_KorvidCall([self] { return P_Korvid::wrapType(held(self).elementType()); });
}

PyObject* type(PyObject* self, PyObject*) {
    // The type of a whole element: float-1 gives the component type itself, float-3 a vec of
    // three.
    return P_KorvidCall([self] { return P_Korvid::wrapType(held(self).type()); });
}

PyObject* repr(PyObject* self) {
    // Puts quotes around the layout's text form, so a float-3 layout prints as 'float-3', just as
    // BlobLayout prints itself.
    return P_KorvidCall(
        [self] { return P_Korvid::stringToPython("'" + held(self).blobLayout().representation() + "'"); });
}

PyMethodDef methods[] = {
    {"blob_layout", blobLayout, METH_NOARGS, "blob_layout($self)\n--\n\nReturn a copy of the BlobLayout."},
    {"element_type", elementType, METH_NOARGS,
     "element_type($self)\n--\n\nReturn the type one component is read and written as (uint16 for half)."},
    {"type", type, METH_NOARGS,
     "type($self)\n--\n\nReturn the type one element is read and written as: the component type for one component, "
     "a vec of the components otherwise."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The types that one element and one component of a BlobLayout are read\n"
                                  "and written as.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobEncoderLayout_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(repr)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.BlobEncoderLayout", sizeof(P_KorvidShared<Korvid::BlobEncoderLayout>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(BlobEncoderLayout, KORVID_UNITY_ID::spec, nullptr)
