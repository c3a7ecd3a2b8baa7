// The commit database side client: the link measurements and the commit operations over the shared storage client.
#include "Korvid_CommitDatabaseRemoteRPCSideClient.h"

#include "Korvid_BlobData.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabasingErrors.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPacketCallDownloadData.h"
#include "Korvid_RPCPacketCallPing.h"
#include "Korvid_RPCPacketCallUploadData.h"
#include "Korvid_RPCPacketCommitCalls.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_Socket.h"

#include <chrono>

namespace Korvid {

namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the wall clock cannot distort it. The division
// drops the fraction: 1234567 ns gives 1234, which ping turns into 1.234 ms.
int64_t microsecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count() / 1000;
}

} // namespace

const std::string CommitDatabaseRemoteRPCSideClient::component = "Korvid.CommitDatabaseRemoteRPCSideClient";

// The protocol comes from the same factory the server uses for its end; both ends must agree on
// it, or packets would not decode.
CommitDatabaseRemoteRPCSideClient::CommitDatabaseRemoteRPCSideClient(std::shared_ptr<Socket> socket)
    : RPCSideClientStorage(RPCConnection::make(std::move(socket), RPCProtocol::makeRemoteCommitDatabasing()),
                           component) {}

CommitDatabaseRemoteRPCSideClient::~CommitDatabaseRemoteRPCSideClient() = default;

std::shared_ptr<CommitDatabaseRemoteRPCSideClient>
CommitDatabaseRemoteRPCSideClient::make(std::shared_ptr<Socket> socket) {
    return std::make_shared<CommitDatabaseRemoteRPCSideClient>(std::move(socket));
}

// Sees a local close only. A peer that has gone away passes this check and shows up as a failure
// of the call that follows.
void CommitDatabaseRemoteRPCSideClient::requireOpen() {
    if (isClosed())
        throw CommitDatabasingErrors::connectionClosed(component);
}

// The server's ping handler is empty and needs no database, so a busy or unopened file does not
// affect the result.
double CommitDatabaseRemoteRPCSideClient::ping() {
    requireOpen();
    const auto start = Clock::now();
    call<RPCPacketCallPing>();
    return double(microsecondsSince(start)) / 1000.0;
}

double CommitDatabaseRemoteRPCSideClient::uploadSpeed(uint64_t size) {
    requireOpen();
    const auto start = Clock::now();
    // The clock spans the whole call, the wait for the reply included. With size 10 and 2000000
    // microseconds the result is 5.0.
    call<RPCPacketCallUploadData>(size * 1000000);
    return double(size) / (double(microsecondsSince(start)) / 1000000.0);
}

// The server checks the byte count against its reply limit before it allocates the zeroed blob, so
// a size past that limit ends in an error and not in a speed.
double CommitDatabaseRemoteRPCSideClient::downloadSpeed(uint64_t size) {
    requireOpen();
    const auto start = Clock::now();
    // The bytes are dropped before the clock is read.
    callForBytes<RPCPacketCallDownloadData>(size * 1000000, size * 1000000);
    return double(size) / (double(microsecondsSince(start)) / 1000000.0);
}

std::set<BlobId> CommitDatabaseRemoteRPCSideClient::unknownBlobIds(const std::set<BlobId>& blobIds) {
    requireOpen();
    // The temporary copy is handed to the call; the caller's set stays as it was.
    return call<RPCPacketCallUnknownBlobIds>(std::set<BlobId>(blobIds));
}
// The server adds up the stored sizes before it reads a blob. A reply past the message cap comes
// back as an error, never as a partial list, so a caller has to ask for fewer ids at a time.
std::vector<std::shared_ptr<BlobData>> CommitDatabaseRemoteRPCSideClient::blobDatas(const std::set<BlobId>& blobIds) {
    requireOpen();
    return call<RPCPacketCallBlobDatas>(std::set<BlobId>(blobIds));
}
// The server recomputes each id from layout and bytes before it stores anything: one mismatch or
// null entry rejects the whole batch. The vector copy here duplicates pointers, not blob bytes.
std::set<BlobId>
CommitDatabaseRemoteRPCSideClient::createBlobs(const std::vector<std::shared_ptr<BlobData>>& blobDatas) {
    requireOpen();
    return call<RPCPacketCallCreateBlobs>(std::vector<std::shared_ptr<BlobData>>(blobDatas));
}
// Like any request that needs the database, this may be the one that makes the server open it. A
// busy file is then the error of this call alone, and a later call tries again; after another open
// failure the server ends the connection's loop.
std::set<CommitId> CommitDatabaseRemoteRPCSideClient::commitIds() {
    requireOpen();
    return call<RPCPacketCallCommitIds>();
}
std::set<CommitId> CommitDatabaseRemoteRPCSideClient::headCommitIds() {
    requireOpen();
    return call<RPCPacketCallHeadCommitIds>();
}
std::set<CommitId> CommitDatabaseRemoteRPCSideClient::childrenCommitIds(const CommitId& commitId) {
    requireOpen();
    return call<RPCPacketCallChildrenCommitIds>(commitId);
}
std::set<CommitId> CommitDatabaseRemoteRPCSideClient::nephewCommitIds(const CommitId& commitId) {
    requireOpen();
    return call<RPCPacketCallNephewCommitIds>(commitId);
}
std::optional<CommitId> CommitDatabaseRemoteRPCSideClient::firstCommitId() {
    requireOpen();
    return call<RPCPacketCallFirstCommitId>();
}
std::optional<CommitId> CommitDatabaseRemoteRPCSideClient::lastCommitId() {
    requireOpen();
    return call<RPCPacketCallLastCommitId>();
}
bool CommitDatabaseRemoteRPCSideClient::commitExists(const CommitId& commitId) {
    requireOpen();
    return call<RPCPacketCallCommitExists>(commitId);
}
std::shared_ptr<CommitHeader> CommitDatabaseRemoteRPCSideClient::commitHeader(const CommitId& commitId) {
    requireOpen();
    return call<RPCPacketCallCommitHeader>(commitId);
}
// A null commit or header is refused by the server, not here. Unless its store is the SQLite one,
// the server also recomputes the commit id and refuses data that does not match.
bool CommitDatabaseRemoteRPCSideClient::createCommitData(const std::shared_ptr<CommitData>& commitData) {
    requireOpen();
    return call<RPCPacketCallCreateCommitData>(commitData);
}
std::shared_ptr<CommitData> CommitDatabaseRemoteRPCSideClient::commitData(const CommitId& commitId) {
    requireOpen();
    return call<RPCPacketCallCommitData>(commitId);
}
std::vector<std::shared_ptr<CommitData>>
CommitDatabaseRemoteRPCSideClient::commitDatas(const std::set<CommitId>& commitIds) {
    requireOpen();
    return call<RPCPacketCallCommitDatas>(std::set<CommitId>(commitIds));
}
// The whole history has to fit into one reply message. If it does not, the server sends an error
// in its place and the connection stays usable; commitIds followed by commitDatas on smaller sets
// avoids that.
std::vector<std::shared_ptr<CommitData>> CommitDatabaseRemoteRPCSideClient::commitDataAll() {
    requireOpen();
    return call<RPCPacketCallCommitDataAll>();
}
// Returns once the server has replied, so a failure of the deletion reaches the caller as an
// exception of this call.
void CommitDatabaseRemoteRPCSideClient::deleteCommit(const CommitId& commitId) {
    requireOpen();
    call<RPCPacketCallDeleteCommit>(commitId);
}
void CommitDatabaseRemoteRPCSideClient::resetCommits() {
    requireOpen();
    call<RPCPacketCallResetCommits>();
}
std::shared_ptr<CommitSyncData> CommitDatabaseRemoteRPCSideClient::syncData(const std::set<CommitId>& commitIds) {
    requireOpen();
    return call<RPCPacketCallCommitSyncData>(std::set<CommitId>(commitIds));
}

} // namespace Korvid
