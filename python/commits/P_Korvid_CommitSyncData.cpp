/*
 * Gives Python a view of a package of commits: two strings that describe the encoding, and the
 * commits themselves. Each method reaches the held record through one accessor and converts what
 * it reads into new Python objects inside P_KorvidCall. The class has no method that changes the
 * package or makes one, and its type refuses direct calls, so instances come from C++ code that
 * wraps an existing record.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidWrap.h"

#include "Korvid_CommitSyncData.h"

P_KORVID_SHARED_FAMILY(CommitSyncData, Korvid::CommitSyncData)

namespace {
namespace KORVID_UNITY_ID {

// The result refers to the object that self holds, so use it only while self is alive, as it is
// for the length of a method call.
const Korvid::CommitSyncData& record(PyObject* self) { return *P_KorvidHolder<Korvid::CommitSyncData>(self); }

PyObject* codecName(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(record(self).codecName()); });
}

PyObject* definitionsHexDigest(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(record(self).definitionsHexDigest()); });
}

PyObject* commitDatas(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The lambda takes its shared_ptr by value, so the move empties only that parameter and
        // leaves the pointers in the record alone.
        return P_Korvid::listToPython(record(self).commitDatas(), [](std::shared_ptr<Korvid::CommitData> data) {
            return P_Korvid_CommitData_New(std::move(data));
        });
    });
}

PyMethodDef methods[] = {
    {"codec_name", codecName, METH_NOARGS,
     "codec_name()\n--\n\nReturn the name of the codec the commits' opcodes are encoded with."},
    {"definitions_hexdigest", definitionsHexDigest, METH_NOARGS,
     "definitions_hexdigest()\n--\n\nReturn the digest of the definitions of the database the commits come from."},
    {"commit_datas", commitDatas, METH_NOARGS,
     "commit_datas()\n--\n\nReturn a new list of the CommitData of the package, in its order."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The commits one commit database hands another during a synchronization,\n"
                                  "with the codec name and the definitions digest they were encoded with.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitSyncData_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The instance size must be that of the shared holder, matching the shared family declared for
// this class at the top.
PyType_Spec spec = {"korvid.CommitSyncData", sizeof(P_KorvidShared<Korvid::CommitSyncData>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitSyncData, KORVID_UNITY_ID::spec, nullptr)
