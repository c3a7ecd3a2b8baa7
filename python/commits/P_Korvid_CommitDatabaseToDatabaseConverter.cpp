// The Python class korvid.CommitDatabaseToDatabaseConverter: one commit's state as a flat database.
#include "P_KorvidCommits.h"

#include "P_KorvidDatabases.h"
#include "P_KorvidUtilities.h"

#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseToDatabaseConverter.h"
#include "Korvid_Database.h"

P_KORVID_SHARED_FAMILY(CommitDatabaseToDatabaseConverter, Korvid::CommitDatabaseToDatabaseConverter)

namespace {
namespace KORVID_UNITY_ID {

using Converter = Korvid::CommitDatabaseToDatabaseConverter;

// Takes any arguments and reads none.
PyObject* construct(PyTypeObject* type, PyObject*, PyObject*) {
    // make() needs nothing from the caller, because the source, the commit and the target are all
    // given to convert() instead.
    return P_KorvidCall([type] { return P_KorvidConstructShared(type, Converter::make()); });
}

// Arguments are checked in two steps before the converter runs, first by the parser and then by
// checkProgress. A wrong type therefore returns early and leaves the target untouched.
PyObject* convert(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"source", "commit_id", "target", "progress", nullptr};
    // The parser stores borrowed references here, so nothing is released on any path. Starting
    // progress at Py_None makes an omitted argument and an explicit None behave alike.
    PyObject *source = nullptr, *id = nullptr, *target = nullptr, *progress = Py_None;
    // Each O! consumes a class and then a destination, in the order of the format. The arguments
    // are variadic, so the compiler does not notice a swapped pair.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O!|O", P_KorvidKeywords(keywords),
                                     P_KorvidCommits::commitDatabaseClass(), &source,
                                     P_KorvidCommits::commitIdClass(), &id,
                                     P_KorvidClass(P_KORVID_CLASS(Database)), &target, &progress))
        return nullptr;
    // The plain O in the format accepts any object, so progress needs this check of its own before
    // progressDelegate uses it.
    if (!P_KorvidUtilities::checkProgress(progress))
        return nullptr;
    return P_KorvidCall([&] {
        const auto counts = P_KorvidHolder<Converter>(self)->convert(
            P_KorvidHolder<Korvid::CommitDatabase>(source), P_KorvidCommits::commitIdOf(id),
            P_KorvidHolder<Korvid::Database>(target), P_KorvidUtilities::progressDelegate(progress));
        // Both counts become int64_t, so exchanging first and second would still compile and would
        // silently report them the wrong way round.
        return P_Korvid_DatabaseTransferInfo_New(static_cast<int64_t>(counts.first),
                                                 static_cast<int64_t>(counts.second));
    });
}

PyMethodDef methods[] = {
    {"convert", P_KORVID_KEYWORDS(convert), METH_VARARGS | METH_KEYWORDS,
     "convert($self, source, commit_id, target, progress=None)\n--\n\nWrite the state the CommitDatabase source "
     "reaches at commit_id into the Database target, after extending the target's definitions with the source's, "
     "with the blobs the documents refer to, in one exclusive transaction; report progress to progress (a "
     "StepperDelegate or None) and return the DatabaseTransferInfo of what was transferred."},
    {nullptr, nullptr, 0, nullptr},
};

// With its own Py_tp_new and no Py_tp_init, the type inherits an object.__init__ that lets surplus
// arguments pass, which is why construct can ignore them.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("CommitDatabaseToDatabaseConverter()\n--\n\n"
                                  "Materializes the state of one commit as a flat Database without history.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitDatabaseToDatabaseConverter_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Without Py_TPFLAGS_BASETYPE, Python code cannot subclass the converter.
PyType_Spec spec = {"korvid.CommitDatabaseToDatabaseConverter", sizeof(P_KorvidShared<Converter>), 0,
                    Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitDatabaseToDatabaseConverter, KORVID_UNITY_ID::spec, nullptr)
