#pragma once

#include "Korvid_CommitAncestry.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitId.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Korvid {

class CommitReadAhead;

// What the facade reads and writes through that depends on where the store
// lies, chosen once when the facade is made: a local file (or memory),
// whose rows stand in the order they were written and are read many at a
// time in one read transaction, or a server, asked for every commit at once
// past a few. For the ancestry walk a commit's place is its rowid in a file
// and its generation over a server.
class CommitDatabaseAccess : public CommitAncestry::Access {
public:
    static std::unique_ptr<CommitDatabaseAccess> make(CommitDatabase& database);
    ~CommitDatabaseAccess() override;

    // A question of the ancestry walk begins, its steps counted under
    // `component`: nothing a question before read ahead is kept.
    virtual void ask(const std::string& component) { _component = &component; }
    // `body` as one read of the store: in one read transaction of a file,
    // unless one is open.
    virtual void reading(const std::function<void()>& body) = 0;

    // The commit's verified node, loaded on a miss (`neededBy` as for
    // links()): a walk of the generations steps so.
    virtual CommitDatabase::Node& linked(const CommitId& commitId, const CommitId& neededBy,
                                         const std::string& component) = 0;

    // Before places are read or relied on, in the snapshot they are read
    // in: when the file moved since they were read, they are all dropped.
    virtual void checkPlaces() = 0;
    // Whether this connection wrote nothing and took nothing back since the
    // places were read, so that after its own write (which moves no row
    // met) they may follow it, as followPlaces does.
    virtual bool placesUntouched() = 0;
    // After the facade's own write: the places still hold unless another
    // connection's commit came in between.
    virtual void followPlaces() = 0;
    // Every commit gone: no place read stands.
    virtual void forgetPlaces() = 0;
    // Whether the file is where it was when the places were read: answers
    // read since hold for it.
    virtual bool answersHold() = 0;
    // The node's place, read in a pass at rowid `place`.
    virtual void setPlace(CommitDatabase::Node& node, int64_t place) = 0;

    // Stores the record; `built` and `answered` as for the facade's
    // storeCommit. Whether a row was inserted.
    virtual bool createCommitData(const std::shared_ptr<CommitData>& commitData, bool built, bool answered) = 0;

    // A pass of many reads missed `commitId` (the `misses`-th time): what
    // it may take next is read into `ahead`, each read counted under
    // `component`.
    virtual void readAhead(const std::string& component, const CommitId& commitId, CommitReadAhead& ahead,
                           std::size_t misses) = 0;
    // The pass is over: `finished`, once its body returned (what it holds
    // open is then ended), else always at its end (whatever is still open
    // is dropped).
    virtual void passEnded(bool finished) = 0;

protected:
    explicit CommitDatabaseAccess(CommitDatabase& database);

    CommitDatabase& _database;
    // The question's component.
    const std::string* _component;
};

} // namespace Korvid
