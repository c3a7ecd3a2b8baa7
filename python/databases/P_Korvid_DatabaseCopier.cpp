// The Python class korvid.DatabaseCopier: copies a flat database into another, faithfully.
#include "P_KorvidDatabases.h"

#include "P_KorvidUtilities.h"

#include "Korvid_Database.h"
#include "Korvid_DatabaseCopier.h"

P_KORVID_SHARED_FAMILY(DatabaseCopier, Korvid::DatabaseCopier)

namespace {
namespace KORVID_UNITY_ID {

// Takes any arguments and reads none.
PyObject* construct(PyTypeObject* type, PyObject*, PyObject*) {
    return P_KorvidCall([type] { return P_KorvidConstructShared(type, Korvid::DatabaseCopier::make()); });
}

PyObject* copy(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"source", "target", "progress", nullptr};
    PyTypeObject* database = P_KorvidClass(P_KORVID_CLASS(Database));
    PyObject *source = nullptr, *target = nullptr, *progress = Py_None;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!|O", P_KorvidKeywords(keywords), database, &source, database,
                                     &target, &progress))
        return nullptr;
    if (!P_KorvidUtilities::checkProgress(progress))
        return nullptr;
    return P_KorvidCall([&] {
        // The bridge, and with it the reference to the delegate, goes when
        // the call ends, whatever its outcome.
        const auto delegate = P_KorvidUtilities::progressDelegate(progress);
        const auto info = P_KorvidHolder<Korvid::DatabaseCopier>(self)->copy(
            P_KorvidHolder<Korvid::Database>(source), P_KorvidHolder<Korvid::Database>(target), delegate);
        return P_Korvid_DatabaseTransferInfo_New(info);
    });
}

PyMethodDef methods[] = {
    {"copy", P_KORVID_KEYWORDS(copy), METH_VARARGS | METH_KEYWORDS,
     "copy($self, source, target, progress=None)\n--\n\nCopy every blob (referenced or not) and every document of "
     "the Database source into the Database target, whose definitions are extended with the source's first, in "
     "one exclusive transaction on the target; report progress to progress (a StepperDelegate or None) and "
     "return the DatabaseTransferInfo of what was copied."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("DatabaseCopier()\n--\n\nCopies a flat database into another, faithfully.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_DatabaseCopier_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.DatabaseCopier", sizeof(P_KorvidShared<Korvid::DatabaseCopier>), 0, Py_TPFLAGS_DEFAULT,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(DatabaseCopier, KORVID_UNITY_ID::spec, nullptr)
