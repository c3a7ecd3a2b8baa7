// The remote commit database: its factories, and every operation handed to its side client.
#include "Korvid_CommitDatabaseRemote.h"

#include "Korvid_BlobData.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_RemoteClientSocket.h"
#include "Korvid_Socket.h"

namespace Korvid {

CommitDatabaseRemote::CommitDatabaseRemote(std::shared_ptr<Socket> socket)
    : RemoteStorageForwarding(CommitDatabaseRemoteRPCSideClient::make(std::move(socket))) {}

CommitDatabaseRemote::~CommitDatabaseRemote() = default;

std::shared_ptr<CommitDatabaseRemote> CommitDatabaseRemote::make(std::shared_ptr<Socket> socket) {
    return std::make_shared<CommitDatabaseRemote>(std::move(socket));
}

std::shared_ptr<CommitDatabaseRemote> CommitDatabaseRemote::connect(const std::string& host, const std::string& service) {
    return make(RemoteClientSocket::connect(host, service));
}

std::shared_ptr<CommitDatabaseRemote> CommitDatabaseRemote::connectLocal(const std::string& path) {
    return make(RemoteClientSocket::connectLocal(path));
}

double CommitDatabaseRemote::ping() { return sideClient()->ping(); }
double CommitDatabaseRemote::uploadSpeed(uint64_t size) { return sideClient()->uploadSpeed(size); }
double CommitDatabaseRemote::downloadSpeed(uint64_t size) { return sideClient()->downloadSpeed(size); }

std::set<BlobId> CommitDatabaseRemote::unknownBlobIds(const std::set<BlobId>& blobIds) {
    return sideClient()->unknownBlobIds(blobIds);
}
std::vector<std::shared_ptr<BlobData>> CommitDatabaseRemote::blobDatas(const std::set<BlobId>& blobIds) {
    return sideClient()->blobDatas(blobIds);
}
std::set<BlobId> CommitDatabaseRemote::createBlobs(const std::vector<std::shared_ptr<BlobData>>& blobDatas) {
    return sideClient()->createBlobs(blobDatas);
}
std::set<CommitId> CommitDatabaseRemote::commitIds() { return sideClient()->commitIds(); }
std::set<CommitId> CommitDatabaseRemote::headCommitIds() { return sideClient()->headCommitIds(); }
std::set<CommitId> CommitDatabaseRemote::childrenCommitIds(const CommitId& commitId) {
    return sideClient()->childrenCommitIds(commitId);
}
std::set<CommitId> CommitDatabaseRemote::nephewCommitIds(const CommitId& commitId) {
    return sideClient()->nephewCommitIds(commitId);
}
std::optional<CommitId> CommitDatabaseRemote::firstCommitId() { return sideClient()->firstCommitId(); }
std::optional<CommitId> CommitDatabaseRemote::lastCommitId() { return sideClient()->lastCommitId(); }
bool CommitDatabaseRemote::commitExists(const CommitId& commitId) { return sideClient()->commitExists(commitId); }
std::shared_ptr<CommitHeader> CommitDatabaseRemote::commitHeader(const CommitId& commitId) {
    return sideClient()->commitHeader(commitId);
}
bool CommitDatabaseRemote::createCommitData(const std::shared_ptr<CommitData>& commitData) {
    return sideClient()->createCommitData(commitData);
}
std::shared_ptr<CommitData> CommitDatabaseRemote::commitData(const CommitId& commitId) {
    return sideClient()->commitData(commitId);
}
std::vector<std::shared_ptr<CommitData>> CommitDatabaseRemote::commitDatas(const std::set<CommitId>& commitIds) {
    return sideClient()->commitDatas(commitIds);
}
std::vector<std::shared_ptr<CommitData>> CommitDatabaseRemote::commitDataAll() { return sideClient()->commitDataAll(); }
void CommitDatabaseRemote::deleteCommit(const CommitId& commitId) { sideClient()->deleteCommit(commitId); }
void CommitDatabaseRemote::resetCommits() { sideClient()->resetCommits(); }
std::shared_ptr<CommitSyncData> CommitDatabaseRemote::syncData(const std::set<CommitId>& commitIds) {
    return sideClient()->syncData(commitIds);
}

} // namespace Korvid
