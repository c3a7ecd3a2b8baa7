#include "Korvid_CommitDatabaseRemoteRPCSideClient.h"

#include "Korvid_CommitDatabasingErrors.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPacketCallUploadData.h"
#include "Korvid_RPCPacketCommitCalls.h"
#include "Korvid_RPCPacketDocumentCalls.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_RPCSideClientCall.h"

#include <chrono>

namespace Korvid {

namespace {

using Clock = std::chrono::steady_clock;

int64_t microsecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count() / 1000;
}

} // namespace

const std::string CommitDatabaseRemoteRPCSideClient::component = "Korvid.CommitDatabaseRemoteRPCSideClient";

CommitDatabaseRemoteRPCSideClient::CommitDatabaseRemoteRPCSideClient(std::shared_ptr<Socket> socket)
    : _storage(RPCConnection::make(std::move(socket), RPCProtocol::makeRemoteCommitDatabasing()), component) {}

CommitDatabaseRemoteRPCSideClient::~CommitDatabaseRemoteRPCSideClient() = default;

std::shared_ptr<CommitDatabaseRemoteRPCSideClient>
CommitDatabaseRemoteRPCSideClient::make(std::shared_ptr<Socket> socket) {
    return std::make_shared<CommitDatabaseRemoteRPCSideClient>(std::move(socket));
}

RPCSideClientStorage& CommitDatabaseRemoteRPCSideClient::open() {
    if (_storage.isClosed())
        throw CommitDatabasingErrors::connectionClosed(component);
    return _storage;
}

double CommitDatabaseRemoteRPCSideClient::ping() {
    open();
    const auto start = Clock::now();
    RPCSideClientCall::expectReturnPong(_storage.call(RPCPacketCallPing::make()));
    return double(microsecondsSince(start)) / 1000.0;
}

double CommitDatabaseRemoteRPCSideClient::uploadSpeed(uint64_t size) {
    open();
    const auto start = Clock::now();
    RPCSideClientCall::expectReturnVoid(_storage.call(RPCPacketCallUploadData::make(size * 1000000)));
    return double(size) / (double(microsecondsSince(start)) / 1000000.0);
}

double CommitDatabaseRemoteRPCSideClient::downloadSpeed(uint64_t size) {
    open();
    const auto start = Clock::now();
    {
        auto reply = _storage.callForBytes(RPCPacketCallDownloadData::make(size * 1000000), size * 1000000);
        RPCSideClientCall::expectReturnOptionalBlob(reply);
    }
    return double(size) / (double(microsecondsSince(start)) / 1000000.0);
}

void CommitDatabaseRemoteRPCSideClient::close() { _storage.close(); }
bool CommitDatabaseRemoteRPCSideClient::isClosed() { return _storage.isClosed(); }
void CommitDatabaseRemoteRPCSideClient::beginTransaction(TransactionMode mode) { _storage.beginTransaction(mode); }
void CommitDatabaseRemoteRPCSideClient::commit() { _storage.commit(); }
void CommitDatabaseRemoteRPCSideClient::rollback() { _storage.rollback(); }
bool CommitDatabaseRemoteRPCSideClient::inTransaction() { return _storage.inTransaction(); }
int64_t CommitDatabaseRemoteRPCSideClient::dataVersion() { return open().dataVersion(); }
std::filesystem::path CommitDatabaseRemoteRPCSideClient::path() { return open().path(); }
std::string CommitDatabaseRemoteRPCSideClient::codecName() { return open().codecName(); }
UUId CommitDatabaseRemoteRPCSideClient::uuid() { return open().uuid(); }
std::string CommitDatabaseRemoteRPCSideClient::documentation() { return open().documentation(); }
std::shared_ptr<Definitions> CommitDatabaseRemoteRPCSideClient::definitions() { return open().definitions(); }
DefinitionsExtendInfo CommitDatabaseRemoteRPCSideClient::extendDefinitions(const std::shared_ptr<Definitions>& other) {
    return open().extendDefinitions(other);
}
std::string CommitDatabaseRemoteRPCSideClient::definitionsHexDigest() { return open().definitionsHexDigest(); }
std::shared_ptr<BlobStatistics> CommitDatabaseRemoteRPCSideClient::blobStatistics() { return open().blobStatistics(); }
std::set<BlobId> CommitDatabaseRemoteRPCSideClient::blobIds() { return open().blobIds(); }
std::shared_ptr<BlobInfo> CommitDatabaseRemoteRPCSideClient::blobInfo(const BlobId& blobId) {
    return open().blobInfo(blobId);
}
std::vector<std::shared_ptr<BlobInfo>> CommitDatabaseRemoteRPCSideClient::blobInfos(const std::set<BlobId>& blobIds) {
    return open().blobInfos(blobIds);
}
std::optional<Blob> CommitDatabaseRemoteRPCSideClient::blob(const BlobId& blobId) { return open().blob(blobId); }
void CommitDatabaseRemoteRPCSideClient::blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) {
    open().blobRead(rowId, buffer, size);
}
bool CommitDatabaseRemoteRPCSideClient::createBlob(const BlobId& blobId, const BlobLayout& layout, const Blob& bytes) {
    return open().createBlob(blobId, layout, bytes);
}
UUId CommitDatabaseRemoteRPCSideClient::blobStreamCreate(const BlobLayout& layout, uint64_t size) {
    return open().blobStreamCreate(layout, size);
}
void CommitDatabaseRemoteRPCSideClient::blobStreamWrite(const UUId& streamId, const uint8_t* data, uint64_t size,
                                                        uint64_t offset) {
    open().blobStreamWrite(streamId, data, size, offset);
}
void CommitDatabaseRemoteRPCSideClient::blobStreamClose(const UUId& streamId, const BlobId& blobId) {
    open().blobStreamClose(streamId, blobId);
}
void CommitDatabaseRemoteRPCSideClient::blobStreamDelete(const UUId& streamId) { open().blobStreamDelete(streamId); }
bool CommitDatabaseRemoteRPCSideClient::createZeroBlob(const BlobId& blobId, const BlobLayout& layout, uint64_t size) {
    return open().createZeroBlob(blobId, layout, size);
}
void CommitDatabaseRemoteRPCSideClient::writeBlob(const BlobId& blobId, const uint8_t* data, uint64_t size,
                                                  uint64_t offset) {
    open().writeBlob(blobId, data, size, offset);
}
bool CommitDatabaseRemoteRPCSideClient::freezeBlob(const BlobId& blobId) { return open().freezeBlob(blobId); }
void CommitDatabaseRemoteRPCSideClient::readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size,
                                                 uint64_t offset) {
    open().readBlob(blobId, buffer, size, offset);
}

std::set<BlobId> CommitDatabaseRemoteRPCSideClient::unknownBlobIds(const std::set<BlobId>& blobIds) {
    return RPCSideClientCall::expectReturnSetOfBlobId(
        open().call(RPCPacketCallUnknownBlobIds::make(std::set<BlobId>(blobIds))));
}
std::vector<std::shared_ptr<BlobData>> CommitDatabaseRemoteRPCSideClient::blobDatas(const std::set<BlobId>& blobIds) {
    return RPCSideClientCall::expectReturnVectorOfBlobData(
        open().call(RPCPacketCallBlobDatas::make(std::set<BlobId>(blobIds))));
}
std::set<BlobId> CommitDatabaseRemoteRPCSideClient::createBlobs(const std::vector<std::shared_ptr<BlobData>>& blobDatas) {
    return RPCSideClientCall::expectReturnSetOfBlobId(
        open().call(RPCPacketCallCreateBlobs::make(std::vector<std::shared_ptr<BlobData>>(blobDatas))));
}
std::set<CommitId> CommitDatabaseRemoteRPCSideClient::commitIds() {
    return RPCSideClientCall::expectReturnSetOfCommitId(open().call(RPCPacketCallCommitIds::make()));
}
std::set<CommitId> CommitDatabaseRemoteRPCSideClient::headCommitIds() {
    return RPCSideClientCall::expectReturnSetOfCommitId(open().call(RPCPacketCallHeadCommitIds::make()));
}
std::set<CommitId> CommitDatabaseRemoteRPCSideClient::childrenCommitIds(const CommitId& commitId) {
    return RPCSideClientCall::expectReturnSetOfCommitId(open().call(RPCPacketCallChildrenCommitIds::make(commitId)));
}
std::set<CommitId> CommitDatabaseRemoteRPCSideClient::nephewCommitIds(const CommitId& commitId) {
    return RPCSideClientCall::expectReturnSetOfCommitId(open().call(RPCPacketCallNephewCommitIds::make(commitId)));
}
std::optional<CommitId> CommitDatabaseRemoteRPCSideClient::firstCommitId() {
    return RPCSideClientCall::expectReturnOptionalCommitId(open().call(RPCPacketCallFirstCommitId::make()));
}
std::optional<CommitId> CommitDatabaseRemoteRPCSideClient::lastCommitId() {
    return RPCSideClientCall::expectReturnOptionalCommitId(open().call(RPCPacketCallLastCommitId::make()));
}
bool CommitDatabaseRemoteRPCSideClient::commitExists(const CommitId& commitId) {
    return RPCSideClientCall::expectReturnBool(open().call(RPCPacketCallCommitExists::make(commitId)));
}
std::shared_ptr<CommitHeader> CommitDatabaseRemoteRPCSideClient::commitHeader(const CommitId& commitId) {
    return RPCSideClientCall::expectReturnCommitHeader(open().call(RPCPacketCallCommitHeader::make(commitId)));
}
bool CommitDatabaseRemoteRPCSideClient::createCommitData(const std::shared_ptr<CommitData>& commitData) {
    return RPCSideClientCall::expectReturnBool(open().call(RPCPacketCallCreateCommitData::make(commitData)));
}
std::shared_ptr<CommitData> CommitDatabaseRemoteRPCSideClient::commitData(const CommitId& commitId) {
    return RPCSideClientCall::expectReturnCommitData(open().call(RPCPacketCallCommitData::make(commitId)));
}
std::vector<std::shared_ptr<CommitData>>
CommitDatabaseRemoteRPCSideClient::commitDatas(const std::set<CommitId>& commitIds) {
    return RPCSideClientCall::expectReturnVectorOfCommitData(
        open().call(RPCPacketCallCommitDatas::make(std::set<CommitId>(commitIds))));
}
std::vector<std::shared_ptr<CommitData>> CommitDatabaseRemoteRPCSideClient::commitDataAll() {
    return RPCSideClientCall::expectReturnVectorOfCommitData(open().call(RPCPacketCallCommitDataAll::make()));
}
void CommitDatabaseRemoteRPCSideClient::deleteCommit(const CommitId& commitId) {
    RPCSideClientCall::expectReturnVoid(open().call(RPCPacketCallDeleteCommit::make(commitId)));
}
void CommitDatabaseRemoteRPCSideClient::resetCommits() {
    RPCSideClientCall::expectReturnVoid(open().call(RPCPacketCallResetCommits::make()));
}
std::shared_ptr<CommitSyncData> CommitDatabaseRemoteRPCSideClient::syncData(const std::set<CommitId>& commitIds) {
    return RPCSideClientCall::expectReturnCommitSyncData(
        open().call(RPCPacketCallCommitSyncData::make(std::set<CommitId>(commitIds))));
}

} // namespace Korvid
