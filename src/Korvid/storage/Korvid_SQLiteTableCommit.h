#pragma once

#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitId.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteKeptStatement.h"

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace Korvid {

class SQLiteStatement;

// The commits of a commit database, table kr_commit: one row per commit,
// written once. Rowid 1 is the first commit stored. Over a borrowed
// connection, which must outlive it; owns its statements. No transaction
// of its own beyond the savepoint that keeps a commit's insert and data
// together.
class SQLiteTableCommit {
public:
    explicit SQLiteTableCommit(SQLite& connection);
    SQLiteTableCommit(const SQLiteTableCommit&) = delete;
    SQLiteTableCommit& operator=(const SQLiteTableCommit&) = delete;

    void createTable();
    // kr_blob, kr_commit and kr_metadata are all present (others may be).
    bool hasTables();
    // False, and nothing changed, when the commit id is stored already.
    bool createCommitData(const std::shared_ptr<CommitData>& commitData);
    bool commitExists(const CommitId& commitId);
    // Null when absent.
    std::shared_ptr<CommitHeader> commitHeader(const CommitId& commitId);
    std::shared_ptr<CommitData> commitData(const CommitId& commitId);
    // The stored ones of the ids, in the set's order.
    std::vector<std::shared_ptr<CommitData>> commitDatas(const std::set<CommitId>& commitIds);
    // Every row, in SQLite's scan order.
    std::vector<std::shared_ptr<CommitData>> commitDatas();
    std::set<CommitId> commitIds();
    std::set<CommitId> childrenCommitIds(const CommitId& commitId);
    // The Merge commits whose target is the id.
    std::set<CommitId> nephewCommitIds(const CommitId& commitId);
    // Ids that no row names as parent and no Merge row names as target.
    std::set<CommitId> headCommitIds();
    std::optional<CommitId> firstCommitId();
    // Greatest timestamp, the later row breaking ties.
    std::optional<CommitId> lastCommitId();
    // No check, no cascade.
    void deleteCommit(const CommitId& commitId);
    // Deletes every row but the first commit's; nothing without one.
    void resetCommits();

private:
    // The shared id query: column 0 of every row, with the id bound to its
    // one parameter when given.
    std::set<CommitId> commitIds(SQLiteKeptStatement& query, const std::optional<CommitId>& parameter);
    // The header and data of the row a data query stands on.
    std::shared_ptr<CommitData> commitDataOfRow(const SQLiteStatement& statement, int header,
                                                const CommitId& commitId) const;

    SQLite& _connection;
    SQLiteKeptStatement _insert;
    SQLiteKeptStatement _exists;
    SQLiteKeptStatement _header;
    SQLiteKeptStatement _data;
    SQLiteKeptStatement _allData;
    SQLiteKeptStatement _ids;
    SQLiteKeptStatement _children;
    SQLiteKeptStatement _nephews;
    SQLiteKeptStatement _heads;
    SQLiteKeptStatement _first;
    SQLiteKeptStatement _last;
    SQLiteKeptStatement _delete;
    SQLiteKeptStatement _deleteOthers;
};

} // namespace Korvid
