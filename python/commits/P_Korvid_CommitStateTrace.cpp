/*
 * Presents the replay of one document to Python through getters over a shared C++ trace. Each
 * getter reaches the trace through traced and wraps what it reads for Python; nothing here changes
 * the trace. Instances are made from C++, because the type forbids construction from Python.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidAttachments.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_CommitStateTrace.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"

P_KORVID_SHARED_FAMILY(CommitStateTrace, Korvid::CommitStateTrace)

namespace {
namespace KORVID_UNITY_ID {

// Returns a const reference into the object the wrapper shares, so it must not be kept beyond the
// life of self.
const Korvid::CommitStateTrace& traced(PyObject* self) { return *P_KorvidHolder<Korvid::CommitStateTrace>(self); }

PyObject* attachment(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Taking the pointer by value adds an owner, and the move passes that share to the
        // wrapper, so the attachment can outlive the trace object.
        std::shared_ptr<Korvid::Attachment> attachment = traced(self).attachment();
        return P_Korvid_Attachment_New(std::move(attachment));
    });
}

PyObject* key(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapValue(traced(self).key()); });
}

PyObject* value(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapValue(traced(self).value()); });
}

PyObject* programs(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The converter takes each pointer by value, so the move into the wrapper empties only
        // this local copy.
        return P_Korvid::listToPython(traced(self).programs(), [](std::shared_ptr<Korvid::CommitStateTraceProgram> p) {
            return P_Korvid_CommitStateTraceProgram_New(std::move(p));
        });
    });
}

PyMethodDef methods[] = {
    {"attachment", attachment, METH_NOARGS, "attachment($self)\n--\n\nReturn the traced Attachment."},
    {"key", key, METH_NOARGS, "key($self)\n--\n\nReturn the ValueKey of the traced document."},
    {"value", value, METH_NOARGS,
     "value($self)\n--\n\nReturn the document the replay produced, as a ValueOptional: nil when there is none."},
    {"programs", programs, METH_NOARGS,
     "programs($self)\n--\n\nReturn a new list of the CommitStateTraceProgram of every program that touched the "
     "document, in replay order."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The replay of one document: its attachment, its key, the resulting value\n"
                                  "and the programs that produced it.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitStateTrace_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The size has to match the holder struct that traced reads from.
PyType_Spec spec = {"korvid.CommitStateTrace", sizeof(P_KorvidShared<Korvid::CommitStateTrace>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitStateTrace, KORVID_UNITY_ID::spec, nullptr)
