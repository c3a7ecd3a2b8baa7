// Writes and reads the kr_commit table: one row per commit, written once.
#include "Korvid_SQLiteTableCommit.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteStatement.h"

#include <algorithm>
#include <iterator>

namespace Korvid {

namespace {
const std::string kSQLiteTableCommitComponent = "Korvid.SQLiteTableCommit";

// Where the header columns start in each query that reads them: by id
// after the rowid, in the scan of all rows after rowid and commit id.
constexpr int kHeaderOfHeaderQuery = 0;
constexpr int kHeaderOfDataQuery = 1;
constexpr int kHeaderOfAllDataQuery = 2;
// The rowid, in front of the data queries.
constexpr int kRowIdOfDataQuery = 0;

// The type column of a row, as it is: a type outside the four is read too
// (it displays as "???"), and the commit's identity check then refuses the
// commit itself.
CommitType commitTypeOf(const SQLiteStatement& statement, int index) {
    return static_cast<CommitType>(statement.columnInt32(index));
}

// The header of the row a statement stands on: parent, timestamp, label,
// type and target from column `first` on.
std::shared_ptr<CommitHeader> commitHeaderOfRow(const SQLiteStatement& statement, int first,
                                                const CommitId& commitId) {
    return CommitHeader::make(commitId, statement.columnCommitId(first), statement.columnText(first + 2),
                              commitTypeOf(statement, first + 3), statement.columnCommitId(first + 4),
                              statement.columnDouble(first + 1));
}

std::optional<CommitId> onlyCommitId(const std::set<CommitId>& ids) {
    if (ids.empty())
        return std::nullopt;
    return *ids.begin();
}
} // namespace

SQLiteTableCommit::SQLiteTableCommit(SQLite& connection)
    : _connection(connection),
      _insert(connection, "INSERT OR IGNORE INTO kr_commit (commit_id, parent_id, timestamp, label, type, target_id, "
                          "data) VALUES (?,?,?,?,?,?,?)"),
      _exists(connection, "SELECT rowid FROM kr_commit WHERE commit_id=?"),
      _header(connection, "SELECT parent_id, timestamp, label, type, target_id FROM kr_commit WHERE commit_id=?"),
      _data(connection,
            "SELECT rowId, parent_id, timestamp, label, type, target_id, data FROM kr_commit WHERE commit_id=?"),
      _allData(connection,
               "SELECT rowId, commit_id, parent_id, timestamp, label, type, target_id, data FROM kr_commit"),
      _ids(connection, "SELECT commit_id FROM kr_commit"),
      _children(connection, "SELECT commit_id FROM kr_commit WHERE parent_id=?"),
      _nephews(connection, "SELECT commit_id FROM kr_commit WHERE type=3 AND target_id=?"),
      _heads(connection, "SELECT commit_id, parent_id, type, target_id FROM kr_commit"),
      _first(connection, "SELECT commit_id FROM kr_commit WHERE rowid=1"),
      _last(connection, "SELECT commit_id FROM kr_commit ORDER BY timestamp DESC, rowid DESC LIMIT 1"),
      _delete(connection, "DELETE FROM kr_commit WHERE commit_id=?"),
      _deleteOthers(connection, "DELETE FROM kr_commit WHERE commit_id<>?") {}

std::shared_ptr<CommitData> SQLiteTableCommit::commitDataOfRow(const SQLiteStatement& statement, int header,
                                                               const CommitId& commitId) const {
    const int64_t rowId = statement.columnInt64(kRowIdOfDataQuery);
    return CommitData::make(commitHeaderOfRow(statement, header, commitId),
                            SQLiteBlob::load(_connection.handle(), "kr_commit", "data", rowId));
}

void SQLiteTableCommit::createTable() {
    _connection.checkHandle(kSQLiteTableCommitComponent, "createTable");
    _connection.exec("CREATE TABLE IF NOT EXISTS kr_commit (commit_id TEXT PRIMARY KEY, parent_id TEXT, timestamp "
                     "REAL, label TEXT, type INTEGER, target_id TEXT, data BLOB) STRICT");
}

bool SQLiteTableCommit::hasTables() {
    _connection.checkHandle(kSQLiteTableCommitComponent, "hasTables");
    static const std::set<std::string> required = {"kr_blob", "kr_commit", "kr_metadata"};
    const std::set<std::string> tables = _connection.tables();
    return std::includes(tables.begin(), tables.end(), required.begin(), required.end());
}

bool SQLiteTableCommit::createCommitData(const std::shared_ptr<CommitData>& commitData) {
    sqlite3* handle = _connection.checkHandle(kSQLiteTableCommitComponent, "createCommitData");
    if (!commitData || !commitData->header())
        throw ContainerErrors::unexpectedNullValue(kSQLiteTableCommitComponent, "createCommitData");
    const CommitHeader& header = *commitData->header();
    const Blob& data = commitData->data();
    return _connection.savepoint([&] {
        SQLiteStatement statement(handle);
        statement.prepare(_insert);
        statement.bindText(1, header.commitId());
        statement.bindText(2, header.parentCommitId());
        statement.bindDouble(3, header.timestamp());
        statement.bindText(4, header.label());
        statement.bindInt32(5, static_cast<int32_t>(header.commitType()));
        statement.bindText(6, header.targetCommitId());
        statement.bindZeroBlob(7, data.size());
        statement.step();
        const bool inserted = _connection.changes() != 0;
        if (inserted && !data.empty()) {
            _connection.afterInsert(kSQLiteTableCommitComponent);
            SQLiteBlob::store(handle, "kr_commit", "data", _connection.lastInsertRowId(), data.data(), data.size(),
                              kSQLiteTableCommitComponent, "createCommitData");
        }
        return inserted;
    });
}

bool SQLiteTableCommit::commitExists(const CommitId& commitId) {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableCommitComponent, "commitExists"));
    statement.prepare(_exists);
    statement.bindText(1, commitId);
    return statement.step();
}

std::shared_ptr<CommitHeader> SQLiteTableCommit::commitHeader(const CommitId& commitId) {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableCommitComponent, "commitHeader"));
    statement.prepare(_header);
    statement.bindText(1, commitId);
    if (!statement.step())
        return nullptr;
    return commitHeaderOfRow(statement, kHeaderOfHeaderQuery, commitId);
}

std::shared_ptr<CommitData> SQLiteTableCommit::commitData(const CommitId& commitId) {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableCommitComponent, "commitData"));
    statement.prepare(_data);
    statement.bindText(1, commitId);
    if (!statement.step())
        return nullptr;
    return commitDataOfRow(statement, kHeaderOfDataQuery, commitId);
}

std::vector<std::shared_ptr<CommitData>> SQLiteTableCommit::commitDatas(const std::set<CommitId>& commitIds) {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableCommitComponent, "commitDatas"));
    statement.prepare(_data);
    std::vector<std::shared_ptr<CommitData>> datas;
    for (const CommitId& commitId : commitIds) {
        statement.bindText(1, commitId);
        if (statement.step())
            datas.push_back(commitDataOfRow(statement, kHeaderOfDataQuery, commitId));
        statement.reset();
    }
    return datas;
}

std::vector<std::shared_ptr<CommitData>> SQLiteTableCommit::commitDatas() {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableCommitComponent, "commitDatas"));
    statement.prepare(_allData);
    std::vector<std::shared_ptr<CommitData>> datas;
    while (statement.step())
        datas.push_back(commitDataOfRow(statement, kHeaderOfAllDataQuery, statement.columnCommitId(1)));
    return datas;
}

std::set<CommitId> SQLiteTableCommit::commitIds(SQLiteKeptStatement& query, const std::optional<CommitId>& parameter) {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableCommitComponent, "commitIds"));
    statement.prepare(query);
    if (parameter)
        statement.bindText(1, *parameter);
    std::set<CommitId> ids;
    while (statement.step())
        ids.insert(statement.columnCommitId(0));
    return ids;
}

std::set<CommitId> SQLiteTableCommit::commitIds() {
    _connection.checkHandle(kSQLiteTableCommitComponent, "commitIds");
    return commitIds(_ids, std::nullopt);
}

std::set<CommitId> SQLiteTableCommit::childrenCommitIds(const CommitId& commitId) {
    return commitIds(_children, commitId);
}

std::set<CommitId> SQLiteTableCommit::nephewCommitIds(const CommitId& commitId) {
    return commitIds(_nephews, commitId);
}

std::set<CommitId> SQLiteTableCommit::headCommitIds() {
    SQLiteStatement statement(_connection.checkHandle(kSQLiteTableCommitComponent, "headCommitIds"));
    statement.prepare(_heads);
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

std::optional<CommitId> SQLiteTableCommit::firstCommitId() {
    _connection.checkHandle(kSQLiteTableCommitComponent, "firstCommitId");
    return onlyCommitId(commitIds(_first, std::nullopt));
}

std::optional<CommitId> SQLiteTableCommit::lastCommitId() {
    _connection.checkHandle(kSQLiteTableCommitComponent, "lastCommitId");
    return onlyCommitId(commitIds(_last, std::nullopt));
}

void SQLiteTableCommit::deleteCommit(const CommitId& commitId) {
    SQLiteStatement statement(_connection.handle());
    statement.prepare(_delete);
    statement.bindText(1, commitId);
    statement.step();
}

void SQLiteTableCommit::resetCommits() {
    const std::optional<CommitId> first = firstCommitId();
    if (!first)
        return;
    SQLiteStatement statement(_connection.handle());
    statement.prepare(_deleteOthers);
    statement.bindText(1, *first);
    statement.step();
}

} // namespace Korvid
