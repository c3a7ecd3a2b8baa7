/*
 * Lets Python read what one direction of a synchronization sent. Four counters go through a single
 * template that turns a field into a Python integer, while the gains in definitions come back as
 * an object of their own. All of it is read from a value stored inside the Python object, and no
 * method here modifies it.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidDefinitions.h"
#include "P_KorvidWrap.h"

#include "Korvid_CommitSynchronizerInfoTransmit.h"

P_KORVID_HELD_FAMILY(CommitSynchronizerInfoTransmit, Korvid::CommitSynchronizerInfoTransmit)

namespace {
namespace KORVID_UNITY_ID {

using Transmit = Korvid::CommitSynchronizerInfoTransmit;

PyObject* extendInfo(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The explicit construction makes a temporary copy for the new Python object to take, so
        // the record inside self stays intact for later calls.
        return P_Korvid_DefinitionsExtendInfo_New(Korvid::DefinitionsExtendInfo(P_KorvidValue<Transmit>(self).extendInfo));
    });
}

// The field is chosen by member pointer at compile time. Its type is fixed to uint64_t, so a
// counter of another type does not compile here. Large byte totals, such as 5,000,000,000, fit in
// the 64 bits.
template <uint64_t Transmit::*count>
PyObject* counted(PyObject* self, PyObject*) {
    return P_Korvid::uint64ToPython(P_KorvidValue<Transmit>(self).*count);
}

PyMethodDef methods[] = {
    {"extend_info", extendInfo, METH_NOARGS,
     "extend_info($self)\n--\n\nReturn a copy of the DefinitionsExtendInfo of what the receiving side's "
     "definitions gained."},
    {"commits", counted<&Transmit::commits>, METH_NOARGS, "commits($self)\n--\n\nReturn the number of commits sent."},
    {"commit_bytes", counted<&Transmit::commitBytes>, METH_NOARGS,
     "commit_bytes($self)\n--\n\nReturn the bytes of the commits' data sent."},
    {"blobs", counted<&Transmit::blobs>, METH_NOARGS, "blobs($self)\n--\n\nReturn the number of blobs sent."},
    {"blob_bytes", counted<&Transmit::blobBytes>, METH_NOARGS,
     "blob_bytes($self)\n--\n\nReturn the bytes of the blobs sent."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("What one direction of a synchronization sent: commits, blobs, their bytes\n"
                                  "and what the definitions gained.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitSynchronizerInfoTransmit_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// As with the enclosing result, the size must match the by-value holder, and the flag makes a
// direct call from Python raise TypeError.
PyType_Spec spec = {"korvid.CommitSynchronizerInfoTransmit", sizeof(P_KorvidHeld<Transmit>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitSynchronizerInfoTransmit, KORVID_UNITY_ID::spec, nullptr)
