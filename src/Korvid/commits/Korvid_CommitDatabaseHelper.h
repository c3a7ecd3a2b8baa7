#pragma once

#include "Korvid_CommitId.h"

#include <memory>
#include <optional>

namespace Korvid {

class CommitDatabase;

// Moves along the DAG of one commit database and folds several heads into
// one. Sets of ids are taken smallest first (the ids' byte order). Errors
// name "Korvid.CommitDatabaseHelper".
class CommitDatabaseHelper {
public:
    CommitDatabaseHelper() = delete;

    // With two heads or more, merges every other head, smallest first, into
    // the anchor's line ("merge of " and the head's 40 digits), all in one
    // Exclusive transaction, and returns the last Merge commit; empty with
    // one head or none (the anchor is then not looked at). The anchor must
    // be a head (CommitErrors 11); refused inside a transaction (SQLiteErrors
    // 20). A failure rolls back every Merge commit of the run.
    static std::optional<CommitId> reduceHeads(const std::shared_ptr<CommitDatabase>& database,
                                               const CommitId& anchor);
    // Anchored at the last commit; empty, with no transaction, for an empty
    // database.
    static std::optional<CommitId> reduceHeads(const std::shared_ptr<CommitDatabase>& database);
    // Follows the smallest child, else the smallest nephew, until neither
    // exists. An id not stored comes back unchanged.
    static CommitId fastForward(const std::shared_ptr<CommitDatabase>& database, const CommitId& start);
    // The single head when there is exactly one, else fastForward.
    static CommitId forward(const std::shared_ptr<CommitDatabase>& database, const CommitId& start);
};

} // namespace Korvid
