/*
 * Presents one commit to Python as the read-only class korvid.Commit. Both methods reach the
 * native commit through the helper commit(), take a shared pointer from it and wrap that in a
 * Python object. Python code cannot build instances itself.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidDocuments.h"

#include "Korvid_Commit.h"

P_KORVID_SHARED_FAMILY(Commit, Korvid::Commit)

namespace {
namespace KORVID_UNITY_ID {

// The reference borrows from the holder inside self, so use it only while self is alive, as during
// a method call.
const Korvid::Commit& commit(PyObject* self) { return *P_KorvidHolder<Korvid::Commit>(self); }

PyObject* header(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        std::shared_ptr<Korvid::CommitHeader> header = commit(self).header();
        return P_Korvid_CommitHeader_New(std::move(header));
    });
}

PyObject* program(PyObject* self, PyObject*) {
    return P_KorvidCall([self]() -> PyObject* {
        std::shared_ptr<Korvid::ValueProgram> program = commit(self).program();
        // A null program is how the native commit says it has no opcodes of its own. The test must
        // come before the wrapping so that Python gets None.
        if (program == nullptr)
            Py_RETURN_NONE;
        return P_Korvid_ValueProgram_New(std::move(program));
    });
}

PyMethodDef methods[] = {
    {"header", header, METH_NOARGS, "header($self)\n--\n\nReturn the CommitHeader of the commit."},
    {"program", program, METH_NOARGS,
     "program($self)\n--\n\nReturn the ValueProgram of the opcodes of a Mutations commit, or None for a Disable, "
     "Enable or Merge commit."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One commit as the commit database serves it: its header and its decoded\n"
                                  "opcodes.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Commit_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.Commit", sizeof(P_KorvidShared<Korvid::Commit>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(Commit, KORVID_UNITY_ID::spec, nullptr)
