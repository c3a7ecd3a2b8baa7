// The facade's reads and writes over a local file or memory.
#include "Korvid_CommitDatabaseLocalAccess.h"

#include "Korvid_Commit.h"
#include "Korvid_CommitDataCheck.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_Error.h"
#include "Korvid_SQLite.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>

namespace Korvid {

namespace {
// The data a walk reads with a row; a larger row's is read once the walk
// passes it.
constexpr int64_t kSmallDataOfAWalk = 16384;
// The most nodes a pass makes room for at once in the graph: a file's
// rowids are its writer's.
constexpr int64_t kMostNodesReserved = int64_t(1) << 22;
} // namespace

CommitDatabaseLocalAccess::CommitDatabaseLocalAccess(CommitDatabase& database, CommitDatabaseSQLite& local)
    : CommitDatabaseAccess(database), _local(local) {}

bool CommitDatabaseLocalAccess::closed() { return _local.sqlite()->isClosed(); }

void CommitDatabaseLocalAccess::ask(const std::string& component) {
    CommitDatabaseAccess::ask(component);
    _rows = CommitReadAhead();
}

void CommitDatabaseLocalAccess::reading(const std::function<void()>& body) {
    const auto& sqlite = _local.sqlite();
    if (sqlite->isClosed() || sqlite->inTransaction())
        return body();
    _ownSnapshot = true;
    struct Own {
        CommitDatabaseLocalAccess& access;
        ~Own() {
            access._ownSnapshot = false;
            access._snapshotChecked = false;
        }
    } own{*this};
    sqlite->transaction(TransactionMode::Deferred, body);
}

CommitDatabase::Node& CommitDatabaseLocalAccess::linked(const CommitId& commitId, const CommitId& neededBy,
                                                        const std::string&) {
    _database.links(commitId, neededBy);
    return _database._graph.find(commitId)->second;
}

std::optional<int64_t> CommitDatabaseLocalAccess::place(const CommitId& commitId) {
    const auto found = _database._graph.find(commitId);
    if (found != _database._graph.end() && placeOf(found->second) > 0 && _database.confirm(commitId))
        return found->second.place;
    const auto row = lookup(commitId);
    if (!row)
        return _local.commitExists(commitId) ? std::optional<int64_t>(0) : std::nullopt;
    if (const auto node = _database._graph.find(commitId); node != _database._graph.end())
        setPlace(node->second, row->rowId);
    return row->rowId;
}

void CommitDatabaseLocalAccess::rowsDown(int64_t highest, int64_t lowest, const SQLiteTableCommit::LinksVisit& visit) {
    SQLiteTableCommit::commitLinksDown(_local.sqlite(), highest, lowest, visit);
}

CommitAncestry::Entry CommitDatabaseLocalAccess::entry(const CommitId& commitId, const CommitId& neededBy,
                                                       int64_t floor) {
    // A commit loaded otherwise has no place: the walk steps through it in
    // memory, cutting nothing off there.
    const auto found = _database._graph.find(commitId);
    if (found != _database._graph.end() && found->second.verified && _database.confirm(commitId))
        return CommitAncestry::Entry{found->second.links, placeOf(found->second)};
    const CommitReadAhead::Row* passed = _rows.find(commitId);
    if (passed == nullptr) {
        const auto looked = lookup(commitId);
        // Not stored, or a row the look-up cannot read: the load's error.
        if (!looked)
            return CommitAncestry::Entry{_database.links(commitId, neededBy), 0};
        const auto scan = [this](int64_t highest, int64_t lowest, const SQLiteTableCommit::SmallDataVisit& visit) {
            SQLiteTableCommit::commitSmallDataDown(_local.sqlite(), highest, lowest, kSmallDataOfAWalk, visit);
        };
        _rows.readDown(*_component, looked->rowId, floor, scan);
        passed = _rows.find(commitId);
        if (passed == nullptr || passed->rowId != looked->rowId) {
            CommitDatabase::Node& node = checkedRow(commitId, *looked, nullptr, neededBy);
            setPlace(node, looked->rowId);
            return CommitAncestry::Entry{node.links, node.place};
        }
    }
    const CommitReadAhead::Row::Linked& linked = *passed->linked;
    CommitDatabase::Node& node = checkedRow(commitId, linked.links, linked.data ? &*linked.data : nullptr, neededBy);
    setPlace(node, passed->rowId);
    return CommitAncestry::Entry{node.links, node.place};
}

std::optional<SQLiteTableCommit::Links> CommitDatabaseLocalAccess::lookup(const CommitId& commitId) {
    try {
        return SQLiteTableCommit::commitLinks(_local.sqlite(), commitId);
    } catch (const Error&) {
        return std::nullopt;
    }
}

CommitDatabase::Node& CommitDatabaseLocalAccess::checkedRow(const CommitId& commitId,
                                                            const SQLiteTableCommit::Links& row,
                                                            const Blob* passedData, const CommitId& neededBy) {
    if (const auto found = _database._graph.find(commitId); found != _database._graph.end() && found->second.verified)
        return found->second;
    const CommitDatabase::Links linked{row.parentCommitId, row.targetCommitId, row.commitType};
    bool sound = false;
    if (CommitDataCheck::holdsType(linked.commitType, linked.targetCommitId)) {
        try {
            // A large row's data is read when the walk passes it.
            const auto data = passedData != nullptr ? std::optional<Blob>(*passedData)
                                                    : SQLiteTableCommit::commitDataAt(_local.sqlite(), row.rowId);
            if (data) {
                // A large row is many items of the walk: a stop is not kept
                // waiting by a run of them.
                WaitCheck::count(*_component, "walk", data->size() / CommitReadAhead::kBytesPerStep);
                sound = Commit::identity(linked.parentCommitId, linked.commitType, linked.targetCommitId, *data,
                                         _database._codec) == commitId;
            }
        } catch (const Error&) {
        }
    }
    if (sound)
        _database.remember(commitId, linked, true);
    else
        _database.links(commitId, neededBy);
    return _database._graph.find(commitId)->second;
}

CommitDatabaseLocalAccess::FileVersion CommitDatabaseLocalAccess::fileVersion() {
    const auto& sqlite = _local.sqlite();
    return FileVersion{sqlite->dataVersion(), sqlite->totalChanges(), sqlite->undos()};
}

void CommitDatabaseLocalAccess::checkPlaces() {
    if (closed() || _snapshotChecked)
        return;
    const FileVersion now = fileVersion();
    // A read of the facade's own writes nothing: once is enough in it.
    _snapshotChecked = _ownSnapshot;
    if (_placesVersion && *_placesVersion == now)
        return;
    _placesVersion = now;
    // What the walks told on them goes with them.
    _database._mergeBases.clear();
    // A new epoch leaves every place read before it: a walk asks the file
    // again. Once the epochs have gone round, the old places go for good.
    if (++_placesEpoch == 0) {
        for (auto& [commitId, node] : _database._graph) {
            node.place = 0;
            node.placeEpoch = 0;
        }
        _placesEpoch = 1;
    }
}

bool CommitDatabaseLocalAccess::placesUntouched() {
    if (!_placesVersion || closed())
        return false;
    const auto& sqlite = _local.sqlite();
    return sqlite->totalChanges() == _placesVersion->changes && sqlite->undos() == _placesVersion->undos;
}

void CommitDatabaseLocalAccess::followPlaces() {
    if (closed())
        return;
    const FileVersion now = fileVersion();
    if (now.data == _placesVersion->data)
        _placesVersion = now;
}

bool CommitDatabaseLocalAccess::answersHold() {
    return _placesVersion && !closed() && fileVersion() == *_placesVersion;
}

void CommitDatabaseLocalAccess::setPlace(CommitDatabase::Node& node, int64_t place) {
    node.place = place;
    node.placeEpoch = _placesEpoch;
}

bool CommitDatabaseLocalAccess::createCommitData(const std::shared_ptr<CommitData>& commitData, bool built,
                                                 bool answered) {
    return built ? _local.createCommitData(commitData, CommitDataCheck::Established{true, answered})
                 : _local.createCommitData(commitData);
}

void CommitDatabaseLocalAccess::readAhead(const std::string& component, const CommitId& commitId,
                                          CommitReadAhead& ahead, std::size_t) {
    // One shared lock of the file for every read, instead of one taken and
    // dropped, with its look for a hot journal, at each statement.
    if (!_passTransaction && !_local.isClosed() && !_local.inTransaction()) {
        _local.beginTransaction(TransactionMode::Deferred);
        _passTransaction = true;
        _ownSnapshot = true;
    }
    // The rowids read ahead become the places of the commits taken.
    checkPlaces();
    // A row is stored after the rows it names, so a walk down the history
    // finds most of its next commits below the one it missed.
    const std::size_t count = ahead.count();
    int64_t lowest = 0;
    ahead.read(component, "readPass", true, count, [&](const CommitReadAhead::Add& add) {
        _local.recordsFrom(commitId, count, [&](const std::shared_ptr<CommitData>& record, int64_t rowId) {
            lowest = rowId;
            if (!record || !record->header())
                return true;
            const CommitHeader& header = *record->header();
            return add(CommitReadAhead::Row{header.commitId(), rowId, record, nullptr});
        });
    });
    if (count != CommitReadAhead::kMostRows)
        return;
    // The file's pages read stay mapped, and resident, while the map lasts:
    // a long pass drops them as it goes.
    _local.releaseMappedPages();
    // A long history: the graph grows by about the rows read ahead and those
    // below, whose rowids count them in a file korvid wrote, at once rather
    // than through every doubling of its table.
    if (!_reserved && lowest > 0)
        _database._graph.reserve(_database._graph.size() + ahead.size() +
                                 static_cast<std::size_t>(std::min<int64_t>(lowest, kMostNodesReserved)));
    _reserved = true;
}

void CommitDatabaseLocalAccess::passEnded(bool finished) {
    if (finished) {
        // A commit that fails leaves the read to the rollback below.
        if (_passTransaction) {
            _local.commit();
            _passTransaction = false;
        }
        return;
    }
    // Only a stop or a failure leaves the pass's read open here.
    if (_passTransaction) {
        _passTransaction = false;
        try {
            _local.rollback();
        } catch (...) {
        }
    }
    _reserved = false;
    _ownSnapshot = false;
    _snapshotChecked = false;
}

} // namespace Korvid
