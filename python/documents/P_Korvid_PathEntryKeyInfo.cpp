/*
 * Exposes to Python a record of where an entry sits inside a map, stored directly in the Python
 * object. The paths to the map and to the key come from a shared template, while the key is copied
 * and wrapped here.
 */
#include "P_KorvidDocuments.h"

#include "P_KorvidWrap.h"

#include "Korvid_Path.h"
#include "Korvid_PathEntryKeyInfo.h"
#include "Korvid_Value.h"

P_KORVID_HELD_FAMILY(PathEntryKeyInfo, Korvid::PathEntryKeyInfo)

namespace {
namespace KORVID_UNITY_ID {

// Valid only as long as self, whose memory holds the record.
const Korvid::PathEntryKeyInfo& record(PyObject* self) { return P_KorvidValue<Korvid::PathEntryKeyInfo>(self); }

// Always the value object of a copy of the key.
PyObject* key(PyObject* self, PyObject*) {
    // wrapValue does no native conversion, so a string key arrives as a Value and not as a str.
    // There is no encoded option to change that, unlike in korvid.PathConst.at.
    return P_KorvidCall([self] { return P_Korvid::wrapValue(Korvid::Value::copy(record(self).key)); });
}

PyMethodDef methods[] = {
    {"map_path", P_KorvidDocuments::recordPath<Korvid::PathEntryKeyInfo, &Korvid::PathEntryKeyInfo::mapPath>,
     METH_NOARGS, "map_path($self)\n--\n\nReturn the path for the map."},
    {"key_path", P_KorvidDocuments::recordPath<Korvid::PathEntryKeyInfo, &Korvid::PathEntryKeyInfo::keyPath>,
     METH_NOARGS, "key_path($self)\n--\n\nReturn the path for the key."},
    {"key", key, METH_NOARGS, "key($self)\n--\n\nReturn the key the entry addresses."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Where an entry sits inside a map.\n\n"
                                  "The path to the map, the path to the key, and the key itself.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_PathEntryKeyInfo_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Objects come from P_Korvid_PathEntryKeyInfo_New, as korvid.PathConst.entry_key_info uses it, and
// not from a call to the class.
PyType_Spec spec = {"korvid.PathEntryKeyInfo", sizeof(P_KorvidHeld<Korvid::PathEntryKeyInfo>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(PathEntryKeyInfo, KORVID_UNITY_ID::spec, nullptr)
