#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobData.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitId.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Korvid {

class Definitions;

// Where a commit database keeps its definitions, blobs and commits: a local
// SQLite file, an in-memory database, or a server reached over a socket.
// The slot order is fixed: the RPC layer has one request per operation from
// beginTransaction on, and the server dispatches on it. The first 29
// operations (close to readBlob) are those of the flat database interface,
// in the same order and with the same parameters.
//
// No operation needs an open transaction: the mutating ones run in the
// caller's transaction when one is open, else on their own.
// extendDefinitions and createBlobs hold a transaction of their own and
// must be called outside one. Used by one thread at a time.
class CommitDatabasing {
public:
    virtual ~CommitDatabasing();

    // Later operations fail.
    virtual void close() = 0;
    virtual bool isClosed() = 0;
    // A mode other than Deferred, Immediate and Exclusive is refused.
    virtual void beginTransaction(TransactionMode mode) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() = 0;
    // Changes when another connection has written to the database.
    virtual int64_t dataVersion() = 0;
    // "InMemory" for an in-memory database.
    virtual std::filesystem::path path() = 0;
    // The stream codec every stored encoding uses.
    virtual std::string codecName() = 0;
    virtual UUId uuid() = 0;
    virtual std::string documentation() = 0;
    // The stored definitions, a new object on every call.
    virtual std::shared_ptr<Definitions> definitions() = 0;
    // Adds to the stored definitions what `other` has and they lack, and
    // stores the result with its digest; refused inside a transaction.
    virtual DefinitionsExtendInfo extendDefinitions(const std::shared_ptr<Definitions>& other) = 0;
    virtual std::string definitionsHexDigest() = 0;

    // Blobs, as in the flat database. Only frozen blobs are listed and read.
    virtual std::shared_ptr<BlobStatistics> blobStatistics() = 0;
    virtual std::set<BlobId> blobIds() = 0;
    // Null when unknown.
    virtual std::shared_ptr<BlobInfo> blobInfo(const BlobId& blobId) = 0;
    // Unknown ids are left out.
    virtual std::vector<std::shared_ptr<BlobInfo>> blobInfos(const std::set<BlobId>& blobIds) = 0;
    // Empty when unknown.
    virtual std::optional<Blob> blob(const BlobId& blobId) = 0;
    // The whole blob of a row into `buffer`; `size` is the stored size, at
    // most 2,000,000,000.
    virtual void blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) = 0;
    // True when stored; false when the id is stored already. More than
    // 2,000,000,000 bytes go through the stream operations.
    virtual bool createBlob(const BlobId& blobId, const BlobLayout& layout, const Blob& bytes) = 0;
    virtual UUId blobStreamCreate(const BlobLayout& layout, uint64_t size) = 0;
    virtual void blobStreamWrite(const UUId& streamId, const uint8_t* data, uint64_t size, uint64_t offset) = 0;
    // What the stream collected becomes the blob `blobId` (dropped when that
    // blob exists).
    virtual void blobStreamClose(const UUId& streamId, const BlobId& blobId) = 0;
    virtual void blobStreamDelete(const UUId& streamId) = 0;
    // Reserves `size` zero bytes, unfrozen, for writeBlob; true if created.
    virtual bool createZeroBlob(const BlobId& blobId, const BlobLayout& layout, uint64_t size) = 0;
    virtual void writeBlob(const BlobId& blobId, const uint8_t* data, uint64_t size, uint64_t offset) = 0;
    // True when the id is stored (frozen already or not).
    virtual bool freezeBlob(const BlobId& blobId) = 0;
    virtual void readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) = 0;

    // The commit database's own operations.
    // The given ids that are not frozen blobs here.
    virtual std::set<BlobId> unknownBlobIds(const std::set<BlobId>& blobIds) = 0;
    virtual std::vector<std::shared_ptr<BlobData>> blobDatas(const std::set<BlobId>& blobIds) = 0;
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
