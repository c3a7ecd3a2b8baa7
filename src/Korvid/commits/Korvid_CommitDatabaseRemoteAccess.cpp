// The facade's reads and writes over a server.
#include "Korvid_CommitDatabaseRemoteAccess.h"

#include "Korvid_Commit.h"
#include "Korvid_CommitDataBatches.h"
#include "Korvid_CommitDataCheck.h"
#include "Korvid_CommitReadAhead.h"
#include "Korvid_WaitCheck.h"

namespace Korvid {

namespace {
// The asks over a server before a walk asks for every commit.
constexpr std::size_t kFewAsks = 8;
// A pass asks for commits one at a time first, as a state near kept steps
// needs few; past this many it asks for every commit.
constexpr std::size_t kPassMissesBeforeAll = 128;
} // namespace

CommitDatabaseRemoteAccess::CommitDatabaseRemoteAccess(CommitDatabase& database)
    : CommitDatabaseAccess(database) {}

std::optional<int64_t> CommitDatabaseRemoteAccess::place(const CommitId& commitId) {
    const auto found = _database._graph.find(commitId);
    if ((found == _database._graph.end() || !found->second.verified) &&
        !_database._commitDatabasing->commitExists(commitId))
        return std::nullopt;
    return static_cast<int64_t>(_database.generation(*_component, commitId, CommitId::Invalid()));
}

CommitAncestry::Entry CommitDatabaseRemoteAccess::entry(const CommitId& commitId, const CommitId& neededBy,
                                                        int64_t) {
    const auto generation = static_cast<int64_t>(_database.generation(*_component, commitId, neededBy));
    return CommitAncestry::Entry{_database._graph.find(commitId)->second.links, generation};
}

CommitDatabase::Node& CommitDatabaseRemoteAccess::linked(const CommitId& commitId, const CommitId& neededBy,
                                                         const std::string& component) {
    const auto found = _database._graph.find(commitId);
    if (found != _database._graph.end() && found->second.verified && _database.confirm(commitId))
        return found->second;
    // A walk of a long line learns one id per commit: past a few asks, one
    // request for all of them costs less than one per commit.
    if (++_asked > kFewAsks + _askedAll / 4) {
        _asked = 0;
        // In batches that fit a message; each kept as its links alone.
        _askedAll = 0;
        CommitDataBatches::commitDataAll(*_database._commitDatabasing, [&](std::shared_ptr<CommitData>&& data) {
            ++_askedAll;
            WaitCheck::count(component, "walk", 1 + data->data().size() / CommitReadAhead::kBytesPerStep);
            const CommitHeader& header = *data->header();
            if (_database._graph.count(header.commitId()) != 0 &&
                _database._graph.find(header.commitId())->second.verified)
                return;
            if (CommitDataCheck::holdsType(header.commitType(), header.targetCommitId()) &&
                Commit::commitId(data, _database._codec) == header.commitId())
                _database.remember(header.commitId(), header, true);
        });
    }
    _database.links(commitId, neededBy);
    return _database._graph.find(commitId)->second;
}

bool CommitDatabaseRemoteAccess::createCommitData(const std::shared_ptr<CommitData>& commitData, bool, bool) {
    return _database._commitDatabasing->createCommitData(commitData);
}

void CommitDatabaseRemoteAccess::readAhead(const std::string& component, const CommitId&, CommitReadAhead& ahead,
                                           std::size_t misses) {
    if (_readAll || misses < kPassMissesBeforeAll)
        return;
    _readAll = true;
    // They come in batches that fit a message, by their ids; newest first,
    // as a walk down a line takes them, they are met in turn.
    std::size_t before = 0;
    ahead.read(component, "readPass", true, 0, [&](const CommitReadAhead::Add& add) {
        before = ahead.size();
        CommitDataBatches::commitDataAll(*_database._commitDatabasing, [&](std::shared_ptr<CommitData>&& record) {
            if (!record || !record->header())
                return;
            CommitId commitId = record->header()->commitId();
            add(CommitReadAhead::Row{std::move(commitId), 0, std::move(record), nullptr});
        });
    });
    _database._graph.reserve(_database._graph.size() + ahead.size() - before);
    ahead.sortNewestFirst(before);
}

void CommitDatabaseRemoteAccess::passEnded(bool finished) {
    if (!finished)
        _readAll = false;
}

} // namespace Korvid
