#pragma once

#include "Korvid_CommitDatabaseRemoteRPCSideClient.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_RemoteStorageForwarding.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class Socket;

// A commit database held by a commit database server, reached over TCP or a
// UNIX-domain socket. Every operation and the three link measurements go
// unchanged to its one side client, which carries each as one request and
// one reply; its failures pass through as they are. The factories block
// SIGPIPE for the calling thread and send nothing. A server that goes away
// does not make the object closed: the next operations fail in the
// transport. No lock: one thread at a time.
class CommitDatabaseRemote
    : public RemoteStorageForwarding<CommitDatabasing, CommitDatabaseRemoteRPCSideClient> {
public:
    // Over a connected socket, which its side client takes over.
    explicit CommitDatabaseRemote(std::shared_ptr<Socket> socket);
    ~CommitDatabaseRemote() override;
    // Sends nothing.
    static std::shared_ptr<CommitDatabaseRemote> make(std::shared_ptr<Socket> socket);

    // Connects within 2 seconds, TCP_NODELAY on.
    static std::shared_ptr<CommitDatabaseRemote> connect(const std::string& host, const std::string& service);
    static std::shared_ptr<CommitDatabaseRemote> connectLocal(const std::string& path);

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
};

} // namespace Korvid
