// The Python class korvid.TypeMat: mat types, their element type, columns and rows.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeHelper.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeVector.h"

P_KORVID_SHARED_FAMILY(TypeMat, Korvid::TypeMat)

namespace {
namespace KORVID_UNITY_ID {

// Ties the shared type methods to the runtime mat type; the column and row counts are read through
// the same policy by the size accessors.
struct Kind : P_KorvidSharedKind<Korvid::TypeMat> {
    static PyObject* wrap(std::shared_ptr<Runtime>&& type) { return P_Korvid_TypeMat_New(std::move(type)); }
};
using Common = P_KorvidTypeKind<Kind>;

// Columns and rows outside 0 ... 2^64 - 1 raise OverflowError; the runtime
// refuses a size whose bytes exceed 2^63 - 1 or whose columns x rows product wraps.
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    // Keyword callers must write numeric_type, although the accessor and the error text below say
    // element_type. Renaming the entry would break those callers.
    static const char* keywords[] = {"numeric_type", "columns", "rows", nullptr};
    PyObject* elementObject = nullptr;
    // The converter writes through an untyped pointer, so the compiler cannot check these
    // variables against it; their type has to stay the one P_KorvidUInt64Converter stores.
    unsigned long long columns = 0, rows = 0;
    // Each O& consumes two arguments, the converter and then the address it fills. The sizes are
    // converted during parsing, before the element is examined, so TypeMat("x", -1, 2) reports the
    // overflow of -1 and not the string that is no type.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO&O&", P_KorvidKeywords(keywords), &elementObject, P_KorvidUInt64Converter,
                                     &columns, P_KorvidUInt64Converter, &rows))
        return nullptr;
    auto element = P_Korvid::requireType(elementObject);
    if (element == nullptr)
        return nullptr;
    // The return type is spelled out because the lambda returns both nullptr and a PyObject*,
    // which deduction would reject as conflicting types.
    return P_KorvidCall([&]() -> PyObject* {
        // The element is tested before make, so a type that is not numeric gets a TypeError naming
        // it. A string type with 4 columns and 4 rows fails here with "expected numeric
        // element_type, not string", whatever the sizes are.
        if (!Korvid::TypeHelper::isNumeric(static_cast<uint8_t>(element->typeCode()))) {
            // The character pointer has to last just for this call, since PyErr_Format builds its
            // own Python string before it returns.
            PyErr_Format(PyExc_TypeError, "expected numeric element_type, not %s", element->representation().c_str());
            return nullptr;
        }
        return P_KorvidConstructShared(type, Korvid::TypeMat::make(element, columns, rows));
    });
}

// Columns come before rows in the constructor and in the written form: TypeMat of float with 4 and
// 3 is mat<float, 4, 3>, where columns() gives 4 and rows() gives 3.
PyMethodDef methods[] = {
    P_KORVID_TYPE_METHOD_ROWS(Kind),
    P_KORVID_TEXT_METHOD("representation", Common::representation,
                         "representation($self, *, namespace=None)\n--\n\nReturn the type written out as "
                         "mat<element_type, columns, rows>, with the\nnames qualified against namespace \u2014 the "
                         "global namespace when it is None."),
    P_KORVID_TEXT_METHOD("description", Common::description,
                         "description($self, *, namespace=None)\n--\n\nReturn the same as representation(): "
                         "mat<element_type, columns, rows>,\nqualified against namespace."),
    {"element_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeMat::elementType>, METH_NOARGS,
     "element_type($self)\n--\n\nReturn the numeric type of one component."},
    {"columns", P_KorvidSizeAccessor<Kind, &Korvid::TypeMat::columns>, METH_NOARGS,
     "columns($self)\n--\n\nReturn the number of columns."},
    {"rows", P_KorvidSizeAccessor<Kind, &Korvid::TypeMat::rows>, METH_NOARGS,
     "rows($self)\n--\n\nReturn the number of rows."},
    {"elements_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeMat::elementsType>, METH_NOARGS,
     "elements_type($self)\n--\n\nReturn the type for elements."},
    P_KORVID_STATIC_METHOD("cast", Common::cast, "cast($self, type)\n--\n\nReturn the type mat<N, columns, rows> or raise."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    P_KORVID_TYPE_KIND_SLOTS(TypeMat, Kind),
    {Py_tp_doc, const_cast<char*>("TypeMat(numeric_type, columns, rows)\n--\n\nThe mat<numeric_type, columns, rows> "
                                  "type.\n\nThe constructor takes numeric_type; the accessor that reads it back "
                                  "is\nelement_type(). ValueMat builds values of it.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(TypeMat, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(TypeMat, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))
