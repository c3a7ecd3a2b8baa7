#pragma once

#include "Korvid_BlobData.h"
#include "Korvid_BlobStoring.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitId.h"
#include "Korvid_CommitSyncData.h"

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace Korvid {

// Where a commit database keeps its definitions, blobs and commits: a local
// SQLite file, an in-memory database, or a server reached over a socket.
// The slot order is fixed: the RPC layer has one request per operation from
// beginTransaction on, and the server dispatches on it; the shared storage
// operations come first.
//
// No operation needs an open transaction: the mutating ones run in the
// caller's transaction when one is open, else on their own.
// extendDefinitions and createBlobs hold a transaction of their own and
// must be called outside one. definitions() makes a new object on every
// call. Used by one thread at a time.
class CommitDatabasing : public BlobStoring {
public:
    ~CommitDatabasing() override;

    // The given ids that are not frozen blobs here.
    virtual std::set<BlobId> unknownBlobIds(const std::set<BlobId>& blobIds) = 0;
    virtual std::vector<std::shared_ptr<BlobData>> blobDatas(const std::set<BlobId>& blobIds) = 0;
    // What blobDatas hands over, without the bytes, for a server that sizes
    // its reply first: a storage that can tell gives every row blobDatas
    // reads (reservations too) and raises what it raises on a row; the
    // default gives the frozen blobs' infos.
    virtual std::vector<std::shared_ptr<BlobInfo>> blobDatasInfos(const std::set<BlobId>& blobIds);
    // In one transaction of its own; the ids actually created.
    virtual std::set<BlobId> createBlobs(const std::vector<std::shared_ptr<BlobData>>& blobDatas) = 0;
    virtual std::set<CommitId> commitIds() = 0;
    // Commits that no commit names as its parent and no Merge commit names
    // as its target.
    virtual std::set<CommitId> headCommitIds() = 0;
    virtual std::set<CommitId> childrenCommitIds(const CommitId& commitId) = 0;
    // The Merge commits whose target is the commit.
    virtual std::set<CommitId> nephewCommitIds(const CommitId& commitId) = 0;
    // The first commit stored, while it is stored.
    virtual std::optional<CommitId> firstCommitId() = 0;
    // The greatest timestamp, the later insertion breaking ties.
    virtual std::optional<CommitId> lastCommitId() = 0;
    virtual bool commitExists(const CommitId& commitId) = 0;
    // Null when unknown.
    virtual std::shared_ptr<CommitHeader> commitHeader(const CommitId& commitId) = 0;
    // False, and nothing changed, when the id is stored already.
    virtual bool createCommitData(const std::shared_ptr<CommitData>& commitData) = 0;
    // Null when unknown.
    virtual std::shared_ptr<CommitData> commitData(const CommitId& commitId) = 0;
    // The stored ones, in the set's order.
    virtual std::vector<std::shared_ptr<CommitData>> commitDatas(const std::set<CommitId>& commitIds) = 0;
    // Every commit, in storage order.
    virtual std::vector<std::shared_ptr<CommitData>> commitDataAll() = 0;
    // No check of any kind.
    virtual void deleteCommit(const CommitId& commitId) = 0;
    // Every commit but the first goes, and the blobs the first does not use.
    virtual void resetCommits() = 0;
    virtual std::shared_ptr<CommitSyncData> syncData(const std::set<CommitId>& commitIds) = 0;

protected:
    CommitDatabasing() = default;
    CommitDatabasing(const CommitDatabasing&) = default;
    CommitDatabasing& operator=(const CommitDatabasing&) = default;
};

} // namespace Korvid
