// The Python class korvid.CommitMergeResolution: the value chosen to survive at a merge conflict's locus.
#include "P_KorvidCommits.h"

#include "P_KorvidChecks.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_CommitMergeConflict.h"
#include "Korvid_CommitMergeResolution.h"
#include "Korvid_Path.h"
#include "Korvid_Value.h"

P_KORVID_SHARED_FAMILY(CommitMergeResolution, Korvid::CommitMergeResolution)

namespace {
namespace KORVID_UNITY_ID {

using Resolution = Korvid::CommitMergeResolution;

// The chosen value is read as the type the locus declares; past an any or a
// variant there is none, and only a korvid value is taken.
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"conflict", "chosen", nullptr};
    PyObject *conflict = nullptr, *chosen = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(CommitMergeConflict)), &conflict, &chosen))
        return nullptr;
    // The return type is spelled out because one branch returns nullptr and the other an object
    // pointer; deduction would fail on the two types.
    return P_KorvidCall([&]() -> PyObject* {
        const auto& held = P_KorvidHolder<Korvid::CommitMergeConflict>(conflict);
        // Follows the locus path through the attachment's document type to find the type that
        // belongs there. At a root locus that is the type of the whole document, so chosen must
        // then be a full document.
        const auto declared = held->path()->checkType("CommitMergeResolution", held->attachment()->documentType());
        const std::shared_ptr<Korvid::Value> value =
            declared ? P_Korvid::checkValue(chosen, declared) : P_Korvid::requireValue(chosen);
        // Both checks answer a refused value with null; leaving here keeps it from reaching
        // Resolution::make.
        if (value == nullptr)
            return nullptr;
        return P_KorvidConstructShared(type, Resolution::make(held, value));
    });
}

PyObject* conflict(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Hands out the conflict itself through a further share, unlike chosen() below, which
        // copies.
        return P_Korvid_CommitMergeConflict_New(
            std::shared_ptr<Korvid::CommitMergeConflict>(P_KorvidHolder<Resolution>(self)->conflict()));
    });
}

// A fresh deep copy every time, so changing what it returns changes nothing.
PyObject* chosen(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"encoded", nullptr};
    // An int and not a bool, since the p unit writes an int. It starts at 1 and parsing leaves it
    // alone when the argument is missing: chosen() gives 1, chosen(encoded=[]) gives 0.
    int encoded = 1;
    // The $ makes encoded keyword-only, so chosen(False) is a TypeError.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|$p", P_KorvidKeywords(keywords), &encoded))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::valueToPython(Korvid::Value::copy(P_KorvidHolder<Resolution>(self)->chosen()), encoded != 0);
    });
}

PyMethodDef methods[] = {
    {"conflict", conflict, METH_NOARGS, "conflict($self)\n--\n\nReturn the CommitMergeConflict decreed."},
    {"chosen", P_KORVID_KEYWORDS(chosen), METH_VARARGS | METH_KEYWORDS,
     "chosen($self, *, encoded=True)\n--\n\nReturn a deep copy of the value that must survive at the locus: a "
     "native Python object when encoded, else the korvid.Value of its kind."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("CommitMergeResolution(conflict, chosen)\n--\n\n"
                                  "A decree that the value chosen must survive at the locus of a\n"
                                  "CommitMergeConflict; at a root locus it is the whole document.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitMergeResolution_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// This class has a constructor, so the flag that forbids instantiation is absent.
// Py_TPFLAGS_BASETYPE is absent too, and Python code therefore cannot subclass it.
PyType_Spec spec = {"korvid.CommitMergeResolution", sizeof(P_KorvidShared<Resolution>), 0, Py_TPFLAGS_DEFAULT,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitMergeResolution, KORVID_UNITY_ID::spec, nullptr)
