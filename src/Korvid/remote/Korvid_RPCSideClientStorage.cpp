#include "Korvid_RPCSideClientStorage.h"

#include "Korvid_RPCConnection.h"
#include "Korvid_RPCMessage.h"
#include "Korvid_RPCPacketDatabaseCalls.h"
#include "Korvid_RPCSideClientCall.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteTableBlobErrors.h"

#include <algorithm>
#include <cstring>

namespace Korvid {

RPCSideClientStorage::RPCSideClientStorage(std::shared_ptr<RPCConnection> connection, const std::string& component)
    : _connection(std::move(connection)), _component(component) {}

std::shared_ptr<RPCPacket> RPCSideClientStorage::call(const std::shared_ptr<RPCPacket>& request) const {
    return _connection->call(_component, request);
}

uint64_t RPCSideClientStorage::replyLimitOfBytes(uint64_t size) {
    // Header, blob token and length, presence flag: 26 + 9 + 2.
    constexpr uint64_t around = 37;
    if (size > RPCMessage::maximumSize - around)
        return RPCMessage::maximumSize;
    return std::max(size + around, errorReplyRoom);
}

std::shared_ptr<RPCPacket> RPCSideClientStorage::callForBytes(const std::shared_ptr<RPCPacket>& request,
                                                              uint64_t size) const {
    return _connection->callWithin(_component, request, replyLimitOfBytes(size));
}

void RPCSideClientStorage::close() { _connection->close(); }

bool RPCSideClientStorage::isClosed() const { return _connection->isClosed(); }

void RPCSideClientStorage::beginTransaction(TransactionMode mode) {
    RPCSideClientCall::expectReturnVoid(call(RPCPacketCallBeginTransaction::make(mode)));
}

void RPCSideClientStorage::commit() { RPCSideClientCall::expectReturnVoid(call(RPCPacketCallCommit::make())); }

void RPCSideClientStorage::rollback() { RPCSideClientCall::expectReturnVoid(call(RPCPacketCallRollback::make())); }

bool RPCSideClientStorage::inTransaction() {
    return RPCSideClientCall::expectReturnBool(call(RPCPacketCallInTransaction::make()));
}

int64_t RPCSideClientStorage::dataVersion() {
    return RPCSideClientCall::expectReturnInt64(call(RPCPacketCallDataVersion::make()));
}

std::filesystem::path RPCSideClientStorage::path() {
    return std::filesystem::path(RPCSideClientCall::expectReturnString(call(RPCPacketCallPath::make())));
}

std::string RPCSideClientStorage::codecName() {
    return RPCSideClientCall::expectReturnString(call(RPCPacketCallCodecName::make()));
}

UUId RPCSideClientStorage::uuid() { return RPCSideClientCall::expectReturnUUId(call(RPCPacketCallUUId::make())); }

std::string RPCSideClientStorage::documentation() {
    return RPCSideClientCall::expectReturnString(call(RPCPacketCallDocumentation::make()));
}

std::shared_ptr<Definitions> RPCSideClientStorage::definitions() {
    return RPCSideClientCall::expectReturnDefinitions(call(RPCPacketCallDefinitions::make()));
}

DefinitionsExtendInfo RPCSideClientStorage::extendDefinitions(const std::shared_ptr<Definitions>& definitions) {
    return RPCSideClientCall::expectReturnDefinitionsExtendInfo(call(RPCPacketCallExtendDefinitions::make(definitions)));
}

std::string RPCSideClientStorage::definitionsHexDigest() {
    return RPCSideClientCall::expectReturnString(call(RPCPacketCallDefinitionsHexDigest::make()));
}

std::shared_ptr<BlobStatistics> RPCSideClientStorage::blobStatistics() {
    return RPCSideClientCall::expectReturnBlobStatistics(call(RPCPacketCallBlobStatistics::make()));
}

std::set<BlobId> RPCSideClientStorage::blobIds() {
    return RPCSideClientCall::expectReturnSetOfBlobId(call(RPCPacketCallBlobIds::make()));
}

std::shared_ptr<BlobInfo> RPCSideClientStorage::blobInfo(const BlobId& blobId) {
    return RPCSideClientCall::expectReturnBlobInfo(call(RPCPacketCallBlobInfo::make(blobId)));
}

std::vector<std::shared_ptr<BlobInfo>> RPCSideClientStorage::blobInfos(const std::set<BlobId>& blobIds) {
    return RPCSideClientCall::expectReturnVectorOfBlobInfo(
        call(RPCPacketCallBlobInfos::make(std::set<BlobId>(blobIds))));
}

std::optional<Blob> RPCSideClientStorage::blob(const BlobId& blobId) {
    return RPCSideClientCall::expectReturnOptionalBlob(call(RPCPacketCallBlob::make(blobId)));
}

void RPCSideClientStorage::blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) {
    const Blob bytes = RPCSideClientCall::expectReturnBlob(callForBytes(RPCPacketCallBlobRead::make(rowId, size), size));
    if (bytes.size() != size)
        throw SQLiteErrors::blobSizeMismatch(_component, "blobRead", rowId, size, bytes.size());
    if (size != 0)
        std::memcpy(buffer, bytes.data(), size);
}

bool RPCSideClientStorage::createBlob(const BlobId& blobId, const BlobLayout& blobLayout, const Blob& blob) {
    return RPCSideClientCall::expectReturnBool(call(RPCPacketCallCreateBlobWithId::make(blobId, blobLayout, Blob(blob))));
}

UUId RPCSideClientStorage::blobStreamCreate(const BlobLayout& blobLayout, uint64_t size) {
    return RPCSideClientCall::expectReturnUUId(call(RPCPacketCallBlobStreamCreate::make(blobLayout, size)));
}

void RPCSideClientStorage::blobStreamWrite(const UUId& streamId, const uint8_t* bytes, uint64_t size,
                                           uint64_t offset) {
    RPCSideClientCall::expectReturnVoid(
        call(RPCPacketCallBlobStreamWrite::make(streamId, Blob(bytes, bytes + size), offset)));
}

void RPCSideClientStorage::blobStreamClose(const UUId& streamId, const BlobId& blobId) {
    RPCSideClientCall::expectReturnVoid(call(RPCPacketCallBlobStreamClose::make(streamId, blobId)));
}

void RPCSideClientStorage::blobStreamDelete(const UUId& streamId) {
    RPCSideClientCall::expectReturnVoid(call(RPCPacketCallBlobStreamDelete::make(streamId)));
}

bool RPCSideClientStorage::createZeroBlob(const BlobId& blobId, const BlobLayout& blobLayout, uint64_t size) {
    return RPCSideClientCall::expectReturnBool(call(RPCPacketCallCreateZeroBlob::make(blobId, blobLayout, size)));
}

void RPCSideClientStorage::writeBlob(const BlobId& blobId, const uint8_t* bytes, uint64_t size, uint64_t offset) {
    RPCSideClientCall::expectReturnVoid(call(RPCPacketCallWriteBlob::make(blobId, Blob(bytes, bytes + size), offset)));
}

bool RPCSideClientStorage::freezeBlob(const BlobId& blobId) {
    return RPCSideClientCall::expectReturnBool(call(RPCPacketCallFreezeBlob::make(blobId)));
}

void RPCSideClientStorage::readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) {
    const Blob bytes = RPCSideClientCall::expectReturnBlob(callForBytes(RPCPacketCallReadBlob::make(blobId, size, offset), size));
    if (bytes.size() != size)
        throw SQLiteTableBlobErrors::blobSizeMismatch(_component, "readBlob", blobId, size, bytes.size());
    if (size != 0)
        std::memcpy(buffer, bytes.data(), size);
}

} // namespace Korvid
