/*
 * Pairs a commit's header with the trace of its program for Python. Both getters go through
 * program to reach the shared C++ object, take a share of what they return and wrap it. A null
 * header becomes None.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidDocuments.h"

#include "Korvid_CommitStateTraceProgram.h"
#include "Korvid_ValueProcessorTrace.h"

P_KORVID_SHARED_FAMILY(CommitStateTraceProgram, Korvid::CommitStateTraceProgram)

namespace {
namespace KORVID_UNITY_ID {

// The reference is valid while self lives; callers copy the pointers they hand on.
const Korvid::CommitStateTraceProgram& program(PyObject* self) {
    return *P_KorvidHolder<Korvid::CommitStateTraceProgram>(self);
}

PyObject* header(PyObject* self, PyObject*) {
    return P_KorvidCall([self]() -> PyObject* {
        std::shared_ptr<Korvid::CommitHeader> header = program(self).header();
        // Tested before wrapping, so that a contribution without a commit shows as None and not as
        // a wrapper around a null pointer.
        if (header == nullptr)
            Py_RETURN_NONE;
        return P_Korvid_CommitHeader_New(std::move(header));
    });
}

PyObject* trace(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The local pointer is a share of its own, moved into the wrapper, so the trace may
        // outlive this object.
        std::shared_ptr<Korvid::ValueProcessorTrace> trace = program(self).trace();
        return P_Korvid_ValueProcessorTrace_New(std::move(trace));
    });
}

PyMethodDef methods[] = {
    {"header", header, METH_NOARGS,
     "header($self)\n--\n\nReturn the CommitHeader of the contributing commit, or None for the pending mutations "
     "of a mutable state."},
    {"trace", trace, METH_NOARGS,
     "trace($self)\n--\n\nReturn the ValueProcessorTrace of what the program executed on the document."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One commit's contribution to a traced document: its header and the trace\n"
                                  "of what its program executed.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitStateTraceProgram_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.CommitStateTraceProgram", sizeof(P_KorvidShared<Korvid::CommitStateTraceProgram>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitStateTraceProgram, KORVID_UNITY_ID::spec, nullptr)
