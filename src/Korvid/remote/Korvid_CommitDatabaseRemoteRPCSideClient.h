#pragma once

#include "Korvid_CommitDatabasing.h"
#include "Korvid_RPCSideClientStorage.h"

#include <memory>
#include <string>

namespace Korvid {

class Socket;

// The client end of "RemoteCommitDatabasing": every CommitDatabasing
// operation as one request and one reply, nothing cached. From dataVersion
// on (and in the three link measurements) a locally closed connection is
// refused before anything is built; the transaction operations fail in the
// transport instead. No lock: one thread at a time.
class CommitDatabaseRemoteRPCSideClient : public CommitDatabasing {
public:
    static const std::string component;

    explicit CommitDatabaseRemoteRPCSideClient(std::shared_ptr<Socket> socket);
    ~CommitDatabaseRemoteRPCSideClient() override;
    // Sends nothing.
    static std::shared_ptr<CommitDatabaseRemoteRPCSideClient> make(std::shared_ptr<Socket> socket);

    // Milliseconds of one empty request and its reply, to the microsecond.
    double ping();
    // Megabytes (of 10^6 bytes) per second, for `size` megabytes sent or received.
    double uploadSpeed(uint64_t size);
    double downloadSpeed(uint64_t size);

    void close() override;
    bool isClosed() override;
    void beginTransaction(TransactionMode mode) override;
    void commit() override;
    void rollback() override;
    bool inTransaction() override;
    int64_t dataVersion() override;
    std::filesystem::path path() override;
    std::string codecName() override;
    UUId uuid() override;
    std::string documentation() override;
    std::shared_ptr<Definitions> definitions() override;
    DefinitionsExtendInfo extendDefinitions(const std::shared_ptr<Definitions>& other) override;
    std::string definitionsHexDigest() override;
    std::shared_ptr<BlobStatistics> blobStatistics() override;
    std::set<BlobId> blobIds() override;
    std::shared_ptr<BlobInfo> blobInfo(const BlobId& blobId) override;
    std::vector<std::shared_ptr<BlobInfo>> blobInfos(const std::set<BlobId>& blobIds) override;
    std::optional<Blob> blob(const BlobId& blobId) override;
    void blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) override;
    bool createBlob(const BlobId& blobId, const BlobLayout& layout, const Blob& bytes) override;
    UUId blobStreamCreate(const BlobLayout& layout, uint64_t size) override;
    void blobStreamWrite(const UUId& streamId, const uint8_t* data, uint64_t size, uint64_t offset) override;
    void blobStreamClose(const UUId& streamId, const BlobId& blobId) override;
    void blobStreamDelete(const UUId& streamId) override;
    bool createZeroBlob(const BlobId& blobId, const BlobLayout& layout, uint64_t size) override;
    void writeBlob(const BlobId& blobId, const uint8_t* data, uint64_t size, uint64_t offset) override;
    bool freezeBlob(const BlobId& blobId) override;
    void readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) override;
    std::set<BlobId> unknownBlobIds(const std::set<BlobId>& blobIds) override;
    std::vector<std::shared_ptr<BlobData>> blobDatas(const std::set<BlobId>& blobIds) override;
    std::set<BlobId> createBlobs(const std::vector<std::shared_ptr<BlobData>>& blobDatas) override;
    std::set<CommitId> commitIds() override;
    std::set<CommitId> headCommitIds() override;
    std::set<CommitId> childrenCommitIds(const CommitId& commitId) override;
    std::set<CommitId> nephewCommitIds(const CommitId& commitId) override;
    std::optional<CommitId> firstCommitId() override;
    std::optional<CommitId> lastCommitId() override;
    bool commitExists(const CommitId& commitId) override;
    std::shared_ptr<CommitHeader> commitHeader(const CommitId& commitId) override;
    bool createCommitData(const std::shared_ptr<CommitData>& commitData) override;
    std::shared_ptr<CommitData> commitData(const CommitId& commitId) override;
    std::vector<std::shared_ptr<CommitData>> commitDatas(const std::set<CommitId>& commitIds) override;
    std::vector<std::shared_ptr<CommitData>> commitDataAll() override;
    void deleteCommit(const CommitId& commitId) override;
    void resetCommits() override;
    std::shared_ptr<CommitSyncData> syncData(const std::set<CommitId>& commitIds) override;

private:
    // CommitDatabasingErrors 0 after a local close.
    RPCSideClientStorage& open();

    RPCSideClientStorage _storage;
};

} // namespace Korvid
