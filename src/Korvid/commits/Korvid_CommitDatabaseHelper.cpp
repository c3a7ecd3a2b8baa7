/*
 * Folds the heads of a commit database into one through a chain of merges, and walks from a commit
 * towards later ones. The merging call without an anchor picks one and hands over to the anchored
 * call, which owns the transaction; the walks only read.
 */
#include "Korvid_CommitDatabaseHelper.h"

#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_SQLiteErrors.h"

#include <vector>

namespace Korvid {

namespace {
const std::string kCommitDatabaseHelperComponent = "Korvid.CommitDatabaseHelper";
}

std::optional<CommitId> CommitDatabaseHelper::reduceHeads(const std::shared_ptr<CommitDatabase>& database,
                                                          const CommitId& anchor) {
    const auto& storage = database->commitDatabasing();
    // Checked before the try, so the rollback below can't undo a transaction the caller began.
    if (storage->inTransaction())
        throw SQLiteErrors::transactionInProgress(kCommitDatabaseHelperComponent, "reduceHeads");
    storage->beginTransaction(TransactionMode::Exclusive);
    std::vector<CommitId> written;
    try {
        // Read under the exclusive lock, so no other connection adds a head between this read and
        // the merges.
        std::set<CommitId> heads = database->headCommitIds();
        if (heads.size() <= 1) {
            storage->commit();
            return std::nullopt;
        }
        if (heads.erase(anchor) == 0)
            throw CommitErrors::notAHead(kCommitDatabaseHelperComponent, anchor);
        // With heads a, b, c and anchor b: b merges a into m1, m1 merges c into m2, and m2 is
        // returned.
        CommitId current = anchor;
        for (const CommitId& head : heads) {
            current = database->mergeCommit("merge of " + head.encoded(), current, head);
            written.push_back(current);
        }
        storage->commit();
        return current;
    } catch (...) {
        // A failing rollback is swallowed, so the merges are still forgotten and the first error
        // is the one rethrown.
        try {
            storage->rollback();
        } catch (...) {
        }
        for (const CommitId& merge : written)
            database->forgetCommit(merge);
        throw;
    }
}

std::optional<CommitId> CommitDatabaseHelper::reduceHeads(const std::shared_ptr<CommitDatabase>& database) {
    const std::optional<CommitId> last = database->lastCommitId();
    if (!last)
        return std::nullopt;
    return reduceHeads(database, *last);
}

CommitId CommitDatabaseHelper::fastForward(const std::shared_ptr<CommitDatabase>& database, const CommitId& start) {
    CommitId current = start;
    for (;;) {
        const std::set<CommitId> children = database->childrenCommitIds(current);
        if (!children.empty()) {
            current = *children.begin();
            continue;
        }
        const std::set<CommitId> nephews = database->nephewCommitIds(current);
        if (nephews.empty())
            return current;
        current = *nephews.begin();
    }
}

CommitId CommitDatabaseHelper::forward(const std::shared_ptr<CommitDatabase>& database, const CommitId& start) {
    // A single head is returned even if start does not lead to it.
    const std::set<CommitId> heads = database->headCommitIds();
    if (heads.size() == 1)
        return *heads.begin();
    return fastForward(database, start);
}

} // namespace Korvid
