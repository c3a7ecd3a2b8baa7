#pragma once

// The server half of the storage operations both database kinds share,
// beginTransaction to readBlob, each a handler in the connection's protocol
// calling the same operation of the connection's own storage. Since every
// peer is trusted to name its data but not to describe it, the server checks
// what a hostile request could abuse:
// sizes are checked before anything is allocated, a mode above 2 is refused,
// and content ids are recomputed (createBlob from its bytes, a stream from
// every byte written on this connection, in order, then from its rows where
// the storage can read them, as a reservation is) before anything is stored
// or frozen. A stream is written, closed and deleted only through the
// connection that created it: any other stream id is refused where the
// connection's streams are looked up (a delete of one changes nothing).
// A read too large to hold whole is answered with a reply sent as it is
// read (RPCPacketReturnStreamed), in one read transaction while the peer
// takes the pieces as fast as they are read (a piece read afresh walks its
// row from the start), let go as soon as a send waits for the peer, so no
// peer that reads slowly or not at all keeps a writer out.

#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobStoring.h"
#include "Korvid_BlobStream.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_DatabaseErrors.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_RPCPacketDatabaseCalls.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCMessage.h"
#include "Korvid_RPCPacketReturnStreamed.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_RPCProtocolErrors.h"
#include "Korvid_RPCSideServerCall.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteTableBlobErrors.h"
#include "Korvid_TransactionMode.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace Korvid {

// The largest blobs a reply can carry: a message payload is its header
// plus the body, at most RPCMessage::maximumSize bytes, and the body holds
// the reply class's start before the blob's bytes.
inline constexpr uint64_t kRPCReplyBlobLimit =
    RPCMessage::maximumSize - RPCConnection::headerSize - RPCPacketReturnBlob::encodedBlobStart;
inline constexpr uint64_t kRPCReplyOptionalBlobLimit =
    RPCMessage::maximumSize - RPCConnection::headerSize - RPCPacketReturnOptionalBlob::encodedBlobStart;
// Reads above this size are sent as they are read, a piece at a time; a
// smaller one is read into the buffer its reply is sent from.
inline constexpr uint64_t kRPCStreamedReadSize = uint64_t(16) << 20;

template <class Storage>
class RPCSideServerStorage {
public:
    // The storage of the connection, opened by its first use; what it throws
    // is the request's error.
    using Opener = std::function<Storage&()>;

    // Adds the handlers of the shared operations to the connection's
    // protocol, whose handlers then call this object: it must outlive their
    // use.
    RPCSideServerStorage(std::string component, std::shared_ptr<RPCProtocol> protocol, Opener storage)
        : _component(std::move(component)), _protocol(std::move(protocol)), _storage(std::move(storage)) {
        addHandlers();
    }
    RPCSideServerStorage(const RPCSideServerStorage&) = delete;
    RPCSideServerStorage& operator=(const RPCSideServerStorage&) = delete;

    // Adds the handler of one more request: `handler(Storage&, const
    // Packet&)` gets the storage opened first, `handler(const Packet&)` runs
    // without it.
    template <class Packet, class Handler>
    void on(Handler handler) {
        if constexpr (std::is_invocable_v<const Handler&, const Packet&>)
            _protocol->template on<Packet>(std::move(handler));
        else
            _protocol->template on<Packet>(
                [this, handler = std::move(handler)](const Packet& request) { return handler(_storage(), request); });
    }
    // The same for a handler that returns the whole reply packet (one sent
    // in pieces, say), given the storage opened first.
    template <class Packet, class Handler>
    void onAnswer(Handler handler) {
        _protocol->template onAnswer<Packet>(
            [this, handler = std::move(handler)](const Packet& request) { return handler(_storage(), request); });
    }

    // The reply of the request's handler, under the guard. A kind without
    // one opens the storage all the same, as a storage request would, then
    // is answered unknownPacketId (RPCProtocolErrors 1) for `operation`.
    std::shared_ptr<RPCPacket> answer(const RPCPacket& request, const std::string& operation) const {
        return RPCSideServerCall::guarded([&] {
            if (auto reply = _protocol->handle(request))
                return reply;
            _storage();
            return std::shared_ptr<RPCPacket>(
                RPCPacketThrowError::make(RPCProtocolErrors::unknownPacketId(_component, operation, request.kind())));
        });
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

    // A standard exception, so the reply is the guard's GeneralErrors error,
    // raised before a byte of the reply exists.
    static void checkReplySize(uint64_t size, uint64_t limit) {
        if (size > limit)
            throw std::length_error("the size " + std::to_string(size) + " is above the largest reply of " +
                                    std::to_string(limit) + " bytes");
    }

private:
    void addHandlers() {
        on<RPCPacketCallBeginTransaction>([this](Storage& s, const RPCPacketCallBeginTransaction& p) {
            const auto mode = static_cast<int32_t>(p.mode());
            if (mode < 0 || mode > 2)
                throw SQLiteErrors::invalidTransactionMode(_component, "beginTransaction", mode);
            s.beginTransaction(p.mode());
        });
        on<RPCPacketCallCommit>([](Storage& s, const RPCPacketCallCommit&) { s.commit(); });
        on<RPCPacketCallRollback>([](Storage& s, const RPCPacketCallRollback&) { s.rollback(); });
        on<RPCPacketCallInTransaction>([](Storage& s, const RPCPacketCallInTransaction&) { return s.inTransaction(); });
        on<RPCPacketCallDataVersion>([](Storage& s, const RPCPacketCallDataVersion&) { return s.dataVersion(); });
        on<RPCPacketCallPath>([](Storage& s, const RPCPacketCallPath&) { return s.path().string(); });
        on<RPCPacketCallCodecName>([](Storage& s, const RPCPacketCallCodecName&) { return s.codecName(); });
        on<RPCPacketCallUUId>([](Storage& s, const RPCPacketCallUUId&) { return s.uuid(); });
        on<RPCPacketCallDocumentation>([](Storage& s, const RPCPacketCallDocumentation&) { return s.documentation(); });
        on<RPCPacketCallDefinitions>([](Storage& s, const RPCPacketCallDefinitions&) { return s.definitions(); });
        on<RPCPacketCallExtendDefinitions>([this](Storage& s, const RPCPacketCallExtendDefinitions& p) {
            requirePresent(p.definitions() != nullptr, "extendDefinitions");
            return s.extendDefinitions(p.definitions());
        });
        on<RPCPacketCallDefinitionsHexDigest>(
            [](Storage& s, const RPCPacketCallDefinitionsHexDigest&) { return s.definitionsHexDigest(); });
        on<RPCPacketCallBlobStatistics>(
            [](Storage& s, const RPCPacketCallBlobStatistics&) { return s.blobStatistics(); });
        on<RPCPacketCallBlobIds>([](Storage& s, const RPCPacketCallBlobIds&) { return s.blobIds(); });
        on<RPCPacketCallBlobInfo>([](Storage& s, const RPCPacketCallBlobInfo& p) { return s.blobInfo(p.blobId()); });
        on<RPCPacketCallBlobInfos>(
            [](Storage& s, const RPCPacketCallBlobInfos& p) { return s.blobInfos(p.blobIds()); });
        // A whole blob of more than kRPCStreamedReadSize bytes in one row
        // is sent as it is read; one whose first piece fails is read as a
        // whole read, which names the failure so.
        onAnswer<RPCPacketCallBlob>([](Storage& s, const RPCPacketCallBlob& p) -> std::shared_ptr<RPCPacket> {
            const auto info = s.blobInfo(p.blobId());
            if (info && !info->chunked() && info->size() > kRPCStreamedReadSize) {
                try {
                    const auto reads = std::make_shared<PieceReads>(s, info->size());
                    return RPCPacketReturnStreamed::make<RPCPacketReturnOptionalBlob>(
                        info->size(),
                        [reads, blobId = p.blobId()](uint8_t* into, uint64_t count, uint64_t at) {
                            reads->read(at, count, [&](Storage& storage) { storage.readBlob(blobId, into, count, at); });
                        },
                        [reads] { reads->pause(); });
                } catch (const std::exception&) {
                }
            }
            return RPCPacketReturnOptionalBlob::make(s.blob(p.blobId()));
        });
        on<RPCPacketCallBlobRead>([](Storage& s, const RPCPacketCallBlobRead& p) {
            checkReplySize(p.size(), kRPCReplyBlobLimit);
            // The storage refuses a size its row does not hold before it
            // writes a byte, so the room, left unfilled, only takes memory
            // once the size is known to be the row's.
            const auto room = std::make_unique_for_overwrite<uint8_t[]>(p.size());
            s.blobRead(p.rowId(), room.get(), p.size());
            return Blob(room.get(), room.get() + p.size());
        });
        on<RPCPacketCallCreateBlobWithId>([this](Storage& s, const RPCPacketCallCreateBlobWithId& p) {
            if (BlobId(p.blobLayout(), p.data()) != p.blobId())
                throw contentMismatch("createBlob", p.blobId());
            return s.createBlob(p.blobId(), p.blobLayout(), p.data());
        });
        on<RPCPacketCallBlobStreamCreate>([this](Storage& s, const RPCPacketCallBlobStreamCreate& p) {
            const UUId streamId = s.blobStreamCreate(p.blobLayout(), p.size());
            _streams[streamId] = BlobStream::make(streamId, p.blobLayout(), p.size());
            return streamId;
        });
        on<RPCPacketCallBlobStreamWrite>(
            [this](Storage& s, const RPCPacketCallBlobStreamWrite& p) { streamWrite(s, p); });
        on<RPCPacketCallBlobStreamClose>(
            [this](Storage& s, const RPCPacketCallBlobStreamClose& p) { streamClose(s, p); });
        on<RPCPacketCallBlobStreamDelete>([this](Storage& s, const RPCPacketCallBlobStreamDelete& p) {
            // Another connection's stream is not this one's to delete, and
            // a delete of a stream id the storage does not hold changes
            // nothing: neither is asked of the storage.
            if (!_streams.contains(p.streamId()))
                return;
            s.blobStreamDelete(p.streamId());
            _streams.erase(p.streamId());
        });
        on<RPCPacketCallCreateZeroBlob>([](Storage& s, const RPCPacketCallCreateZeroBlob& p) {
            return s.createZeroBlob(p.blobId(), p.blobLayout(), p.size());
        });
        on<RPCPacketCallWriteBlob>([](Storage& s, const RPCPacketCallWriteBlob& p) {
            s.writeBlob(p.blobId(), p.data().data(), p.data().size(), p.offset());
        });
        on<RPCPacketCallFreezeBlob>([this](Storage& s, const RPCPacketCallFreezeBlob& p) {
            // Written bytes are the peer's word alone, as createBlob's are.
            return s.freezeBlobChecked(p.blobId(), [&](const std::optional<BlobId>& content) {
                if (content && *content != p.blobId())
                    throw contentMismatch("freezeBlob", p.blobId());
            });
        });
        onAnswer<RPCPacketCallReadBlob>([this](Storage& s, const RPCPacketCallReadBlob& p) -> std::shared_ptr<RPCPacket> {
            checkReplySize(p.size(), kRPCReplyBlobLimit);
            const auto check = [this, &p](uint64_t stored) { checkRange(p, stored); };
            if (p.size() <= kRPCStreamedReadSize) {
                // Read once, into the buffer the reply is sent from, taken
                // once the rows are known to hold the range.
                Blob bytes;
                s.readBlobChecked(p.blobId(), p.size(), p.offset(), check, [&] {
                    bytes = BlobStoring::zeroedBuffer(p.size());
                    return bytes.data();
                });
                return RPCPacketReturnBlob::make(std::move(bytes));
            }
            // The first piece is checked as the whole read; a blob gone
            // before a later one (read afresh after a pause) ends the reply
            // cut short.
            const auto reads = std::make_shared<PieceReads>(s, p.size());
            return RPCPacketReturnStreamed::make<RPCPacketReturnBlob>(
                p.size(),
                [reads, check, blobId = p.blobId(), offset = p.offset()](uint8_t* into, uint64_t count, uint64_t at) {
                    reads->read(at, count, [&](Storage& storage) {
                        if (at == 0)
                            storage.readBlobChecked(blobId, count, offset, check, [into] { return into; });
                        else
                            storage.readBlob(blobId, into, count, offset + at);
                    });
                },
                [reads] { reads->pause(); });
        });
    }

    // The reads of one reply sent in pieces: one read transaction of the
    // server's over the pieces until a pause (a send that waits for the
    // peer) or the last piece ends it, taken again for the next piece; none
    // when the peer has a transaction open, which then holds them all.
    class PieceReads {
    public:
        PieceReads(Storage& storage, uint64_t size) : _storage(storage), _size(size) {}
        ~PieceReads() { pause(); }
        PieceReads(const PieceReads&) = delete;
        PieceReads& operator=(const PieceReads&) = delete;

        template <class Read>
        void read(uint64_t at, uint64_t count, const Read& read) {
            if (!_own && !_storage.inTransaction()) {
                _storage.beginTransaction(TransactionMode::Deferred);
                _own = true;
            }
            try {
                read(_storage);
            } catch (...) {
                pause();
                throw;
            }
            if (at + count == _size)
                pause();
        }
        void pause() noexcept {
            if (!_own)
                return;
            _own = false;
            // Whatever the end raises, a stop too (a storage whose commit
            // waits, say), is netted: the pause is asked from a send's wait
            // and from the destructor, which cannot throw.
            try {
                _storage.commit();
            } catch (...) {
                try {
                    _storage.rollback();
                } catch (...) {
                    // Nothing was written: a read transaction that cannot
                    // end here ends with the connection.
                }
            }
        }

    private:
        Storage& _storage;
        uint64_t _size;
        bool _own = false;
    };

    // GeneralErrors 0 for a stream id this connection did not create (or
    // already closed or deleted).
    Error notCreatedHere(const UUId& streamId, const std::string& operation) const {
        return GeneralErrors::error(_component, "The stream " + streamId.bracedRepresentation() +
                                                    " was not created on this connection [" + operation + "].");
    }

    // Refuses a read before anything is taken for it, from the stored size
    // of the blob: a range past its end. The read itself checks each row
    // against it, before it takes more than a piece (a read sent in pieces)
    // or a buffer of at most kRPCStreamedReadSize bytes.
    void checkRange(const RPCPacketCallReadBlob& p, uint64_t stored) const {
        if (p.offset() > stored || p.size() > stored - p.offset())
            throw SQLiteTableBlobErrors::invalidSize(_component, "read", p.size(), p.offset(), stored,
                                                     p.blobId().encoded());
    }

    void streamWrite(Storage& storage, const RPCPacketCallBlobStreamWrite& request) {
        const auto found = _streams.find(request.streamId());
        const Blob& data = request.data();
        if (found == _streams.end())
            throw notCreatedHere(request.streamId(), "blobStreamWrite");
        BlobStream& stream = *found->second;
        if (request.offset() != stream.offset())
            throw GeneralErrors::error(_component, "The stream " + request.streamId().bracedRepresentation() +
                                                       " expects its bytes at offset " +
                                                       std::to_string(stream.offset()) + ", not " +
                                                       std::to_string(request.offset()) + " [blobStreamWrite].");
        if (data.size() > stream.remaining())
            throw GeneralErrors::error(_component, "The stream " + request.streamId().bracedRepresentation() +
                                                       " expects " + std::to_string(stream.remaining()) +
                                                       " more bytes, not " + std::to_string(data.size()) +
                                                       " [blobStreamWrite].");
        storage.blobStreamWrite(request.streamId(), data.data(), data.size(), request.offset());
        stream.write(data.data(), data.size());
    }

    void streamClose(Storage& storage, const RPCPacketCallBlobStreamClose& request) {
        const auto found = _streams.find(request.streamId());
        if (found == _streams.end())
            throw notCreatedHere(request.streamId(), "blobStreamClose");
        BlobStream& stream = *found->second;
        if (stream.remaining() != 0)
            throw GeneralErrors::error(_component, "The stream " + request.streamId().bracedRepresentation() +
                                                       " holds " + std::to_string(stream.offset()) + " of " +
                                                       std::to_string(stream.size()) + " bytes [blobStreamClose].");
        stream.close();
        if (stream.blobId() != request.blobId())
            throw contentMismatch("blobStreamClose", request.blobId());
        // The rows may hold other bytes than the connection wrote (the file
        // has other writers): theirs must be the id's content, where the
        // storage can read them.
        storage.blobStreamCloseChecked(request.streamId(), request.blobId(), [&](const std::optional<BlobId>& content) {
            if (content != request.blobId())
                throw contentMismatch("blobStreamClose", request.blobId());
        });
        _streams.erase(found);
    }

    std::string _component;
    std::shared_ptr<RPCProtocol> _protocol;
    Opener _storage;
    std::unordered_map<UUId, std::shared_ptr<BlobStream>> _streams;
};

} // namespace Korvid
