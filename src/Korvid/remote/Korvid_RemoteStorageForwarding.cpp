// The shared storage operations of both remote databases, handed to their side clients.
#include "Korvid_RemoteStorageForwarding.h"

#include "Korvid_BlobInfo.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_CommitDatabaseRemoteRPCSideClient.h"
#include "Korvid_DatabaseRemoteRPCSideClient.h"
#include "Korvid_Definitions.h"

namespace Korvid {

template <class Interface, class SideClient>
RemoteStorageForwarding<Interface, SideClient>::RemoteStorageForwarding(std::shared_ptr<SideClient> sideClient)
    : _sideClient(std::move(sideClient)) {}

template <class Interface, class SideClient>
RemoteStorageForwarding<Interface, SideClient>::~RemoteStorageForwarding() = default;

template <class Interface, class SideClient>
void RemoteStorageForwarding<Interface, SideClient>::close() {
    _sideClient->close();
}

template <class Interface, class SideClient>
bool RemoteStorageForwarding<Interface, SideClient>::isClosed() {
    return _sideClient->isClosed();
}

template <class Interface, class SideClient>
void RemoteStorageForwarding<Interface, SideClient>::beginTransaction(TransactionMode mode) {
    _sideClient->beginTransaction(mode);
}

template <class Interface, class SideClient>
void RemoteStorageForwarding<Interface, SideClient>::commit() {
    _sideClient->commit();
}

template <class Interface, class SideClient>
void RemoteStorageForwarding<Interface, SideClient>::rollback() {
    _sideClient->rollback();
}

template <class Interface, class SideClient>
bool RemoteStorageForwarding<Interface, SideClient>::inTransaction() {
    return _sideClient->inTransaction();
}

template <class Interface, class SideClient>
int64_t RemoteStorageForwarding<Interface, SideClient>::dataVersion() {
    return _sideClient->dataVersion();
}

template <class Interface, class SideClient>
std::filesystem::path RemoteStorageForwarding<Interface, SideClient>::path() {
    return _sideClient->path();
}

template <class Interface, class SideClient>
std::string RemoteStorageForwarding<Interface, SideClient>::codecName() {
    return _sideClient->codecName();
}

template <class Interface, class SideClient>
UUId RemoteStorageForwarding<Interface, SideClient>::uuid() {
    return _sideClient->uuid();
}

template <class Interface, class SideClient>
std::string RemoteStorageForwarding<Interface, SideClient>::documentation() {
    return _sideClient->documentation();
}

template <class Interface, class SideClient>
std::shared_ptr<Definitions> RemoteStorageForwarding<Interface, SideClient>::definitions() {
    return _sideClient->definitions();
}

template <class Interface, class SideClient>
DefinitionsExtendInfo
RemoteStorageForwarding<Interface, SideClient>::extendDefinitions(const std::shared_ptr<Definitions>& definitions) {
    return _sideClient->extendDefinitions(definitions);
}

template <class Interface, class SideClient>
std::string RemoteStorageForwarding<Interface, SideClient>::definitionsHexDigest() {
    return _sideClient->definitionsHexDigest();
}

template <class Interface, class SideClient>
std::shared_ptr<BlobStatistics> RemoteStorageForwarding<Interface, SideClient>::blobStatistics() {
    return _sideClient->blobStatistics();
}

template <class Interface, class SideClient>
std::set<BlobId> RemoteStorageForwarding<Interface, SideClient>::blobIds() {
    return _sideClient->blobIds();
}

template <class Interface, class SideClient>
std::shared_ptr<BlobInfo> RemoteStorageForwarding<Interface, SideClient>::blobInfo(const BlobId& blobId) {
    return _sideClient->blobInfo(blobId);
}

template <class Interface, class SideClient>
std::vector<std::shared_ptr<BlobInfo>>
RemoteStorageForwarding<Interface, SideClient>::blobInfos(const std::set<BlobId>& blobIds) {
    return _sideClient->blobInfos(blobIds);
}

template <class Interface, class SideClient>
std::optional<Blob> RemoteStorageForwarding<Interface, SideClient>::blob(const BlobId& blobId) {
    return _sideClient->blob(blobId);
}

template <class Interface, class SideClient>
void RemoteStorageForwarding<Interface, SideClient>::blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) {
    _sideClient->blobRead(rowId, buffer, size);
}

template <class Interface, class SideClient>
bool RemoteStorageForwarding<Interface, SideClient>::createBlob(const BlobId& blobId, const BlobLayout& blobLayout,
                                                                const Blob& blob) {
    return _sideClient->createBlob(blobId, blobLayout, blob);
}

template <class Interface, class SideClient>
UUId RemoteStorageForwarding<Interface, SideClient>::blobStreamCreate(const BlobLayout& blobLayout, uint64_t size) {
    return _sideClient->blobStreamCreate(blobLayout, size);
}

template <class Interface, class SideClient>
void RemoteStorageForwarding<Interface, SideClient>::blobStreamWrite(const UUId& streamId, const uint8_t* bytes,
                                                                     uint64_t size, uint64_t offset) {
    _sideClient->blobStreamWrite(streamId, bytes, size, offset);
}

template <class Interface, class SideClient>
void RemoteStorageForwarding<Interface, SideClient>::blobStreamClose(const UUId& streamId, const BlobId& blobId) {
    _sideClient->blobStreamClose(streamId, blobId);
}

template <class Interface, class SideClient>
void RemoteStorageForwarding<Interface, SideClient>::blobStreamDelete(const UUId& streamId) {
    _sideClient->blobStreamDelete(streamId);
}

template <class Interface, class SideClient>
bool RemoteStorageForwarding<Interface, SideClient>::createZeroBlob(const BlobId& blobId, const BlobLayout& blobLayout,
                                                                    uint64_t size) {
    return _sideClient->createZeroBlob(blobId, blobLayout, size);
}

template <class Interface, class SideClient>
void RemoteStorageForwarding<Interface, SideClient>::writeBlob(const BlobId& blobId, const uint8_t* bytes,
                                                               uint64_t size, uint64_t offset) {
    _sideClient->writeBlob(blobId, bytes, size, offset);
}

template <class Interface, class SideClient>
bool RemoteStorageForwarding<Interface, SideClient>::freezeBlob(const BlobId& blobId) {
    return _sideClient->freezeBlob(blobId);
}

template <class Interface, class SideClient>
void RemoteStorageForwarding<Interface, SideClient>::readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size,
                                                              uint64_t offset) {
    _sideClient->readBlob(blobId, buffer, size, offset);
}

template <class Interface, class SideClient>
Blob RemoteStorageForwarding<Interface, SideClient>::readBlobBytes(const BlobId& blobId, uint64_t size,
                                                                   uint64_t offset) {
    return _sideClient->readBlobBytes(blobId, size, offset);
}

template class RemoteStorageForwarding<Databasing, DatabaseRemoteRPCSideClient>;
template class RemoteStorageForwarding<CommitDatabasing, CommitDatabaseRemoteRPCSideClient>;

} // namespace Korvid
