// The Python class korvid.ValueMat: mat values, stored column-major.
#include "P_KorvidContainer.h"
#include "P_KorvidEncoder.h"

#include "Korvid_NumericArray.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueVector.h"

P_KORVID_VALUE_FAMILY(ValueMat)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::ValueMat;
using MatPtr = std::shared_ptr<ValueMat>;

// Traits for the shared container templates, as in the map class: value and type classes,
// constructor keywords, decoder and wrapper.
struct Kind : P_KorvidContainerKind<ValueMat, Korvid::TypeMat, P_KORVID_CLASS_SLOT(ValueMat),
                                    P_KORVID_CLASS_SLOT(TypeMat)> {
    static constexpr const char* root = "P_Korvid_ValueMat.tp_new";
    static constexpr const char* keywords[] = {"type_mat", "initial_value", nullptr};
    static P_KorvidValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object, const std::shared_ptr<TypeRuntime>& type) {
        return P_KorvidDecoder::decodeMat(path, object, type);
    }
    static PyObject* wrap(P_KorvidValuePtr&& mat) { return P_Korvid_ValueMat_New(std::move(mat)); }
};
using Common = P_KorvidValueKind<Kind>;

MatPtr matOf(PyObject* self) { return Common::shared(self); }

// Checks a component against the mat's element type; both set and item assignment go through it
// before they store anything.
P_KorvidValuePtr componentOf(const MatPtr& mat, PyObject* object) {
    return P_Korvid::checkValue(object, mat->typeMat()->elementType());
}

// The column and row counts belong to the type mat<element_type, columns, rows>, so they are read
// from there and not from the stored components.
PyObject* columns(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::sizeToPython(matOf(self)->typeMat()->columns()); });
}
PyObject* rows(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::sizeToPython(matOf(self)->typeMat()->rows()); });
}
// Arguments come column first, then row. The O& format runs P_KorvidUInt64Converter on each index,
// and a failed conversion makes the whole parse fail before the mat is touched.
PyObject* set(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"column", "row", "value", nullptr};
    unsigned long long column = 0, row = 0;
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O&O&O", P_KorvidKeywords(keywords), P_KorvidUInt64Converter, &column, P_KorvidUInt64Converter, &row,
                                     &object))
        return nullptr;
    return P_KorvidCall([&] {
        auto mat = matOf(self);
        mat->set(column, row, componentOf(mat, object));
        Py_RETURN_NONE;
    });
}

// Takes the same index order as set, and encoded as a keyword-only flag.
PyObject* at(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"column", "row", "encoded", nullptr};
    unsigned long long column = 0, row = 0;
    int encoded = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O&O&|$p", P_KorvidKeywords(keywords), P_KorvidUInt64Converter, &column, P_KorvidUInt64Converter, &row,
                                     &encoded))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::valueToPython(matOf(self)->at(column, row), encoded != 0); });
}

PyObject* toTuple(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_KorvidEncoder::encodeTupleMat(matOf(self)); });
}

// (column, row) of a tuple key; `kind` is the error of another length.
std::pair<uint64_t, uint64_t> cellOf(PyObject* key, PyObject* kind) {
    // The macros below do not check their index, so the length is tested first. Reads pass
    // ValueError as kind and writes pass TypeError, so m[1, 2, 3] fails differently on the two
    // sides of an assignment.
    if (PyTuple_GET_SIZE(key) != 2)
        P_KorvidThrow(kind, "the key must be (column, row)");
    return {P_Korvid::checkUInt64(PyTuple_GET_ITEM(key, 0)), P_Korvid::checkUInt64(PyTuple_GET_ITEM(key, 1))};
}

// A column lies inside the components only when (column + 1) x rows does:
// the type's counts alone do not promise it.
void checkColumn(const ValueMat& mat, uint64_t column) {
    const auto& type = *mat.typeMat();
    const uint64_t rows = type.rows();
    const uint64_t components = mat.numericArray()->size("subscript");
    // Dividing instead of multiplying avoids overflow for a huge column. With 3 rows and 6
    // components, 6 / 3 = 2, so column 1 (components 3 to 5) passes and column 2 is refused. The
    // rows != 0 test guards the division.
    if (column >= type.columns() || (rows != 0 && column >= components / rows))
        P_KorvidThrowIndexError("Mat column out of range");
}

// A tuple key selects one element; another key is read as a column number and gives the whole
// column as a tuple.
PyObject* subscript(PyObject* self, PyObject* key) {
    return P_KorvidCall([&] {
        auto mat = matOf(self);
        if (PyTuple_Check(key)) {
            const auto [column, row] = cellOf(key, PyExc_ValueError);
            return P_Korvid::valueToPythonEncoded(mat->at(column, row));
        }
        const uint64_t column = P_Korvid::checkUInt64(key);
        // Must run before the encoder call, which receives the column as a signed number.
        checkColumn(*mat, column);
        return P_KorvidEncoder::encodeTupleMatColumn(mat, static_cast<int64_t>(column));
    });
}

int assignSubscript(PyObject* self, PyObject* key, PyObject* object) {
    return P_KorvidCallInt([&] {
        // Python passes a null object for del m[key]. It is refused first, because the conversions
        // below need a real object.
        if (object == nullptr)
            P_KorvidThrow(PyExc_TypeError, "object doesn't support item deletion");
        auto mat = matOf(self);
        if (PyTuple_Check(key)) {
            const auto [column, row] = cellOf(key, PyExc_TypeError);
            mat->set(column, row, componentOf(mat, object));
            return 0;
        }
        const uint64_t column = P_Korvid::checkUInt64(key);
        // The whole column is converted before the first component is stored.
        auto elements = P_Korvid::checkValueVector(object, Korvid::TypeVector::make(mat->typeMat()->elementType()));
        // The row count comes from the type and must match exactly: for a mat with 3 rows,
        // assigning two elements raises "expected 3 elements, got 2" and stores none of them.
        const uint64_t rows = mat->typeMat()->rows();
        if (elements->size() != rows) {
            // The casts are needed because %llu reads an unsigned long long, while uint64_t may be
            // a different type of the same width.
            PyErr_Format(PyExc_TypeError, "expected %llu elements, got %llu", static_cast<unsigned long long>(rows),
                         static_cast<unsigned long long>(elements->size()));
            // PyErr_Format sets the error but does not leave the lambda; this throw does, carrying
            // the error already set.
            P_KorvidThrowPythonError();
        }
        // The elements were converted to the element type as a vector, so they go in directly
        // without componentOf.
        for (uint64_t r = 0; r < rows; ++r)
            mat->set(column, r, elements->at(r));
        return 0;
    });
}

PyMethodDef methods[] = {
    P_KORVID_VALUE_ROWS(Kind, "Return the value written out: the components between square brackets,\ncomma separated.",
                        "a mat"),
    {"type_mat", P_KorvidValueType<Kind, &ValueMat::typeMat>, METH_NOARGS, "type_mat($self)\n--\n\nReturn the type mat<element_type, size>."},
    {"columns", columns, METH_NOARGS, "columns($self)\n--\n\nReturn the number of columns."},
    {"rows", rows, METH_NOARGS, "rows($self)\n--\n\nReturn the number of rows."},
    {"size", P_KorvidValueSize<Kind, &ValueMat::size>, METH_NOARGS, "size($self)\n--\n\nReturn the number of elements."},
    P_KORVID_TEXT_METHOD("set", set, "set($self, column, row, value)\n--\n\nSet the value at column, row."),
    P_KORVID_TEXT_METHOD("at", at,
                         "at($self, column, row, *, encoded=True)\n--\n\nReturn the value at column and row." P_KORVID_ENCODED_DOC),
    {"to_tuple", toTuple, METH_NOARGS, "to_tuple($self)\n--\n\nReturn the elements column-major, as a tuple of columns."},
    {nullptr, nullptr, 0, nullptr},
};

// Both mapping slots take m[column] and m[column, row] alike: Python packs the two indices into
// one tuple key, which the functions above take apart.
PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueMat, Kind),
    {Py_tp_doc, const_cast<char*>("ValueMat(type_mat [, initial_value])\n--\n\nA value of type mat<numeric_type, columns, "
                                  "rows>, stored column-major.\nSeamless with a Python seq[seq[int|float]] whose outer "
                                  "sequence lists the\ncolumns: m[column] is a column, m[column, row] an element.\n\nOr "
                                  "use Value.create(type_mat [, initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfType<Kind>)},
    {Py_tp_methods, methods},
    {Py_mp_length, reinterpret_cast<void*>(P_KorvidValueLength<Kind>)},
    {Py_mp_subscript, reinterpret_cast<void*>(subscript)},
    {Py_mp_ass_subscript, reinterpret_cast<void*>(assignSubscript)},
    {0, nullptr},
};

P_KORVID_VALUE_SPEC(ValueMat, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueMat, KORVID_UNITY_ID::spec)
