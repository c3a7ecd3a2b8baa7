// korvid.KTLTypeMat: the view of mat<element, columns, rows> as a parsed model writes it.

#include "P_KorvidKTL.h"

#include "Korvid_KTLTypeMat.h"

// One holder serves the element type and both dimensions, so a view keeps the whole runtime
// declaration alive even if only its numbers are read.
P_KORVID_SHARED_FAMILY(KTLTypeMat, Korvid::KTLTypeMat)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLTypeMat;

// Columns come before rows, as in the written form: mat<T, 3, 2> gives columns() 3 and rows() 2,
// which makes 6 elements. Swapping the two getters would still compile, since both return unsigned
// numbers.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("element_type", KTLTypeMat, elementType, P_Korvid::wrapKTLType,
                        "Return the type of element."),
    P_KORVID_KTL_GETTER("columns", KTLTypeMat, columns, P_Korvid::uint64ToPython,
                        "Return the number of columns."),
    P_KORVID_KTL_GETTER("rows", KTLTypeMat, rows, P_Korvid::uint64ToPython,
                        "Return the number of rows."),
    {nullptr, nullptr, 0, nullptr},
};

// The _Dealloc slot is needed although KTLType has one: the base function knows only the bare
// layout and would leave the holder allocated.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The mat<numeric_type, columns, rows> as a parsed model declares it.\n\n"
                                  "element_type() is another declared type, so the leaves are names;\n"
                                  "columns and rows are the dimensions written in the model. Definitions\n"
                                  "holds the registered TypeMat those names stand for.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLTypeMat_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidKTL::reprOf<KTLTypeMat, &KTLTypeMat::representation>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLTypeMat)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLTypeMat, KORVID_UNITY_ID::spec, P_KORVID_CLASS(KTLType))
