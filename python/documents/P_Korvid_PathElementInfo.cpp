/*
 * Exposes to Python a record of where an element sits inside a set, stored in the Python object
 * itself rather than behind a shared pointer. The two path methods are instances of one shared
 * template, given the record type and the member to read, while the index is converted here.
 */
#include "P_KorvidDocuments.h"

#include "P_KorvidWrap.h"

#include "Korvid_Path.h"
#include "Korvid_PathElementInfo.h"

P_KORVID_HELD_FAMILY(PathElementInfo, Korvid::PathElementInfo)

namespace {
namespace KORVID_UNITY_ID {

// Refers into self's own memory, so it must not outlive self.
const Korvid::PathElementInfo& info(PyObject* self) { return P_KorvidValue<Korvid::PathElementInfo>(self); }

PyObject* index(PyObject* self, PyObject*) {
    // index is a plain data member, so reading it walks no path.
    return P_KorvidCall([self] { return P_Korvid::sizeToPython(info(self).index); });
}

PyMethodDef methods[] = {
    {"set_path", P_KorvidDocuments::recordPath<Korvid::PathElementInfo, &Korvid::PathElementInfo::setPath>, METH_NOARGS,
     "set_path($self)\n--\n\nReturn the path for the set."},
    {"element_path", P_KorvidDocuments::recordPath<Korvid::PathElementInfo, &Korvid::PathElementInfo::elementPath>,
     METH_NOARGS, "element_path($self)\n--\n\nReturn the path for the element."},
    {"index", index, METH_NOARGS, "index($self)\n--\n\nReturn the index for the element."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Where an element sits inside a set.\n\n"
                                  "The path to the set, the path to the element, and its index.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_PathElementInfo_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// P_KorvidHeld, not P_KorvidShared: the size must match the holder kind of the family declared
// above.
PyType_Spec spec = {"korvid.PathElementInfo", sizeof(P_KorvidHeld<Korvid::PathElementInfo>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(PathElementInfo, KORVID_UNITY_ID::spec, nullptr)
