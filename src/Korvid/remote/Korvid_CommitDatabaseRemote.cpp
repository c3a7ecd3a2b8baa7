#include "Korvid_CommitDatabaseRemote.h"

#include "Korvid_BlobData.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabaseRemoteRPCSideClient.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_RemoteClientSocket.h"
#include "Korvid_Socket.h"

namespace Korvid {

CommitDatabaseRemote::CommitDatabaseRemote(std::shared_ptr<CommitDatabaseRemoteRPCSideClient> sideClient)
    : _sideClient(std::move(sideClient)) {}

CommitDatabaseRemote::~CommitDatabaseRemote() = default;

std::shared_ptr<CommitDatabaseRemote> CommitDatabaseRemote::connect(const std::string& host, const std::string& service) {
    return std::make_shared<CommitDatabaseRemote>(
        CommitDatabaseRemoteRPCSideClient::make(RemoteClientSocket::connect(host, service)));
}

std::shared_ptr<CommitDatabaseRemote> CommitDatabaseRemote::connectLocal(const std::string& path) {
    return std::make_shared<CommitDatabaseRemote>(
        CommitDatabaseRemoteRPCSideClient::make(RemoteClientSocket::connectLocal(path)));
}

double CommitDatabaseRemote::ping() { return _sideClient->ping(); }
double CommitDatabaseRemote::uploadSpeed(uint64_t size) { return _sideClient->uploadSpeed(size); }
double CommitDatabaseRemote::downloadSpeed(uint64_t size) { return _sideClient->downloadSpeed(size); }

void CommitDatabaseRemote::close() { _sideClient->close(); }
bool CommitDatabaseRemote::isClosed() { return _sideClient->isClosed(); }
void CommitDatabaseRemote::beginTransaction(TransactionMode mode) { _sideClient->beginTransaction(mode); }
void CommitDatabaseRemote::commit() { _sideClient->commit(); }
void CommitDatabaseRemote::rollback() { _sideClient->rollback(); }
bool CommitDatabaseRemote::inTransaction() { return _sideClient->inTransaction(); }
int64_t CommitDatabaseRemote::dataVersion() { return _sideClient->dataVersion(); }
std::filesystem::path CommitDatabaseRemote::path() { return _sideClient->path(); }
std::string CommitDatabaseRemote::codecName() { return _sideClient->codecName(); }
UUId CommitDatabaseRemote::uuid() { return _sideClient->uuid(); }
std::string CommitDatabaseRemote::documentation() { return _sideClient->documentation(); }
std::shared_ptr<Definitions> CommitDatabaseRemote::definitions() { return _sideClient->definitions(); }
DefinitionsExtendInfo CommitDatabaseRemote::extendDefinitions(const std::shared_ptr<Definitions>& other) { return _sideClient->extendDefinitions(other); }
std::string CommitDatabaseRemote::definitionsHexDigest() { return _sideClient->definitionsHexDigest(); }
std::shared_ptr<BlobStatistics> CommitDatabaseRemote::blobStatistics() { return _sideClient->blobStatistics(); }
std::set<BlobId> CommitDatabaseRemote::blobIds() { return _sideClient->blobIds(); }
std::shared_ptr<BlobInfo> CommitDatabaseRemote::blobInfo(const BlobId& blobId) { return _sideClient->blobInfo(blobId); }
std::vector<std::shared_ptr<BlobInfo>> CommitDatabaseRemote::blobInfos(const std::set<BlobId>& blobIds) { return _sideClient->blobInfos(blobIds); }
std::optional<Blob> CommitDatabaseRemote::blob(const BlobId& blobId) { return _sideClient->blob(blobId); }
void CommitDatabaseRemote::blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) { _sideClient->blobRead(rowId, buffer, size); }
bool CommitDatabaseRemote::createBlob(const BlobId& blobId, const BlobLayout& layout, const Blob& bytes) { return _sideClient->createBlob(blobId, layout, bytes); }
UUId CommitDatabaseRemote::blobStreamCreate(const BlobLayout& layout, uint64_t size) { return _sideClient->blobStreamCreate(layout, size); }
void CommitDatabaseRemote::blobStreamWrite(const UUId& streamId, const uint8_t* data, uint64_t size, uint64_t offset) { _sideClient->blobStreamWrite(streamId, data, size, offset); }
void CommitDatabaseRemote::blobStreamClose(const UUId& streamId, const BlobId& blobId) { _sideClient->blobStreamClose(streamId, blobId); }
void CommitDatabaseRemote::blobStreamDelete(const UUId& streamId) { _sideClient->blobStreamDelete(streamId); }
bool CommitDatabaseRemote::createZeroBlob(const BlobId& blobId, const BlobLayout& layout, uint64_t size) { return _sideClient->createZeroBlob(blobId, layout, size); }
void CommitDatabaseRemote::writeBlob(const BlobId& blobId, const uint8_t* data, uint64_t size, uint64_t offset) { _sideClient->writeBlob(blobId, data, size, offset); }
bool CommitDatabaseRemote::freezeBlob(const BlobId& blobId) { return _sideClient->freezeBlob(blobId); }
void CommitDatabaseRemote::readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) { _sideClient->readBlob(blobId, buffer, size, offset); }
std::set<BlobId> CommitDatabaseRemote::unknownBlobIds(const std::set<BlobId>& blobIds) { return _sideClient->unknownBlobIds(blobIds); }
std::vector<std::shared_ptr<BlobData>> CommitDatabaseRemote::blobDatas(const std::set<BlobId>& blobIds) { return _sideClient->blobDatas(blobIds); }
std::set<BlobId> CommitDatabaseRemote::createBlobs(const std::vector<std::shared_ptr<BlobData>>& blobDatas) { return _sideClient->createBlobs(blobDatas); }
std::set<CommitId> CommitDatabaseRemote::commitIds() { return _sideClient->commitIds(); }
std::set<CommitId> CommitDatabaseRemote::headCommitIds() { return _sideClient->headCommitIds(); }
std::set<CommitId> CommitDatabaseRemote::childrenCommitIds(const CommitId& commitId) { return _sideClient->childrenCommitIds(commitId); }
std::set<CommitId> CommitDatabaseRemote::nephewCommitIds(const CommitId& commitId) { return _sideClient->nephewCommitIds(commitId); }
std::optional<CommitId> CommitDatabaseRemote::firstCommitId() { return _sideClient->firstCommitId(); }
std::optional<CommitId> CommitDatabaseRemote::lastCommitId() { return _sideClient->lastCommitId(); }
bool CommitDatabaseRemote::commitExists(const CommitId& commitId) { return _sideClient->commitExists(commitId); }
std::shared_ptr<CommitHeader> CommitDatabaseRemote::commitHeader(const CommitId& commitId) { return _sideClient->commitHeader(commitId); }
bool CommitDatabaseRemote::createCommitData(const std::shared_ptr<CommitData>& commitData) { return _sideClient->createCommitData(commitData); }
std::shared_ptr<CommitData> CommitDatabaseRemote::commitData(const CommitId& commitId) { return _sideClient->commitData(commitId); }
std::vector<std::shared_ptr<CommitData>> CommitDatabaseRemote::commitDatas(const std::set<CommitId>& commitIds) { return _sideClient->commitDatas(commitIds); }
std::vector<std::shared_ptr<CommitData>> CommitDatabaseRemote::commitDataAll() { return _sideClient->commitDataAll(); }
void CommitDatabaseRemote::deleteCommit(const CommitId& commitId) { _sideClient->deleteCommit(commitId); }
void CommitDatabaseRemote::resetCommits() { _sideClient->resetCommits(); }
std::shared_ptr<CommitSyncData> CommitDatabaseRemote::syncData(const std::set<CommitId>& commitIds) { return _sideClient->syncData(commitIds); }

} // namespace Korvid
