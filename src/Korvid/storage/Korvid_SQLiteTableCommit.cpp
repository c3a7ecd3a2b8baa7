#include "Korvid_SQLiteTableCommit.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteSavepoint.h"
#include "Korvid_SQLiteStatement.h"

#include <algorithm>
#include <iterator>

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.SQLiteTableCommit";
const std::string kCommitDataQuery =
    "SELECT rowId, parent_id, timestamp, label, type, target_id, data FROM kr_commit WHERE commit_id=?";

// The type column of a row: one of the four kinds, else the row is refused.
CommitType commitTypeOf(const SQLiteStatement& statement, int index) {
    const int32_t type = statement.columnInt32(index);
    if (type < static_cast<int32_t>(CommitType::Mutations) || type > static_cast<int32_t>(CommitType::Merge))
        throw SQLiteErrors::corruptedRow(kComponent, "kr_commit", "type", std::to_string(type), "a commit type");
    return static_cast<CommitType>(type);
}

// The header and data of the row a statement stands on: the rowid at
// column `first`, then parent, timestamp, label, type and target.
std::shared_ptr<CommitData> commitDataOfRow(sqlite3* handle, const SQLiteStatement& statement, int first,
                                            const CommitId& commitId) {
    const int64_t rowId = statement.columnInt64(first);
    auto header = CommitHeader::make(commitId, statement.columnCommitId(first + 1), statement.columnText(first + 3),
                                     commitTypeOf(statement, first + 4),
                                     statement.columnCommitId(first + 5), statement.columnDouble(first + 2));
    return CommitData::make(std::move(header), SQLiteBlob::load(handle, "kr_commit", "data", rowId));
}

std::optional<CommitId> onlyCommitId(const std::set<CommitId>& ids) {
    if (ids.empty())
        return std::nullopt;
    return *ids.begin();
}
} // namespace

void SQLiteTableCommit::createTable(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kComponent, "createTable");
    connection->exec("CREATE TABLE IF NOT EXISTS kr_commit (commit_id TEXT PRIMARY KEY, parent_id TEXT, timestamp "
                     "REAL, label TEXT, type INTEGER, target_id TEXT, data BLOB) STRICT");
}

bool SQLiteTableCommit::hasTables(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kComponent, "hasTables");
    static const std::set<std::string> required = {"kr_blob", "kr_commit", "kr_metadata"};
    const std::set<std::string> tables = connection->tables();
    return std::includes(tables.begin(), tables.end(), required.begin(), required.end());
}

bool SQLiteTableCommit::createCommitData(const std::shared_ptr<SQLite>& connection,
                                         const std::shared_ptr<CommitData>& commitData) {
    sqlite3* handle = connection->checkHandle(kComponent, "createCommitData");
    if (!commitData || !commitData->header())
        throw ContainerErrors::unexpectedNullValue(kComponent, "createCommitData");
    const CommitHeader& header = *commitData->header();
    const Blob& data = commitData->data();
    return SQLiteSavepoint::run(*connection, [&] {
        SQLiteStatement statement(handle);
        statement.prepare(*connection, "INSERT OR IGNORE INTO kr_commit (commit_id, parent_id, timestamp, label, "
                                       "type, target_id, data) VALUES (?,?,?,?,?,?,?)");
        statement.bindText(1, header.commitId());
        statement.bindText(2, header.parentCommitId());
        statement.bindDouble(3, header.timestamp());
        statement.bindText(4, header.label());
        statement.bindInt32(5, static_cast<int32_t>(header.commitType()));
        statement.bindText(6, header.targetCommitId());
        statement.bindZeroBlob(7, data.size());
        statement.step();
        const bool inserted = connection->changes() != 0;
        if (inserted && !data.empty()) {
            SQLiteSavepoint::afterInsert(kComponent);
            SQLiteBlob::store(handle, "kr_commit", "data", connection->lastInsertRowId(), data.data(), data.size(),
                              kComponent, "createCommitData");
        }
        return inserted;
    });
}

bool SQLiteTableCommit::commitExists(const std::shared_ptr<SQLite>& connection, const CommitId& commitId) {
    connection->checkHandle(kComponent, "commitExists");
    return connection->rowId("kr_commit", "commit_id", commitId.encoded()).has_value();
}

std::shared_ptr<CommitHeader> SQLiteTableCommit::commitHeader(const std::shared_ptr<SQLite>& connection,
                                                              const CommitId& commitId) {
    SQLiteStatement statement(connection->checkHandle(kComponent, "commitHeader"));
    statement.prepare(*connection,
                      "SELECT parent_id, timestamp, label, type, target_id FROM kr_commit WHERE commit_id=?");
    statement.bindText(1, commitId);
    if (!statement.step())
        return nullptr;
    return CommitHeader::make(commitId, statement.columnCommitId(0), statement.columnText(2),
                              commitTypeOf(statement, 3), statement.columnCommitId(4),
                              statement.columnDouble(1));
}

std::shared_ptr<CommitData> SQLiteTableCommit::commitData(const std::shared_ptr<SQLite>& connection,
                                                          const CommitId& commitId) {
    sqlite3* handle = connection->checkHandle(kComponent, "commitData");
    SQLiteStatement statement(handle);
    statement.prepare(*connection, kCommitDataQuery);
    statement.bindText(1, commitId);
    if (!statement.step())
        return nullptr;
    return commitDataOfRow(handle, statement, 0, commitId);
}

std::vector<std::shared_ptr<CommitData>> SQLiteTableCommit::commitDatas(const std::shared_ptr<SQLite>& connection,
                                                                        const std::set<CommitId>& commitIds) {
    sqlite3* handle = connection->checkHandle(kComponent, "commitDatas");
    SQLiteStatement statement(handle);
    statement.prepare(*connection, kCommitDataQuery);
    std::vector<std::shared_ptr<CommitData>> datas;
    for (const CommitId& commitId : commitIds) {
        statement.bindText(1, commitId);
        if (statement.step())
            datas.push_back(commitDataOfRow(handle, statement, 0, commitId));
        statement.reset();
    }
    return datas;
}

std::vector<std::shared_ptr<CommitData>> SQLiteTableCommit::commitDatas(const std::shared_ptr<SQLite>& connection) {
    sqlite3* handle = connection->checkHandle(kComponent, "commitDatas");
    SQLiteStatement statement(handle);
    statement.prepare(*connection,
                      "SELECT rowId, commit_id, parent_id, timestamp, label, type, target_id, data FROM kr_commit");
    std::vector<std::shared_ptr<CommitData>> datas;
    while (statement.step()) {
        // Columns shift by one: the commit id sits between rowid and parent.
        const int64_t rowId = statement.columnInt64(0);
        auto header = CommitHeader::make(statement.columnCommitId(1), statement.columnCommitId(2),
                                         statement.columnText(4), commitTypeOf(statement, 5),
                                         statement.columnCommitId(6), statement.columnDouble(3));
        datas.push_back(CommitData::make(std::move(header), SQLiteBlob::load(handle, "kr_commit", "data", rowId)));
    }
    return datas;
}

std::set<CommitId> SQLiteTableCommit::commitIds(const std::shared_ptr<SQLite>& connection, const std::string& sql,
                                                const std::optional<CommitId>& parameter) {
    SQLiteStatement statement(connection->checkHandle(kComponent, "commitIds"));
    statement.prepare(sql);
    if (parameter)
        statement.bindText(1, *parameter);
    std::set<CommitId> ids;
    while (statement.step())
        ids.insert(statement.columnCommitId(0));
    return ids;
}

std::set<CommitId> SQLiteTableCommit::commitIds(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kComponent, "commitIds");
    return commitIds(connection, "SELECT commit_id FROM kr_commit", std::nullopt);
}

std::set<CommitId> SQLiteTableCommit::childrenCommitIds(const std::shared_ptr<SQLite>& connection,
                                                        const CommitId& commitId) {
    return commitIds(connection, "SELECT commit_id FROM kr_commit WHERE parent_id=?", commitId);
}

std::set<CommitId> SQLiteTableCommit::nephewCommitIds(const std::shared_ptr<SQLite>& connection,
                                                      const CommitId& commitId) {
    return commitIds(connection, "SELECT commit_id FROM kr_commit WHERE type=3 AND target_id=?", commitId);
}

std::set<CommitId> SQLiteTableCommit::headCommitIds(const std::shared_ptr<SQLite>& connection) {
    SQLiteStatement statement(connection->checkHandle(kComponent, "headCommitIds"));
    statement.prepare(*connection, "SELECT commit_id, parent_id, type, target_id FROM kr_commit");
    std::set<CommitId> all;
    std::set<CommitId> used;
    while (statement.step()) {
        all.insert(statement.columnCommitId(0));
        used.insert(statement.columnCommitId(1));
        if (statement.columnInt32(2) == static_cast<int32_t>(CommitType::Merge))
            used.insert(statement.columnCommitId(3));
    }
    std::set<CommitId> heads;
    std::set_difference(all.begin(), all.end(), used.begin(), used.end(), std::inserter(heads, heads.end()));
    return heads;
}

std::optional<CommitId> SQLiteTableCommit::firstCommitId(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kComponent, "firstCommitId");
    return onlyCommitId(commitIds(connection, "SELECT commit_id FROM kr_commit WHERE rowid=1", std::nullopt));
}

std::optional<CommitId> SQLiteTableCommit::lastCommitId(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kComponent, "lastCommitId");
    return onlyCommitId(commitIds(
        connection, "SELECT commit_id FROM kr_commit ORDER BY timestamp DESC, rowid DESC LIMIT 1", std::nullopt));
}

void SQLiteTableCommit::deleteCommit(const std::shared_ptr<SQLite>& connection, const CommitId& commitId) {
    SQLiteStatement statement(connection->handle());
    statement.prepare(*connection, "DELETE FROM kr_commit WHERE commit_id=?");
    statement.bindText(1, commitId);
    statement.step();
}

void SQLiteTableCommit::resetCommits(const std::shared_ptr<SQLite>& connection) {
    const std::optional<CommitId> first = firstCommitId(connection);
    if (!first)
        return;
    SQLiteStatement statement(connection->handle());
    statement.prepare(*connection, "DELETE FROM kr_commit WHERE commit_id<>?");
    statement.bindText(1, *first);
    statement.step();
}

} // namespace Korvid
