#pragma once

// The server half of the storage operations both database kinds share: the
// ping and the two transfer tests, then beginTransaction to readBlob, each
// dispatched to the same operation of the connection's own storage through
// the reply builders. Since every peer is trusted to name its data but not
// to describe it, the server checks what a hostile request could abuse:
// sizes are checked before anything is allocated, a mode above 2 is refused,
// and content ids are recomputed (createBlob from its bytes, a stream from
// every byte written on this connection, in order) before anything is stored.

#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobStream.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_DatabaseErrors.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_RPCPacketCallUploadData.h"
#include "Korvid_RPCPacketDatabaseCalls.h"
#include "Korvid_RPCPacketDocumentCalls.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCSideServerCall.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteTableBlobErrors.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace Korvid {

// The largest blobs a reply can carry: a message payload is 26 bytes of
// header plus the body, at most 2^31 - 1 bytes; a blob body is 9 bytes of
// token and length, an optional one 2 more for its presence flag.
inline constexpr uint64_t kRPCReplyBlobLimit = (uint64_t(1) << 31) - 36;
inline constexpr uint64_t kRPCReplyOptionalBlobLimit = (uint64_t(1) << 31) - 38;

template <class Storage>
class RPCSideServerStorage {
public:
    explicit RPCSideServerStorage(std::string component) : _component(std::move(component)) {}

    // The reply of the ping or a transfer test, which need no storage; null
    // for any other kind.
    static std::shared_ptr<RPCPacket> callWithoutStorage(const std::shared_ptr<RPCPacket>& request) {
        const UUId& kind = request->kind();
        if (kind == RPCPacketCallPing::packetKind)
            return RPCPacketReturnPong::make();
        if (kind == RPCPacketCallUploadData::packetKind)
            return RPCPacketReturnVoid::make();
        if (const auto* p = as<RPCPacketCallDownloadData>(request))
            return RPCSideServerCall::returnOptionalBlob([&] {
                checkReplySize(p->size(), kRPCReplyOptionalBlobLimit);
                return std::optional<Blob>(Blob(p->size(), 0));
            });
        return nullptr;
    }

    // The reply of a storage request, or null for a kind of no row here.
    std::shared_ptr<RPCPacket> call(Storage& storage, const std::shared_ptr<RPCPacket>& request) {
        using Call = RPCSideServerCall;
        if (auto reply = callWithoutStorage(request))
            return reply;
        const UUId& kind = request->kind();
        if (const auto* p = as<RPCPacketCallBeginTransaction>(request))
            return Call::returnVoid([&] {
                const auto mode = static_cast<int32_t>(p->mode());
                if (mode < 0 || mode > 2)
                    throw SQLiteErrors::invalidTransactionMode(_component, "beginTransaction", mode);
                storage.beginTransaction(p->mode());
            });
        if (kind == RPCPacketCallCommit::packetKind)
            return Call::returnVoid([&] { storage.commit(); });
        if (kind == RPCPacketCallRollback::packetKind)
            return Call::returnVoid([&] { storage.rollback(); });
        if (kind == RPCPacketCallInTransaction::packetKind)
            return Call::returnBool([&] { return storage.inTransaction(); });
        if (kind == RPCPacketCallDataVersion::packetKind)
            return Call::returnInt64([&] { return storage.dataVersion(); });
        if (kind == RPCPacketCallPath::packetKind)
            return Call::returnString([&] { return storage.path().string(); });
        if (kind == RPCPacketCallCodecName::packetKind)
            return Call::returnString([&] { return storage.codecName(); });
        if (kind == RPCPacketCallUUId::packetKind)
            return Call::returnUUId([&] { return storage.uuid(); });
        if (kind == RPCPacketCallDocumentation::packetKind)
            return Call::returnString([&] { return storage.documentation(); });
        if (kind == RPCPacketCallDefinitions::packetKind)
            return Call::returnDefinitions([&] { return storage.definitions(); });
        if (const auto* p = as<RPCPacketCallExtendDefinitions>(request))
            return Call::returnDefinitionsExtendInfo([&] {
                requirePresent(p->definitions() != nullptr, "extendDefinitions");
                return storage.extendDefinitions(p->definitions());
            });
        if (kind == RPCPacketCallDefinitionsHexDigest::packetKind)
            return Call::returnString([&] { return storage.definitionsHexDigest(); });
        if (kind == RPCPacketCallBlobStatistics::packetKind)
            return Call::returnBlobStatistics([&] { return storage.blobStatistics(); });
        if (kind == RPCPacketCallBlobIds::packetKind)
            return Call::returnSetOfBlobId([&] { return storage.blobIds(); });
        if (const auto* p = as<RPCPacketCallBlobInfo>(request))
            return Call::returnBlobInfo([&] { return storage.blobInfo(p->blobId()); });
        if (const auto* p = as<RPCPacketCallBlobInfos>(request))
            return Call::returnVectorOfBlobInfo([&] { return storage.blobInfos(p->blobIds()); });
        if (const auto* p = as<RPCPacketCallBlob>(request))
            return Call::returnOptionalBlob([&] { return storage.blob(p->blobId()); });
        if (const auto* p = as<RPCPacketCallBlobRead>(request))
            return Call::returnBlob([&] {
                checkReplySize(p->size(), kRPCReplyBlobLimit);
                // The storage refuses a size its row does not hold before it
                // writes a byte, so the room, left unfilled, only takes memory
                // once the size is known to be the row's.
                const auto room = std::make_unique_for_overwrite<uint8_t[]>(p->size());
                storage.blobRead(p->rowId(), room.get(), p->size());
                return Blob(room.get(), room.get() + p->size());
            });
        if (const auto* p = as<RPCPacketCallCreateBlobWithId>(request))
            return Call::returnBool([&] {
                if (BlobId(p->blobLayout(), p->data()) != p->blobId())
                    throw contentMismatch("createBlob", p->blobId());
                return storage.createBlob(p->blobId(), p->blobLayout(), p->data());
            });
        if (const auto* p = as<RPCPacketCallBlobStreamCreate>(request))
            return Call::returnUUId([&] {
                const UUId streamId = storage.blobStreamCreate(p->blobLayout(), p->size());
                _streams[streamId] = BlobStream::make(streamId, p->blobLayout(), p->size());
                return streamId;
            });
        if (const auto* p = as<RPCPacketCallBlobStreamWrite>(request))
            return Call::returnVoid([&] { streamWrite(storage, *p); });
        if (const auto* p = as<RPCPacketCallBlobStreamClose>(request))
            return Call::returnVoid([&] { streamClose(storage, *p); });
        if (const auto* p = as<RPCPacketCallBlobStreamDelete>(request))
            return Call::returnVoid([&] {
                storage.blobStreamDelete(p->streamId());
                _streams.erase(p->streamId());
            });
        if (const auto* p = as<RPCPacketCallCreateZeroBlob>(request))
            return Call::returnBool([&] { return storage.createZeroBlob(p->blobId(), p->blobLayout(), p->size()); });
        if (const auto* p = as<RPCPacketCallWriteBlob>(request))
            return Call::returnVoid(
                [&] { storage.writeBlob(p->blobId(), p->data().data(), p->data().size(), p->offset()); });
        if (const auto* p = as<RPCPacketCallFreezeBlob>(request))
            return Call::returnBool([&] { return storage.freezeBlob(p->blobId()); });
        if (const auto* p = as<RPCPacketCallReadBlob>(request))
            return Call::returnBlob([&] {
                checkReplySize(p->size(), kRPCReplyBlobLimit);
                const auto info = storage.blobInfo(p->blobId());
                if (!info) {
                    // An empty read allocates nothing and lets the storage
                    // name what it has under the id (an unfrozen blob, say).
                    storage.readBlob(p->blobId(), nullptr, 0, p->offset());
                    throw DatabaseErrors::missingBlob(_component, p->blobId());
                }
                if (p->offset() > info->size() || p->size() > info->size() - p->offset())
                    throw SQLiteTableBlobErrors::invalidSize(_component, "read", p->size(), p->offset(),
                                                             info->size(), p->blobId().encoded());
                Blob buffer(p->size(), 0);
                storage.readBlob(p->blobId(), buffer.data(), buffer.size(), p->offset());
                return buffer;
            });
        return nullptr;
    }

    template <class Packet>
    static const Packet* as(const std::shared_ptr<RPCPacket>& packet) {
        return packet->kind() == Packet::packetKind ? static_cast<const Packet*>(packet.get()) : nullptr;
    }

    // An absent record the operation needs: ContainerErrors 0 for the operation.
    void requirePresent(bool present, const std::string& operation) const {
        if (!present)
            throw ContainerErrors::unexpectedNullValue(_component, operation);
    }

    // GeneralErrors 0: "The content does not match the id <40 hex> [<operation>]."
    Error contentMismatch(const std::string& operation, const std::string& id) const {
        return GeneralErrors::error(_component, "The content does not match the id " + id + " [" + operation + "].");
    }
    Error contentMismatch(const std::string& operation, const BlobId& blobId) const {
        return contentMismatch(operation, blobId.encoded());
    }

    const std::string& component() const { return _component; }

private:
    // A standard exception, so the reply is the reply builders' GeneralErrors
    // error, raised before a byte of the reply exists.
    static void checkReplySize(uint64_t size, uint64_t limit) {
        if (size > limit)
            throw std::length_error("the size " + std::to_string(size) + " is above the largest reply of " +
                                    std::to_string(limit) + " bytes");
    }

    void streamWrite(Storage& storage, const RPCPacketCallBlobStreamWrite& request) {
        const auto found = _streams.find(request.streamId());
        const Blob& data = request.data();
        if (found != _streams.end() && request.offset() != found->second->offset())
            throw GeneralErrors::error(_component, "The stream " + request.streamId().bracedRepresentation() +
                                                       " expects its bytes at offset " +
                                                       std::to_string(found->second->offset()) + ", not " +
                                                       std::to_string(request.offset()) + " [blobStreamWrite].");
        if (found != _streams.end() && data.size() > found->second->remaining())
            throw GeneralErrors::error(_component, "The stream " + request.streamId().bracedRepresentation() +
                                                       " expects " + std::to_string(found->second->remaining()) +
                                                       " more bytes, not " + std::to_string(data.size()) +
                                                       " [blobStreamWrite].");
        storage.blobStreamWrite(request.streamId(), data.data(), data.size(), request.offset());
        if (found != _streams.end())
            found->second->write(data.data(), data.size());
    }

    void streamClose(Storage& storage, const RPCPacketCallBlobStreamClose& request) {
        const auto found = _streams.find(request.streamId());
        if (found == _streams.end())
            throw GeneralErrors::error(_component, "The stream " + request.streamId().bracedRepresentation() +
                                                       " was not created on this connection [blobStreamClose].");
        BlobStream& stream = *found->second;
        if (stream.remaining() != 0)
            throw GeneralErrors::error(_component, "The stream " + request.streamId().bracedRepresentation() +
                                                       " holds " + std::to_string(stream.offset()) + " of " +
                                                       std::to_string(stream.size()) + " bytes [blobStreamClose].");
        stream.close();
        if (stream.blobId() != request.blobId())
            throw contentMismatch("blobStreamClose", request.blobId());
        storage.blobStreamClose(request.streamId(), request.blobId());
        _streams.erase(found);
    }

    std::string _component;
    std::unordered_map<UUId, std::shared_ptr<BlobStream>> _streams;
};

} // namespace Korvid
