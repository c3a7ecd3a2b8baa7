// The facade's reads and writes over a server.
#include "Korvid_CommitDatabaseRemoteAccess.h"

#include "Korvid_Commit.h"
#include "Korvid_CommitDataBatches.h"
#include "Korvid_CommitDataCheck.h"
#include "Korvid_CommitReadAhead.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Korvid {

namespace {
// The asks over a server before a walk asks for every commit.
constexpr std::size_t kFewAsks = 8;
// A pass asks for commits one at a time first, as a state near kept steps
// needs few; past this many it asks for every commit.
constexpr std::size_t kPassMissesBeforeAll = 128;
// How long what a read of every commit found stands for the store's size:
// the walk and the pass of one merge read it twice.
constexpr std::chrono::seconds kExtentHolds{5};
// By their timestamps, newest first; equal ones keep their order. The
// keys are sorted apart from the records, which a long history's sort
// would otherwise visit at every comparison.
void newestFirst(std::vector<std::shared_ptr<CommitData>>& records) {
    std::vector<std::pair<double, std::size_t>> keys;
    keys.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        keys.emplace_back(-records[i]->header()->timestamp(), i);
    std::sort(keys.begin(), keys.end());
    std::vector<std::shared_ptr<CommitData>> sorted;
    sorted.reserve(records.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(records[key.second]));
    records = std::move(sorted);
}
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
        readEvery([&](std::shared_ptr<CommitData>&& data) {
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
    // They come in batches that fit a message, or in one reply in the
    // store's order, where a row follows the rows it names: newest first,
    // as a walk down a line takes them, they are met in turn.
    std::vector<std::shared_ptr<CommitData>> records;
    const bool stored = readEvery([&](std::shared_ptr<CommitData>&& record) {
        if (record && record->header())
            records.push_back(std::move(record));
    });
    if (stored)
        std::reverse(records.begin(), records.end());
    else
        newestFirst(records);
    _database._graph.reserve(_database._graph.size() + records.size());
    ahead.read(component, "readPass", true, records.size(), [&](const CommitReadAhead::Add& add) {
        for (auto& record : records) {
            CommitId commitId = record->header()->commitId();
            add(CommitReadAhead::Row{std::move(commitId), 0, std::move(record), nullptr});
        }
    });
}

bool CommitDatabaseRemoteAccess::readEvery(const CommitDataBatches::Each& each) {
    const auto now = std::chrono::steady_clock::now();
    if (now - _knownAt > kExtentHolds)
        _known = {};
    const bool stored = CommitDataBatches::commitDataAll(*_database._commitDatabasing, _known, each);
    _knownAt = std::chrono::steady_clock::now();
    return stored;
}

void CommitDatabaseRemoteAccess::passEnded(bool finished) {
    if (!finished)
        _readAll = false;
}

} // namespace Korvid
