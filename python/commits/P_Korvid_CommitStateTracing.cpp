// The Python class korvid.CommitStateTracing: how a state rebuilt one of its documents.
#include "P_KorvidCommits.h"

#include "P_KorvidAttachments.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_CommitStateTrace.h"
#include "Korvid_CommitStateTracing.h"

P_KORVID_SHARED_FAMILY(CommitStateTracing, Korvid::CommitStateTracing)

namespace {
namespace KORVID_UNITY_ID {

PyObject* trace(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"attachment", "key", nullptr};
    PyObject *attachment = nullptr, *key = nullptr;
    // Each class is followed by the address it guards. A plain Python value given as the key, such
    // as a str, is refused here and not converted.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(Attachment)), &attachment,
                                     P_KorvidClass(P_KORVID_CLASS(ValueKey)), &key))
        return nullptr;
    // The held pointer is the tracing interface, so one method serves whichever kind of state
    // stands behind the wrapper. The replay runs inside P_KorvidCall, so that a C++ exception
    // thrown by it reaches Python as an error.
    return P_KorvidCall([&] {
        return P_Korvid_CommitStateTrace_New(P_KorvidHolder<Korvid::CommitStateTracing>(self)->trace(
            P_KorvidHolder<Korvid::Attachment>(attachment), P_Korvid::requireValueKey(key)));
    });
}

PyMethodDef methods[] = {
    {"trace", P_KORVID_KEYWORDS(trace), METH_VARARGS | METH_KEYWORDS,
     "trace($self, attachment, key)\n--\n\nReturn the CommitStateTrace of the document of key (a ValueKey) in "
     "attachment: its value and the programs of the commits that produced it."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Asks a state, or a mutable state, how one of its documents was rebuilt.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitStateTracing_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// There is no constructor: a CommitState hands these objects out through commit_state_tracing. The
// size must match the holder struct that trace reads.
PyType_Spec spec = {"korvid.CommitStateTracing", sizeof(P_KorvidShared<Korvid::CommitStateTracing>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitStateTracing, KORVID_UNITY_ID::spec, nullptr)
