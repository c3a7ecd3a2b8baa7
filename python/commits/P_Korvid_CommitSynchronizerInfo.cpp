/*
 * Lets Python read the outcome of one synchronization. The object holds the result itself by
 * value, and the methods read either a plain field, a computed answer or one of the two
 * per-direction records. Those records are handed out as separate Python objects, whose own class
 * exposes the counts.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidWrap.h"

#include "Korvid_CommitSynchronizerInfo.h"

P_KORVID_HELD_FAMILY(CommitSynchronizerInfo, Korvid::CommitSynchronizerInfo)

namespace {
namespace KORVID_UNITY_ID {

using Info = Korvid::CommitSynchronizerInfo;
using Transmit = Korvid::CommitSynchronizerInfoTransmit;

PyObject* needTransmit(PyObject* self, PyObject*) {
    return P_Korvid::boolToPython(P_KorvidValue<Info>(self).needTransmit);
}

// One template serves both directions: the member pointer picks the field at compile time, so
// fetch and push differ only in their table rows. The field is passed on as an lvalue, so self
// keeps its own record and can be asked again.
template <Transmit Info::*direction>
PyObject* transmit(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_CommitSynchronizerInfoTransmit_New(P_KorvidValue<Info>(self).*direction); });
}

// This answer is computed by a member function on each call, whereas needTransmit reads a stored
// field.
PyObject* updatedDefinitions(PyObject* self, PyObject*) {
    return P_Korvid::boolToPython(P_KorvidValue<Info>(self).updatedDefinitions());
}

PyMethodDef methods[] = {
    {"need_transmit", needTransmit, METH_NOARGS,
     "need_transmit($self)\n--\n\nReturn whether either side had changed since the last sync, so that it ran."},
    {"fetch", transmit<&Info::fetch>, METH_NOARGS,
     "fetch($self)\n--\n\nReturn a copy of the CommitSynchronizerInfoTransmit of what went into the target."},
    {"push", transmit<&Info::push>, METH_NOARGS,
     "push($self)\n--\n\nReturn a copy of the CommitSynchronizerInfoTransmit of what went into the source."},
    {"updated_definitions", updatedDefinitions, METH_NOARGS,
     "updated_definitions($self)\n--\n\nReturn whether either side gained definitions."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("What one synchronization of two commit databases did, direction by\n"
                                  "direction.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitSynchronizerInfo_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The size is that of the by-value holder, in line with the held family above. Switching the class
// to shared ownership would mean changing both together.
PyType_Spec spec = {"korvid.CommitSynchronizerInfo", sizeof(P_KorvidHeld<Info>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitSynchronizerInfo, KORVID_UNITY_ID::spec, nullptr)
