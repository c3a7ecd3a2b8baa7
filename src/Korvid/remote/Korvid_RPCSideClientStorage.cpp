// The shared storage operations of both remote database kinds, made once for each interface.
#include "Korvid_RPCSideClientStorage.h"

#include "Korvid_BlobInfo.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_Databasing.h"
#include "Korvid_Definitions.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCMessage.h"
#include "Korvid_RPCPacketDatabaseCalls.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteTableBlobErrors.h"

#include <algorithm>
#include <cstring>

namespace Korvid {

// Turns storage operations into request packets, sends them over one shared RPCConnection under
// the component name, and returns what the reply holds. Small requests go through call, reads of a
// known size through callForBytes, which bounds the reply, and writes through callLending, which
// sends the caller's bytes without copying them into the request. Operations from dataVersion on
// run requireOpen before building a request, while close and isClosed act on the connection
// itself. Streams need an order of calls: create, write from offset 0 without gaps, then close.
template <class Interface>
RPCSideClientStorage<Interface>::RPCSideClientStorage(std::shared_ptr<RPCConnection> connection,
                                                      const std::string& component)
    : _connection(std::move(connection)), _component(component) {}

template <class Interface>
RPCSideClientStorage<Interface>::~RPCSideClientStorage() = default;

template <class Interface>
std::shared_ptr<RPCPacket> RPCSideClientStorage<Interface>::call(const std::shared_ptr<RPCPacket>& request) const {
    return _connection->call(_component, request);
}

template <class Interface>
std::shared_ptr<RPCPacket> RPCSideClientStorage<Interface>::lend(const std::shared_ptr<RPCPacket>& request,
                                                                 const Blob& placeholder, const uint8_t* bytes,
                                                                 uint64_t size) const {
    return _connection->callLending(_component, request, placeholder, bytes, size);
}

template <class Interface>
uint64_t RPCSideClientStorage<Interface>::replyLimitOfBytes(uint64_t size) {
    // Header, blob token and length, presence flag: 26 + 9 + 2.
    constexpr uint64_t around = 37;
    // Compared by subtraction because size + around could wrap for a size near the top of uint64_t
    // and give a tiny limit.
    if (size > RPCMessage::maximumSize - around)
        return RPCMessage::maximumSize;
    // Below that bound, 100 bytes give 137, which is raised to 1,048,576 so that an error reply
    // still fits; from 1,048,540 bytes on, the size plus 37 decides.
    return std::max(size + around, errorReplyRoom);
}

template <class Interface>
std::shared_ptr<RPCPacket> RPCSideClientStorage<Interface>::callForBytes(const std::shared_ptr<RPCPacket>& request,
                                                                         uint64_t size) const {
    return _connection->callWithin(_component, request, replyLimitOfBytes(size));
}

template <class Interface>
void RPCSideClientStorage<Interface>::close() {
    // No request is sent: this ends the connection object, which every holder of the shared
    // pointer sees.
    _connection->close();
}

template <class Interface>
bool RPCSideClientStorage<Interface>::isClosed() {
    return _connection->isClosed();
}

template <class Interface>
void RPCSideClientStorage<Interface>::beginTransaction(TransactionMode mode) {
    // The transaction calls go straight to the server without requireOpen, so a derived class that
    // overrides the hook does not affect them.
    call<RPCPacketCallBeginTransaction>(mode);
}

template <class Interface>
void RPCSideClientStorage<Interface>::commit() {
    call<RPCPacketCallCommit>();
}

template <class Interface>
void RPCSideClientStorage<Interface>::rollback() {
    call<RPCPacketCallRollback>();
}

template <class Interface>
bool RPCSideClientStorage<Interface>::inTransaction() {
    return call<RPCPacketCallInTransaction>();
}

template <class Interface>
int64_t RPCSideClientStorage<Interface>::dataVersion() {
    // Comes first so that an override which throws stops the operation before a packet is made or
    // sent.
    requireOpen();
    return call<RPCPacketCallDataVersion>();
}

template <class Interface>
std::filesystem::path RPCSideClientStorage<Interface>::path() {
    requireOpen();
    // The reply carries the path as the server's text, so it names a place on the server's side,
    // not necessarily one that exists here.
    return std::filesystem::path(call<RPCPacketCallPath>());
}

template <class Interface>
std::string RPCSideClientStorage<Interface>::codecName() {
    requireOpen();
    return call<RPCPacketCallCodecName>();
}

template <class Interface>
UUId RPCSideClientStorage<Interface>::uuid() {
    requireOpen();
    return call<RPCPacketCallUUId>();
}

template <class Interface>
std::string RPCSideClientStorage<Interface>::documentation() {
    requireOpen();
    return call<RPCPacketCallDocumentation>();
}

template <class Interface>
std::shared_ptr<Definitions> RPCSideClientStorage<Interface>::definitions() {
    requireOpen();
    return call<RPCPacketCallDefinitions>();
}

template <class Interface>
DefinitionsExtendInfo
RPCSideClientStorage<Interface>::extendDefinitions(const std::shared_ptr<Definitions>& definitions) {
    requireOpen();
    return call<RPCPacketCallExtendDefinitions>(definitions);
}

template <class Interface>
std::string RPCSideClientStorage<Interface>::definitionsHexDigest() {
    requireOpen();
    return call<RPCPacketCallDefinitionsHexDigest>();
}

template <class Interface>
std::shared_ptr<BlobStatistics> RPCSideClientStorage<Interface>::blobStatistics() {
    requireOpen();
    return call<RPCPacketCallBlobStatistics>();
}

template <class Interface>
std::set<BlobId> RPCSideClientStorage<Interface>::blobIds() {
    requireOpen();
    return call<RPCPacketCallBlobIds>();
}

template <class Interface>
std::shared_ptr<BlobInfo> RPCSideClientStorage<Interface>::blobInfo(const BlobId& blobId) {
    requireOpen();
    return call<RPCPacketCallBlobInfo>(blobId);
}

template <class Interface>
std::vector<std::shared_ptr<BlobInfo>> RPCSideClientStorage<Interface>::blobInfos(const std::set<BlobId>& blobIds) {
    requireOpen();
    // The explicit copy gives the packet's make a temporary set it may move from, leaving the
    // caller's set as it was.
    return call<RPCPacketCallBlobInfos>(std::set<BlobId>(blobIds));
}

template <class Interface>
std::optional<Blob> RPCSideClientStorage<Interface>::blob(const BlobId& blobId) {
    requireOpen();
    // The blob's size is not known before the reply, so this uses the plain call and sets no limit
    // derived from a size.
    return call<RPCPacketCallBlob>(blobId);
}

template <class Interface>
void RPCSideClientStorage<Interface>::blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) {
    requireOpen();
    // The size is passed twice: first to bound the reply, then, after rowId, as part of the
    // request itself.
    const Blob bytes = callForBytes<RPCPacketCallBlobRead>(size, rowId, size);
    // Must precede the copy: a shorter reply would make memcpy read past its end, and a longer one
    // would be cut without notice.
    if (bytes.size() != size)
        throw SQLiteErrors::blobSizeMismatch(_component, "blobRead", rowId, size, bytes.size());
    // memcpy needs valid pointers even for a count of zero, and an empty read may come with a null
    // buffer.
    if (size != 0)
        std::memcpy(buffer, bytes.data(), size);
}

template <class Interface>
bool RPCSideClientStorage<Interface>::createBlob(const BlobId& blobId, const BlobLayout& blobLayout, const Blob& blob) {
    requireOpen();
    // The empty Blob is the placeholder that callLending finds through request->data() and for
    // which the real bytes are lent. RPCSideServerStorage recomputes the id from layout and bytes,
    // so a wrong blobId comes back as an error.
    return callLending(RPCPacketCallCreateBlobWithId::make(blobId, blobLayout, Blob()), blob.data(), blob.size());
}

template <class Interface>
UUId RPCSideClientStorage<Interface>::blobStreamCreate(const BlobLayout& blobLayout, uint64_t size) {
    requireOpen();
    // The returned id is good for this connection: the server keeps its streams per connection and
    // refuses writes and closes for ids it did not create there.
    return call<RPCPacketCallBlobStreamCreate>(blobLayout, size);
}

template <class Interface>
void RPCSideClientStorage<Interface>::blobStreamWrite(const UUId& streamId, const uint8_t* bytes, uint64_t size,
                                                      uint64_t offset) {
    requireOpen();
    // The server accepts a write only at the offset reached so far. For a stream of 10 bytes, 6 at
    // offset 0 must be followed by offset 6 with at most 4 bytes; offset 5 is refused.
    callLending(RPCPacketCallBlobStreamWrite::make(streamId, Blob(), offset), bytes, size);
}

template <class Interface>
void RPCSideClientStorage<Interface>::blobStreamClose(const UUId& streamId, const BlobId& blobId) {
    requireOpen();
    // Refused by the server while bytes are still missing, or when the content written does not
    // give blobId.
    call<RPCPacketCallBlobStreamClose>(streamId, blobId);
}

template <class Interface>
void RPCSideClientStorage<Interface>::blobStreamDelete(const UUId& streamId) {
    requireOpen();
    call<RPCPacketCallBlobStreamDelete>(streamId);
}

template <class Interface>
bool RPCSideClientStorage<Interface>::createZeroBlob(const BlobId& blobId, const BlobLayout& blobLayout,
                                                     uint64_t size) {
    requireOpen();
    // Only the size travels, not the zeros, so the request stays small however large the blob is.
    return call<RPCPacketCallCreateZeroBlob>(blobId, blobLayout, size);
}

template <class Interface>
void RPCSideClientStorage<Interface>::writeBlob(const BlobId& blobId, const uint8_t* bytes, uint64_t size,
                                                uint64_t offset) {
    requireOpen();
    callLending(RPCPacketCallWriteBlob::make(blobId, Blob(), offset), bytes, size);
}

template <class Interface>
bool RPCSideClientStorage<Interface>::freezeBlob(const BlobId& blobId) {
    requireOpen();
    // Bytes sent by writeBlob are not checked against the id on arrival; the server compares them
    // here, where it can compute the content's id, and answers a mismatch with an error.
    return call<RPCPacketCallFreezeBlob>(blobId);
}

template <class Interface>
void RPCSideClientStorage<Interface>::readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) {
    // requireOpen and the size check both happen inside readBlobBytes, so the copy below can rely
    // on exactly size bytes.
    const Blob bytes = readBlobBytes(blobId, size, offset);
    if (size != 0)
        std::memcpy(buffer, bytes.data(), size);
}

template <class Interface>
Blob RPCSideClientStorage<Interface>::readBlobBytes(const BlobId& blobId, uint64_t size, uint64_t offset) {
    requireOpen();
    Blob bytes = callForBytes<RPCPacketCallReadBlob>(size, blobId, size, offset);
    if (bytes.size() != size)
        throw SQLiteTableBlobErrors::blobSizeMismatch(_component, "readBlob", blobId, size, bytes.size());
    return bytes;
}

// The member definitions live in this source file, so other files link against these two
// instantiations; a further interface needs its own line here.
template class RPCSideClientStorage<Databasing>;
template class RPCSideClientStorage<CommitDatabasing>;

} // namespace Korvid
