// Writes and reads the kr_commit table: one row per commit, written once.
#include "Korvid_SQLiteTableCommit.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteStoredRow.h"
#include "Korvid_SharedBlocks.h"

#include <algorithm>
#include <unordered_set>

namespace Korvid {

namespace {
const std::string kSQLiteTableCommitComponent = "Korvid.SQLiteTableCommit";
using CommitSlot = SQLiteKeptStatement::Slot;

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
CommitType commitTypeOf(const SQLiteStoredRow& row, int index) { return static_cast<CommitType>(row.int32(index)); }

// The header of the row a statement stands on: parent, timestamp, label,
// type and target from column `first` on.
std::shared_ptr<CommitHeader> commitHeaderOfRow(const SQLiteStoredRow& row, int first, const CommitId& commitId) {
    return CommitHeader::make(commitId, row.commitId(first), row.text(first + 2), commitTypeOf(row, first + 3),
                              row.commitId(first + 4), row.real(first + 1));
}

// The header and data of the row a data query stands on.
std::shared_ptr<CommitData> commitDataOfRow(SQLite& connection, const SQLiteStoredRow& row, int header,
                                            const CommitId& commitId) {
    const int64_t rowId = row.int64(kRowIdOfDataQuery);
    return CommitData::make(commitHeaderOfRow(row, header, commitId),
                            SQLiteBlob::load(connection.handle(), "kr_commit", "data", rowId));
}

std::optional<CommitId> onlyCommitId(const std::set<CommitId>& ids) {
    if (ids.empty())
        return std::nullopt;
    return *ids.begin();
}
} // namespace

void SQLiteTableCommit::createTable(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kSQLiteTableCommitComponent, "createTable");
    connection->exec("CREATE TABLE IF NOT EXISTS kr_commit (commit_id TEXT PRIMARY KEY, parent_id TEXT, timestamp "
                     "REAL, label TEXT, type INTEGER, target_id TEXT, data BLOB) STRICT");
}

bool SQLiteTableCommit::hasTables(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kSQLiteTableCommitComponent, "hasTables");
    static const std::set<std::string> required = {"kr_blob", "kr_commit", "kr_metadata"};
    const std::set<std::string> tables = connection->tables();
    return std::includes(tables.begin(), tables.end(), required.begin(), required.end());
}

bool SQLiteTableCommit::createCommitData(const std::shared_ptr<SQLite>& connection,
                                         const std::shared_ptr<CommitData>& commitData) {
    sqlite3* handle = connection->checkHandle(kSQLiteTableCommitComponent, "createCommitData");
    if (!commitData || !commitData->header())
        throw ContainerErrors::unexpectedNullValue(kSQLiteTableCommitComponent, "createCommitData");
    const CommitHeader& header = *commitData->header();
    const Blob& data = commitData->data();
    return connection->savepoint([&] {
        SQLiteStatement statement(handle);
        statement.prepare(*connection, CommitSlot::CommitInsert);
        statement.bindText(1, header.commitId());
        statement.bindText(2, header.parentCommitId());
        statement.bindDouble(3, header.timestamp());
        statement.bindText(4, header.label());
        statement.bindInt32(5, static_cast<int32_t>(header.commitType()));
        statement.bindText(6, header.targetCommitId());
        statement.bindZeroBlob(7, data.size());
        statement.step();
        const bool inserted = connection->changes() != 0;
        if (!inserted && !commitExists(connection, header.commitId()))
            throw SQLiteErrors::rowNotStored(kSQLiteTableCommitComponent, "kr_commit");
        if (inserted && !data.empty()) {
            connection->afterInsert(kSQLiteTableCommitComponent);
            SQLiteBlob::store(handle, "kr_commit", "data", connection->lastInsertRowId(), data.data(), data.size(),
                              kSQLiteTableCommitComponent, "createCommitData");
        }
        return inserted;
    });
}

bool SQLiteTableCommit::commitExists(const std::shared_ptr<SQLite>& connection, const CommitId& commitId) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableCommitComponent, "commitExists"));
    statement.prepare(*connection, CommitSlot::CommitExists);
    statement.bindText(1, commitId);
    return statement.step();
}

std::optional<SQLiteTableCommit::Links> SQLiteTableCommit::commitLinks(const std::shared_ptr<SQLite>& connection,
                                                                     const CommitId& commitId) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableCommitComponent, "commitLinks"));
    statement.prepare(*connection, CommitSlot::CommitLinks);
    statement.bindText(1, commitId);
    if (!statement.step())
        return std::nullopt;
    const SQLiteStoredRow row(statement, kSQLiteTableCommitComponent);
    return Links{row.int64(0), row.commitId(1), commitTypeOf(row, 2), row.commitId(3)};
}

void SQLiteTableCommit::commitLinksDown(const std::shared_ptr<SQLite>& connection, int64_t highest, int64_t lowest,
                                        const LinksVisit& visit) {
    rowsDown(connection, CommitSlot::CommitLinksDown, "commitLinksDown", highest, lowest,
             [&](const SQLiteStoredRow&, const CommitId& commitId, const Links& links) {
                 return visit(commitId, links);
             });
}

void SQLiteTableCommit::commitSmallDataDown(const std::shared_ptr<SQLite>& connection, int64_t highest,
                                            int64_t lowest, int64_t largest, const SmallDataVisit& visit) {
    rowsDown(
        connection, CommitSlot::CommitSmallDataDown, "commitSmallDataDown", highest, lowest,
        [&](const SQLiteStoredRow& row, const CommitId& commitId, const Links& links) {
            const auto data = row.blob(5);
            return visit(commitId, links, data ? &*data : nullptr);
        },
        largest);
}

std::optional<Blob> SQLiteTableCommit::commitDataAt(const std::shared_ptr<SQLite>& connection, int64_t rowId) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableCommitComponent, "commitDataAt"));
    statement.prepare(*connection, CommitSlot::CommitDataAt);
    statement.bindInt64(1, rowId);
    if (!statement.step())
        return std::nullopt;
    return SQLiteStoredRow(statement, kSQLiteTableCommitComponent).blob(0);
}

void SQLiteTableCommit::commitRecordsDown(const std::shared_ptr<SQLite>& connection, int64_t highest, int64_t lowest,
                                          const RecordVisit& visit) {
    // A pass reads a long history this way and keeps most of the headers.
    SharedBlocks<CommitHeader, 256> headers;
    rowsDown(connection, CommitSlot::CommitRecordsDown, "commitRecordsDown", highest, lowest,
             [&](const SQLiteStoredRow& row, const CommitId& commitId, const Links& links) {
                 auto data = row.blob(5);
                 if (!data)
                     return true;
                 return visit(CommitData::make(headers.make(commitId, links.parentCommitId, row.real(6), row.text(7),
                                                            links.commitType, links.targetCommitId),
                                               std::move(*data)),
                              links.rowId);
             });
}

void SQLiteTableCommit::rowsDown(const std::shared_ptr<SQLite>& connection, CommitSlot slot, const char* context,
                                 int64_t highest, int64_t lowest, const RowVisit& visit,
                                 std::optional<int64_t> third) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableCommitComponent, context));
    statement.prepare(*connection, slot);
    statement.bindInt64(1, lowest);
    statement.bindInt64(2, highest);
    if (third)
        statement.bindInt64(3, *third);
    const SQLiteStoredRow row(statement, kSQLiteTableCommitComponent);
    // Each column read once, unchecked where the query or the table's types
    // leave no doubt (a STRICT table's INTEGER column holds an integer or
    // NULL, which the query leaves out with the types out of range): a scan
    // reads every row, and every call into the library takes the
    // connection's lock.
    while (statement.step()) {
        // Found by a look-up of its id only when written as ids are; a
        // damaged row is left out, and a walk that needs it asks for it by
        // id and meets the look-up's own error.
        const auto commitId = row.encodedCommitId(1);
        const auto parent = row.encodedCommitId(2);
        if (!commitId || !parent)
            continue;
        const auto type = static_cast<CommitType>(statement.columnInt64(3));
        // A Mutations commit names no target: its text is not parsed.
        const auto target = type == CommitType::Mutations && row.holdsInvalidCommitId(4)
                                ? std::optional<CommitId>(CommitId::Invalid())
                                : row.encodedCommitId(4);
        if (!target)
            continue;
        if (!visit(row, *commitId, Links{statement.columnInt64(0), *parent, type, *target}))
            return;
    }
}

std::shared_ptr<CommitHeader> SQLiteTableCommit::commitHeader(const std::shared_ptr<SQLite>& connection,
                                                              const CommitId& commitId) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableCommitComponent, "commitHeader"));
    statement.prepare(*connection, CommitSlot::CommitHeader);
    statement.bindText(1, commitId);
    if (!statement.step())
        return nullptr;
    return commitHeaderOfRow(SQLiteStoredRow(statement, kSQLiteTableCommitComponent), kHeaderOfHeaderQuery, commitId);
}

std::shared_ptr<CommitData> SQLiteTableCommit::commitData(const std::shared_ptr<SQLite>& connection,
                                                          const CommitId& commitId) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableCommitComponent, "commitData"));
    statement.prepare(*connection, CommitSlot::CommitData);
    statement.bindText(1, commitId);
    if (!statement.step())
        return nullptr;
    return commitDataOfRow(*connection, SQLiteStoredRow(statement, kSQLiteTableCommitComponent), kHeaderOfDataQuery,
                           commitId);
}

std::vector<std::shared_ptr<CommitData>> SQLiteTableCommit::commitDatas(const std::shared_ptr<SQLite>& connection,
                                                                        const std::set<CommitId>& commitIds) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableCommitComponent, "commitDatas"));
    statement.prepare(*connection, CommitSlot::CommitData);
    const SQLiteStoredRow row(statement, kSQLiteTableCommitComponent);
    std::vector<std::shared_ptr<CommitData>> datas;
    for (const CommitId& commitId : commitIds) {
        statement.bindText(1, commitId);
        if (statement.step())
            datas.push_back(commitDataOfRow(*connection, row, kHeaderOfDataQuery, commitId));
        statement.reset();
    }
    return datas;
}

std::vector<std::shared_ptr<CommitData>> SQLiteTableCommit::commitDatas(const std::shared_ptr<SQLite>& connection) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableCommitComponent, "commitDatas"));
    statement.prepare(*connection, CommitSlot::CommitAllData);
    const SQLiteStoredRow row(statement, kSQLiteTableCommitComponent);
    std::vector<std::shared_ptr<CommitData>> datas;
    while (statement.step())
        datas.push_back(commitDataOfRow(*connection, row, kHeaderOfAllDataQuery, row.commitId(1)));
    return datas;
}

std::set<CommitId> SQLiteTableCommit::commitIds(const std::shared_ptr<SQLite>& connection,
                                                SQLiteKeptStatement::Slot query,
                                                const std::optional<CommitId>& parameter) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableCommitComponent, "commitIds"));
    statement.prepare(*connection, query);
    if (parameter)
        statement.bindText(1, *parameter);
    const SQLiteStoredRow row(statement, kSQLiteTableCommitComponent);
    std::set<CommitId> ids;
    // The index gives them in order: each goes in at the end.
    while (statement.step())
        ids.insert(ids.end(), row.commitId(0));
    return ids;
}

std::set<CommitId> SQLiteTableCommit::commitIds(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kSQLiteTableCommitComponent, "commitIds");
    return commitIds(connection, CommitSlot::CommitIds, std::nullopt);
}

std::set<CommitId> SQLiteTableCommit::childrenCommitIds(const std::shared_ptr<SQLite>& connection,
                                                        const CommitId& commitId) {
    return commitIds(connection, CommitSlot::CommitChildren, commitId);
}

std::set<CommitId> SQLiteTableCommit::nephewCommitIds(const std::shared_ptr<SQLite>& connection,
                                                      const CommitId& commitId) {
    return commitIds(connection, CommitSlot::CommitNephews, commitId);
}

std::set<CommitId> SQLiteTableCommit::headCommitIds(const std::shared_ptr<SQLite>& connection) {
    SQLiteStatement statement(connection->checkHandle(kSQLiteTableCommitComponent, "headCommitIds"));
    statement.prepare(*connection, CommitSlot::CommitHeads);
    const SQLiteStoredRow row(statement, kSQLiteTableCommitComponent);
    // A row is stored after the rows it names, so the ids not named yet
    // stay few: each named one leaves them, and one named before its own row
    // (a file written otherwise) is set aside. Two sets of every id would
    // cost a scan of a long history more than the scan itself.
    std::unordered_set<CommitId> unnamed;
    std::unordered_set<CommitId> namedEarly;
    const auto name = [&](const CommitId& named) {
        if (unnamed.erase(named) == 0)
            namedEarly.insert(named);
    };
    while (statement.step()) {
        const CommitId commitId = row.commitId(0);
        if (namedEarly.count(commitId) == 0)
            unnamed.insert(commitId);
        name(row.commitId(1));
        if (row.int32(2) == static_cast<int32_t>(CommitType::Merge))
            name(row.commitId(3));
    }
    return std::set<CommitId>(unnamed.begin(), unnamed.end());
}

std::optional<CommitId> SQLiteTableCommit::firstCommitId(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kSQLiteTableCommitComponent, "firstCommitId");
    return onlyCommitId(commitIds(connection, CommitSlot::CommitFirst, std::nullopt));
}

std::optional<CommitId> SQLiteTableCommit::lastCommitId(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kSQLiteTableCommitComponent, "lastCommitId");
    return onlyCommitId(commitIds(connection, CommitSlot::CommitLast, std::nullopt));
}

void SQLiteTableCommit::deleteCommit(const std::shared_ptr<SQLite>& connection, const CommitId& commitId) {
    SQLiteStatement statement(connection->handle());
    statement.prepare(*connection, CommitSlot::CommitDelete);
    statement.bindText(1, commitId);
    statement.step();
}

void SQLiteTableCommit::resetCommits(const std::shared_ptr<SQLite>& connection) {
    const std::optional<CommitId> first = firstCommitId(connection);
    if (!first)
        return;
    SQLiteStatement statement(connection->handle());
    statement.prepare(*connection, CommitSlot::CommitDeleteOthers);
    statement.bindText(1, *first);
    statement.step();
}

} // namespace Korvid
