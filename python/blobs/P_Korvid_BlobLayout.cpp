/*
 * Describes one blob element to Python as a data type and a number of components, and converts
 * between that pair and its text form. The Python object holds the Korvid::BlobLayout itself, not
 * a shared pointer. Its methods only read it, so a layout does not change once made. New ones come
 * from the constructor or from parse(), and richCompare() gives them an order.
 */
#include "P_KorvidBlobs.h"

#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

P_KORVID_HELD_FAMILY(BlobLayout, Korvid::BlobLayout)

namespace {
namespace KORVID_UNITY_ID {

using Layout = Korvid::BlobLayout;

// Reads the value stored inside the Python object. The cast is unchecked, so self must already be
// known to be a BlobLayout; richCompare() checks its other operand for this reason.
const Layout& layout(PyObject* self) { return P_KorvidValue<Layout>(self); }

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"data_type", "components", nullptr};
    // These defaults stand when Python leaves an argument out, since the parser does not touch
    // missing optional ones: BlobLayout() is uchar-1.
    const char* dataType = "uchar";
    int components = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|si", P_KorvidKeywords(keywords), &dataType, &components))
        return nullptr;
    // Subtracting 1 and comparing as unsigned tests both ends at once: 0 turns into 4294967295 and
    // is refused, 255 turns into 254 and passes, 256 turns into 255 and is refused. It must come
    // before the cast to uint8_t below, which would turn 256 into 0.
    if (static_cast<unsigned>(components - 1) > 254u) {
        PyErr_SetString(PyExc_ValueError, "components must be in range [1-255]");
        return nullptr;
    }
    return P_KorvidCall([&] {
        return P_KorvidConstructHeld<Layout>(type, Layout(dataType, static_cast<uint8_t>(components)));
    });
}

// Answers the numeric code, whereas the constructor takes the name as a str. The code cannot be
// passed back to it; data_type_representation() gives the name that can.
PyObject* dataType(PyObject* self, PyObject*) {
    return PyLong_FromLong(static_cast<long>(layout(self).dataType));
}

PyObject* components(PyObject* self, PyObject*) { return PyLong_FromLong(layout(self).components); }

// The size of a whole element, so float-3 answers 12, while data_type_byte_count() answers 4 for
// the same layout.
PyObject* byteCount(PyObject* self, PyObject*) { return PyLong_FromUnsignedLongLong(layout(self).byteCount()); }

PyObject* dataTypeByteCount(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLongLong(layout(self).dataTypeByteCount());
}

PyObject* representation(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(layout(self).representation()); });
}

PyObject* dataTypeRepresentation(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(layout(self).dataTypeRepresentation()); });
}

PyObject* parse(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"representation", nullptr};
    PyObject* text = nullptr;
    // The U code accepts only a str and lends the object itself, which P_KorvidUtf8 then turns
    // into text for the parser.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "U", P_KorvidKeywords(keywords), &text))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid_BlobLayout_New(Layout::parse(P_KorvidUtf8(text))); });
}

PyObject* repr(PyObject* self) {
    // Adds quotes that representation() leaves out, so only the latter gives text in the form that
    // parse() takes.
    return P_KorvidCall([self] { return P_Korvid::stringToPython("'" + layout(self).representation() + "'"); });
}

PyObject* richCompare(PyObject* self, PyObject* other, int op) {
    // The check has three outcomes: negative for an error with the exception set, 0 for another
    // type, and otherwise a layout. Only the last allows layout(other).
    const int isLayout = P_Korvid_BlobLayout_Check(other);
    if (isLayout < 0)
        return nullptr;
    // NotImplemented lets Python try the other operand. Comparing with a str by == then ends as
    // False, while < raises TypeError.
    if (isLayout == 0)
        Py_RETURN_NOTIMPLEMENTED;
    const Layout& left = layout(self);
    const Layout& right = layout(other);
    switch (op) {
    case Py_LT: return P_KorvidBool(left < right);
    // The order is put together from < and == alone, and > swaps the operands. The default branch
    // is Py_GE, the one operator left.
    case Py_LE: return P_KorvidBool(left < right || left == right);
    case Py_EQ: return P_KorvidBool(left == right);
    case Py_NE: return P_KorvidBool(left != right);
    case Py_GT: return P_KorvidBool(right < left);
    default: return P_KorvidBool(right < left || left == right);
    }
}

PyMethodDef methods[] = {
    {"data_type", dataType, METH_NOARGS,
     "data_type($self)\n--\n\nReturn the code of the data type: 0 uchar, 1 ushort, 2 uint, 3 ulong, 4 char, 5 short, "
     "6 int, 7 long, 8 half, 9 float, 10 double."},
    {"components", components, METH_NOARGS, "components($self)\n--\n\nReturn the number of components of an element."},
    {"byte_count", byteCount, METH_NOARGS, "byte_count($self)\n--\n\nReturn the bytes of one element."},
    {"data_type_byte_count", dataTypeByteCount, METH_NOARGS,
     "data_type_byte_count($self)\n--\n\nReturn the bytes of one component."},
    {"representation", representation, METH_NOARGS,
     "representation($self)\n--\n\nReturn the text form: the data type, a dash and the components, as float-3."},
    {"data_type_representation", dataTypeRepresentation, METH_NOARGS,
     "data_type_representation($self)\n--\n\nReturn the name of the data type."},
    {"parse", P_KORVID_KEYWORDS(parse), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "parse($module, representation)\n--\n\nReturn the BlobLayout that a text form such as float-3 names."},
    {nullptr, nullptr, 0, nullptr},
};

// There is a comparison slot but no Py_tp_hash, and for such a type CPython turns hashing off, so
// a layout cannot be a dict key or a set member.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("BlobLayout(data_type='uchar', components=1)\n--\n\nOne element of a blob read as "
                                  "a flat array: a data type (uchar, ushort,\nuint, ulong, char, short, int, long, "
                                  "half, float or double) and a number\nof components from 1 to 255.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobLayout_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(repr)},
    {Py_tp_richcompare, reinterpret_cast<void*>(richCompare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.BlobLayout", sizeof(P_KorvidHeld<Layout>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(BlobLayout, KORVID_UNITY_ID::spec, nullptr)
