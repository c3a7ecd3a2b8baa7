// The remote commit database: the link measurements and the commit operations over the shared storage client.
#include "Korvid_CommitDatabaseRemote.h"

#include "Korvid_BlobData.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabasingErrors.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPacketCallUploadData.h"
#include "Korvid_RPCPacketCommitCalls.h"
#include "Korvid_RPCPacketDocumentCalls.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_RemoteClientSocket.h"
#include "Korvid_Socket.h"

#include <chrono>

namespace Korvid {

namespace {

using Clock = std::chrono::steady_clock;

int64_t microsecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count() / 1000;
}

} // namespace

const std::string CommitDatabaseRemote::component = "Korvid.CommitDatabaseRemoteRPCSideClient";

CommitDatabaseRemote::CommitDatabaseRemote(std::shared_ptr<Socket> socket)
    : RPCSideClientStorage(RPCConnection::make(std::move(socket), RPCProtocol::makeRemoteCommitDatabasing()),
                           component) {}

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

void CommitDatabaseRemote::requireOpen() {
    if (isClosed())
        throw CommitDatabasingErrors::connectionClosed(component);
}

double CommitDatabaseRemote::ping() {
    requireOpen();
    const auto start = Clock::now();
    call<RPCPacketCallPing>();
    return double(microsecondsSince(start)) / 1000.0;
}

double CommitDatabaseRemote::uploadSpeed(uint64_t size) {
    requireOpen();
    const auto start = Clock::now();
    call<RPCPacketCallUploadData>(size * 1000000);
    return double(size) / (double(microsecondsSince(start)) / 1000000.0);
}

double CommitDatabaseRemote::downloadSpeed(uint64_t size) {
    requireOpen();
    const auto start = Clock::now();
    // The bytes are dropped before the clock is read.
    callForBytes<RPCPacketCallDownloadData>(size * 1000000, size * 1000000);
    return double(size) / (double(microsecondsSince(start)) / 1000000.0);
}

std::set<BlobId> CommitDatabaseRemote::unknownBlobIds(const std::set<BlobId>& blobIds) {
    requireOpen();
    return call<RPCPacketCallUnknownBlobIds>(std::set<BlobId>(blobIds));
}
std::vector<std::shared_ptr<BlobData>> CommitDatabaseRemote::blobDatas(const std::set<BlobId>& blobIds) {
    requireOpen();
    return call<RPCPacketCallBlobDatas>(std::set<BlobId>(blobIds));
}
std::set<BlobId> CommitDatabaseRemote::createBlobs(const std::vector<std::shared_ptr<BlobData>>& blobDatas) {
    requireOpen();
    return call<RPCPacketCallCreateBlobs>(std::vector<std::shared_ptr<BlobData>>(blobDatas));
}
std::set<CommitId> CommitDatabaseRemote::commitIds() {
    requireOpen();
    return call<RPCPacketCallCommitIds>();
}
std::set<CommitId> CommitDatabaseRemote::headCommitIds() {
    requireOpen();
    return call<RPCPacketCallHeadCommitIds>();
}
std::set<CommitId> CommitDatabaseRemote::childrenCommitIds(const CommitId& commitId) {
    requireOpen();
    return call<RPCPacketCallChildrenCommitIds>(commitId);
}
std::set<CommitId> CommitDatabaseRemote::nephewCommitIds(const CommitId& commitId) {
    requireOpen();
    return call<RPCPacketCallNephewCommitIds>(commitId);
}
std::optional<CommitId> CommitDatabaseRemote::firstCommitId() {
    requireOpen();
    return call<RPCPacketCallFirstCommitId>();
}
std::optional<CommitId> CommitDatabaseRemote::lastCommitId() {
    requireOpen();
    return call<RPCPacketCallLastCommitId>();
}
bool CommitDatabaseRemote::commitExists(const CommitId& commitId) {
    requireOpen();
    return call<RPCPacketCallCommitExists>(commitId);
}
std::shared_ptr<CommitHeader> CommitDatabaseRemote::commitHeader(const CommitId& commitId) {
    requireOpen();
    return call<RPCPacketCallCommitHeader>(commitId);
}
bool CommitDatabaseRemote::createCommitData(const std::shared_ptr<CommitData>& commitData) {
    requireOpen();
    return call<RPCPacketCallCreateCommitData>(commitData);
}
std::shared_ptr<CommitData> CommitDatabaseRemote::commitData(const CommitId& commitId) {
    requireOpen();
    return call<RPCPacketCallCommitData>(commitId);
}
std::vector<std::shared_ptr<CommitData>> CommitDatabaseRemote::commitDatas(const std::set<CommitId>& commitIds) {
    requireOpen();
    return call<RPCPacketCallCommitDatas>(std::set<CommitId>(commitIds));
}
std::vector<std::shared_ptr<CommitData>> CommitDatabaseRemote::commitDataAll() {
    requireOpen();
    return call<RPCPacketCallCommitDataAll>();
}
void CommitDatabaseRemote::deleteCommit(const CommitId& commitId) {
    requireOpen();
    call<RPCPacketCallDeleteCommit>(commitId);
}
void CommitDatabaseRemote::resetCommits() {
    requireOpen();
    call<RPCPacketCallResetCommits>();
}
std::shared_ptr<CommitSyncData> CommitDatabaseRemote::syncData(const std::set<CommitId>& commitIds) {
    requireOpen();
    return call<RPCPacketCallCommitSyncData>(std::set<CommitId>(commitIds));
}

} // namespace Korvid
