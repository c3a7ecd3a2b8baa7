// What the commit bindings share: the commit id argument and the wrapping of merge conflicts.
#include "P_KorvidCommits.h"

#include "P_KorvidFamilies.h"

#include "P_KorvidWrap.h"

#include "Korvid_CommitMergeConflict.h"
#include "Korvid_ValueCommitId.h"

namespace P_KorvidCommits {

PyTypeObject* commitIdClass() { return P_KorvidClass(P_KORVID_CLASS(ValueCommitId)); }

PyTypeObject* commitDatabaseClass() { return P_KorvidClass(P_KORVID_CLASS(CommitDatabase)); }

const Korvid::CommitId& commitIdOf(PyObject* id) {
    return Korvid::ValueCommitId::cast(P_KorvidHolder<Korvid::Value>(id))->commitId();
}

bool parseCommitId(PyObject* args, PyObject* kwargs, const char* keyword, PyObject*& id) {
    const char* keywords[] = {keyword, nullptr};
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords), commitIdClass(), &id) != 0;
}

PyObject* wrapConflicts(const std::vector<std::shared_ptr<Korvid::CommitMergeConflict>>& conflicts) {
    return P_Korvid::listToPython(conflicts, [](std::shared_ptr<Korvid::CommitMergeConflict> conflict) {
        return P_Korvid_CommitMergeConflict_New(std::move(conflict));
    });
}

} // namespace P_KorvidCommits
