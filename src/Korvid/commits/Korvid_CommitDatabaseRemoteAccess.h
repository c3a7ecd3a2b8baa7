#pragma once

#include "Korvid_CommitDataBatches.h"
#include "Korvid_CommitDatabaseAccess.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Korvid {

// The facade over a server. A server's rows have no place here: a commit's
// place for the ancestry walk is its generation, one more than the greater
// of its parent's and its target's (a root's is 1). A walk asks for each
// commit it misses, and once it has asked for a few, for every commit at
// once, each checked against its id as a load checks it; a pass, once it
// has missed many commits, asks for every commit in one request. What such
// a read found tells the next, a moment later, that the store fits a reply.
class CommitDatabaseRemoteAccess final : public CommitDatabaseAccess {
public:
    explicit CommitDatabaseRemoteAccess(CommitDatabase& database);

    std::optional<int64_t> place(const CommitId& commitId) override;
    CommitAncestry::Entry entry(const CommitId& commitId, const CommitId& neededBy, int64_t floor) override;

    void reading(const std::function<void()>& body) override { body(); }
    CommitDatabase::Node& linked(const CommitId& commitId, const CommitId& neededBy,
                                 const std::string& component) override;
    void checkPlaces() override {}
    bool placesUntouched() override { return false; }
    void followPlaces() override {}
    void forgetPlaces() override {}
    bool answersHold() override { return false; }
    void setPlace(CommitDatabase::Node&, int64_t) override {}
    bool createCommitData(const std::shared_ptr<CommitData>& commitData, bool built, bool answered) override;
    void readAhead(const std::string& component, const CommitId& commitId, CommitReadAhead& ahead,
                   std::size_t misses) override;
    void passEnded(bool finished) override;

private:
    // Every commit, as CommitDataBatches reads them; true when they came in
    // the store's order.
    bool readEvery(const CommitDataBatches::Each& each);

    // What the last read of every commit found, and when.
    CommitDataBatches::Extent _known;
    std::chrono::steady_clock::time_point _knownAt;
    // The commits asked for one by one since every commit was last asked
    // for at once, and how many came then.
    std::size_t _asked = 0;
    std::size_t _askedAll = 0;
    // The pass asked for every commit.
    bool _readAll = false;
};

} // namespace Korvid
