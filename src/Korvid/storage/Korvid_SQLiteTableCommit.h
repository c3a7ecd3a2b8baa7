#pragma once

#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitId.h"
#include "Korvid_SQLite.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace Korvid {

class SQLiteStoredRow;

// The commits of a commit database, table kr_commit: one row per commit,
// written once. Rowid 1 is the first commit stored. No instances: static
// functions over the shared connection, under the component
// "Korvid.SQLiteTableCommit". Its statements are the connection's: kept in
// the connection's slots, prepared at their first use and finalized when it
// closes. No transaction of its own beyond the savepoint that keeps a
// commit's insert and data together.
class SQLiteTableCommit {
public:
    SQLiteTableCommit() = delete;

    static void createTable(const std::shared_ptr<SQLite>& connection);
    // kr_blob, kr_commit and kr_metadata are all present (others may be).
    static bool hasTables(const std::shared_ptr<SQLite>& connection);
    // False, and nothing changed, when the commit id is stored already.
    static bool createCommitData(const std::shared_ptr<SQLite>& connection,
                                 const std::shared_ptr<CommitData>& commitData);
    static bool commitExists(const std::shared_ptr<SQLite>& connection, const CommitId& commitId);
    // A commit's links as its row holds them, with the rowid: a row is
    // stored after the rows it names as parent and merge target.
    struct Links {
        int64_t rowId;
        CommitId parentCommitId;
        CommitType commitType;
        CommitId targetCommitId;
    };
    // None when absent.
    static std::optional<Links> commitLinks(const std::shared_ptr<SQLite>& connection, const CommitId& commitId);
    // The links of the rows from rowid `highest` down to `lowest`, each with
    // its commit id, newest first, in one pass, until `visit` returns false.
    // A row that a look-up by its id would not find, or whose links do not
    // read, is left out.
    using LinksVisit = std::function<bool(const CommitId& commitId, const Links& links)>;
    static void commitLinksDown(const std::shared_ptr<SQLite>& connection, int64_t highest, int64_t lowest,
                                const LinksVisit& visit);
    // As commitLinksDown, each row with its data when it holds at most
    // `largest` bytes (else null: a large row's data is not read).
    using SmallDataVisit = std::function<bool(const CommitId& commitId, const Links& links, const Blob* data)>;
    static void commitSmallDataDown(const std::shared_ptr<SQLite>& connection, int64_t highest, int64_t lowest,
                                    int64_t largest, const SmallDataVisit& visit);
    // The data of the row at `rowId`; none when there is no such row or its
    // data is not a BLOB.
    static std::optional<Blob> commitDataAt(const std::shared_ptr<SQLite>& connection, int64_t rowId);
    // As commitLinksDown, each row whole, its header and data, with its
    // rowid; a row whose data is not a BLOB, or without a label or a
    // timestamp, is left out too.
    using RecordVisit = std::function<bool(const std::shared_ptr<CommitData>& commitData, int64_t rowId)>;
    static void commitRecordsDown(const std::shared_ptr<SQLite>& connection, int64_t highest, int64_t lowest,
                                  const RecordVisit& visit);
    // Null when absent.
    static std::shared_ptr<CommitHeader> commitHeader(const std::shared_ptr<SQLite>& connection,
                                                      const CommitId& commitId);
    static std::shared_ptr<CommitData> commitData(const std::shared_ptr<SQLite>& connection, const CommitId& commitId);
    // The stored ones of the ids, in the set's order.
    static std::vector<std::shared_ptr<CommitData>> commitDatas(const std::shared_ptr<SQLite>& connection,
                                                                const std::set<CommitId>& commitIds);
    // Every row, in SQLite's scan order.
    static std::vector<std::shared_ptr<CommitData>> commitDatas(const std::shared_ptr<SQLite>& connection);
    static std::set<CommitId> commitIds(const std::shared_ptr<SQLite>& connection);
    // Tested under the operation "commitIds", as every id query.
    static std::set<CommitId> childrenCommitIds(const std::shared_ptr<SQLite>& connection, const CommitId& commitId);
    // The Merge commits whose target is the id.
    static std::set<CommitId> nephewCommitIds(const std::shared_ptr<SQLite>& connection, const CommitId& commitId);
    // Ids that no row names as parent and no Merge row names as target.
    static std::set<CommitId> headCommitIds(const std::shared_ptr<SQLite>& connection);
    static std::optional<CommitId> firstCommitId(const std::shared_ptr<SQLite>& connection);
    // Greatest timestamp, the later row breaking ties.
    static std::optional<CommitId> lastCommitId(const std::shared_ptr<SQLite>& connection);
    // No check, no cascade; tests no handle (a closed one fails in the
    // statement's prepare).
    static void deleteCommit(const std::shared_ptr<SQLite>& connection, const CommitId& commitId);
    // Deletes every row but the first commit's; nothing without one.
    static void resetCommits(const std::shared_ptr<SQLite>& connection);

private:
    // The shared id query: column 0 of every row of the slot's query, with
    // the id bound to its one parameter when given.
    static std::set<CommitId> commitIds(const std::shared_ptr<SQLite>& connection, SQLiteKeptStatement::Slot query,
                                        const std::optional<CommitId>& parameter);
    // The pass of a scan over the slot's query (`third` bound to its third
    // parameter), each row with what it read of it.
    using RowVisit = std::function<bool(const SQLiteStoredRow& row, const CommitId& commitId, const Links& links)>;
    static void rowsDown(const std::shared_ptr<SQLite>& connection, SQLiteKeptStatement::Slot slot, const char* context,
                         int64_t highest, int64_t lowest, const RowVisit& visit,
                         std::optional<int64_t> third = std::nullopt);
};

} // namespace Korvid
