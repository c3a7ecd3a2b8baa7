#pragma once

#include "Korvid_CommitDatabasing.h"
#include "Korvid_RPCSideClientStorage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class Socket;

// The client end of "RemoteCommitDatabasing": every commit database
// operation as one request and one checked reply on its connection, nothing
// cached, no argument checked. From dataVersion on (and in the three link
// measurements) a locally closed connection is refused before anything is
// built; the transaction operations fail in the transport instead. Nothing
// here closes the connection on its own. No lock: one thread at a time.
class CommitDatabaseRemoteRPCSideClient : public RPCSideClientStorage<CommitDatabasing> {
public:
    static const std::string component;

    explicit CommitDatabaseRemoteRPCSideClient(std::shared_ptr<Socket> socket);
    ~CommitDatabaseRemoteRPCSideClient() override;
    // Takes the connected socket over; sends nothing.
    static std::shared_ptr<CommitDatabaseRemoteRPCSideClient> make(std::shared_ptr<Socket> socket);

    // Milliseconds of one empty request and its reply, to the microsecond.
    double ping();
    // Megabytes (of 10^6 bytes) per second, for `size` megabytes sent or received.
    double uploadSpeed(uint64_t size);
    double downloadSpeed(uint64_t size);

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

protected:
    // CommitDatabasingErrors 0 after a local close.
    void requireOpen() override;
};

} // namespace Korvid
