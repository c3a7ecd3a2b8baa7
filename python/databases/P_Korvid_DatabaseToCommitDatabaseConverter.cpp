// The Python class korvid.DatabaseToCommitDatabaseConverter: a flat database as one commit.
#include "P_KorvidDatabases.h"

#include "P_KorvidCommits.h"
#include "P_KorvidUtilities.h"

#include "Korvid_CommitDatabase.h"
#include "Korvid_Database.h"
#include "Korvid_DatabaseToCommitDatabaseConverter.h"

P_KORVID_SHARED_FAMILY(DatabaseToCommitDatabaseConverter, Korvid::DatabaseToCommitDatabaseConverter)

namespace {
namespace KORVID_UNITY_ID {

using Converter = Korvid::DatabaseToCommitDatabaseConverter;

// Takes any arguments and reads none.
PyObject* construct(PyTypeObject* type, PyObject*, PyObject*) {
    return P_KorvidCall([type] { return P_KorvidConstructShared(type, Converter::make()); });
}

PyObject* convert(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"source", "target", "label", "progress", nullptr};
    PyObject *source = nullptr, *target = nullptr, *progress = Py_None;
    const char* label = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!s|O", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(Database)), &source,
                                     P_KorvidCommits::commitDatabaseClass(), &target, &label, &progress))
        return nullptr;
    if (!P_KorvidUtilities::checkProgress(progress))
        return nullptr;
    return P_KorvidCall([&] {
        const auto info = P_KorvidHolder<Converter>(self)->convert(P_KorvidHolder<Korvid::Database>(source),
                                                                  P_KorvidHolder<Korvid::CommitDatabase>(target),
                                                                  label, P_KorvidUtilities::progressDelegate(progress));
        return P_Korvid_DatabaseTransferInfo_New(info);
    });
}

PyMethodDef methods[] = {
    {"convert", P_KORVID_KEYWORDS(convert), METH_VARARGS | METH_KEYWORDS,
     "convert($self, source, target, label, progress=None)\n--\n\nWrite every document of the Database source "
     "into the CommitDatabase target as one commit labelled label, with no parent, after extending the target's "
     "definitions with the source's and copying the blobs the documents refer to; report progress to progress "
     "(a StepperDelegate or None) and return the DatabaseTransferInfo of what was transferred."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("DatabaseToCommitDatabaseConverter()\n--\n\n"
                                  "Brings a flat database under version control: its whole state becomes\n"
                                  "one commit of a commit database.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_DatabaseToCommitDatabaseConverter_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.DatabaseToCommitDatabaseConverter", sizeof(P_KorvidShared<Converter>), 0,
                    Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(DatabaseToCommitDatabaseConverter, KORVID_UNITY_ID::spec, nullptr)
