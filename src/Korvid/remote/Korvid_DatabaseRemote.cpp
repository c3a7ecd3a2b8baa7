#include "Korvid_DatabaseRemote.h"

#include "Korvid_DatabaseRemoteRPCSideClient.h"
#include "Korvid_RemoteClientSocket.h"
#include "Korvid_Socket.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"

namespace Korvid {

namespace {

std::shared_ptr<DatabaseRemote> over(std::shared_ptr<Socket> socket) {
    return std::make_shared<DatabaseRemote>(DatabaseRemoteRPCSideClient::make(std::move(socket)));
}

// A failing open drops the object, which closes the connection.
std::shared_ptr<DatabaseRemote> opened(std::shared_ptr<DatabaseRemote> remote, const std::string& database) {
    remote->sideClient()->open(database);
    return remote;
}

} // namespace

DatabaseRemote::DatabaseRemote(std::shared_ptr<DatabaseRemoteRPCSideClient> sideClient)
    : _sideClient(std::move(sideClient)) {}

DatabaseRemote::~DatabaseRemote() = default;

std::shared_ptr<DatabaseRemote> DatabaseRemote::connect(const std::string& database, const std::string& host,
                                                        const std::string& service) {
    return opened(over(RemoteClientSocket::connect(host, service)), database);
}

std::shared_ptr<DatabaseRemote> DatabaseRemote::connectLocal(const std::string& database, const std::string& path) {
    return opened(over(RemoteClientSocket::connectLocal(path)), database);
}

std::vector<std::string> DatabaseRemote::databases(const std::string& host, const std::string& service) {
    return over(RemoteClientSocket::connect(host, service))->sideClient()->databases();
}

std::vector<std::string> DatabaseRemote::databasesLocal(const std::string& path) {
    return over(RemoteClientSocket::connectLocal(path))->sideClient()->databases();
}

void DatabaseRemote::close() { _sideClient->close(); }
bool DatabaseRemote::isClosed() { return _sideClient->isClosed(); }
void DatabaseRemote::beginTransaction(TransactionMode mode) { _sideClient->beginTransaction(mode); }
void DatabaseRemote::commit() { _sideClient->commit(); }
void DatabaseRemote::rollback() { _sideClient->rollback(); }
bool DatabaseRemote::inTransaction() { return _sideClient->inTransaction(); }
int64_t DatabaseRemote::dataVersion() { return _sideClient->dataVersion(); }
std::filesystem::path DatabaseRemote::path() { return _sideClient->path(); }
std::string DatabaseRemote::codecName() { return _sideClient->codecName(); }
UUId DatabaseRemote::uuid() { return _sideClient->uuid(); }
std::string DatabaseRemote::documentation() { return _sideClient->documentation(); }
std::shared_ptr<Definitions> DatabaseRemote::definitions() { return _sideClient->definitions(); }
DefinitionsExtendInfo DatabaseRemote::extendDefinitions(const std::shared_ptr<Definitions>& definitions) { return _sideClient->extendDefinitions(definitions); }
std::string DatabaseRemote::definitionsHexDigest() { return _sideClient->definitionsHexDigest(); }
std::shared_ptr<BlobStatistics> DatabaseRemote::blobStatistics() { return _sideClient->blobStatistics(); }
std::set<BlobId> DatabaseRemote::blobIds() { return _sideClient->blobIds(); }
std::shared_ptr<BlobInfo> DatabaseRemote::blobInfo(const BlobId& blobId) { return _sideClient->blobInfo(blobId); }
std::vector<std::shared_ptr<BlobInfo>> DatabaseRemote::blobInfos(const std::set<BlobId>& blobIds) { return _sideClient->blobInfos(blobIds); }
std::optional<Blob> DatabaseRemote::blob(const BlobId& blobId) { return _sideClient->blob(blobId); }
void DatabaseRemote::blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) { _sideClient->blobRead(rowId, buffer, size); }
bool DatabaseRemote::createBlob(const BlobId& blobId, const BlobLayout& blobLayout, const Blob& blob) { return _sideClient->createBlob(blobId, blobLayout, blob); }
UUId DatabaseRemote::blobStreamCreate(const BlobLayout& blobLayout, uint64_t size) { return _sideClient->blobStreamCreate(blobLayout, size); }
void DatabaseRemote::blobStreamWrite(const UUId& streamId, const uint8_t* bytes, uint64_t size, uint64_t offset) { _sideClient->blobStreamWrite(streamId, bytes, size, offset); }
void DatabaseRemote::blobStreamClose(const UUId& streamId, const BlobId& blobId) { _sideClient->blobStreamClose(streamId, blobId); }
void DatabaseRemote::blobStreamDelete(const UUId& streamId) { _sideClient->blobStreamDelete(streamId); }
bool DatabaseRemote::createZeroBlob(const BlobId& blobId, const BlobLayout& blobLayout, uint64_t size) { return _sideClient->createZeroBlob(blobId, blobLayout, size); }
void DatabaseRemote::writeBlob(const BlobId& blobId, const uint8_t* bytes, uint64_t size, uint64_t offset) { _sideClient->writeBlob(blobId, bytes, size, offset); }
bool DatabaseRemote::freezeBlob(const BlobId& blobId) { return _sideClient->freezeBlob(blobId); }
void DatabaseRemote::readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) { _sideClient->readBlob(blobId, buffer, size, offset); }
bool DatabaseRemote::delBlob(const BlobId& blobId) { return _sideClient->delBlob(blobId); }
std::shared_ptr<ValueSet> DatabaseRemote::keys(const std::shared_ptr<Attachment>& attachment) { return _sideClient->keys(attachment); }
bool DatabaseRemote::has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) { return _sideClient->has(attachment, key); }
std::shared_ptr<ValueOptional> DatabaseRemote::get(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) { return _sideClient->get(attachment, key); }
bool DatabaseRemote::set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Value>& value) { return _sideClient->set(attachment, key, value); }
bool DatabaseRemote::del(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) { return _sideClient->del(attachment, key); }

} // namespace Korvid
