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
// connection that created it: to any other it is a stream id the storage
// does not hold.

#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobStream.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_DatabaseErrors.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_RPCPacketDatabaseCalls.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCConnection.h"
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

// The largest blobs a reply can carry: a message payload is 26 bytes of
// header plus the body, at most 2^31 - 1 bytes; a blob body is 9 bytes of
// token and length, an optional one 2 more for its presence flag.
inline constexpr uint64_t kRPCReplyBlobLimit = (uint64_t(1) << 31) - 36;
inline constexpr uint64_t kRPCReplyOptionalBlobLimit = (uint64_t(1) << 31) - 38;
// Reads above this size are sent as they are read, a piece at a time; a
// smaller one is read into the buffer its reply is sent from.
inline constexpr uint64_t kRPCStreamedReadSize = uint64_t(16) << 20;

template <class Storage>
class RPCSideServerStorage {
public:
    // The storage of the connection, opened by its first use; what it throws
    // is the request's error.
    using Opener = std::function<Storage&()>;
    // Freezes a blob for freezeBlob: `check` sees the content id of what is
    // reserved under the id (none when nothing is) before the freeze.
    using Check = std::function<void(const std::optional<BlobId>&)>;
    using Freezer = std::function<bool(Storage&, const BlobId&, const Check&)>;
    // Closes a stream for blobStreamClose: `check` sees the content id of
    // the stream's rows (none when it has none) before they become the blob.
    using Closer = std::function<void(Storage&, const UUId&, const BlobId&, const Check&)>;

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

    // How freezeBlob reads a reservation before it freezes it; without a
    // freezer (a storage that cannot tell) it freezes unread.
    void freezeWith(Freezer freezer) { _freezer = std::move(freezer); }
    // How blobStreamClose reads a stream's rows before it closes it; without
    // a closer the bytes written on the connection are all it checks.
    void closeStreamsWith(Closer closer) { _closer = std::move(closer); }

    // What stream did with a read: the payload size of the reply it sent
    // and the reply's representation, as the whole reply's; or the
    // ThrowError to answer with instead (nothing sent).
    struct Streamed {
        uint64_t sent = 0;
        std::string representation;
        std::shared_ptr<RPCPacket> refusal;
    };
    // A read of more than kRPCStreamedReadSize bytes, checked as its handler
    // checks it, then answered here: its reply goes out a piece at a time as
    // the storage reads it (RPCConnection::sendReturnBlob), so the server
    // holds a piece of the reply and no more, and its first bytes leave
    // before the last are read. The same for a whole blob (`blob`) of more
    // than that many bytes stored in one row; a smaller or chunked one, an
    // id with no frozen blob, and one whose first piece fails, is left to its
    // handler. A read refused before a byte is sent comes back as the
    // ThrowError to send; a failure once part of the reply is out has closed
    // the connection and goes on. Nothing for any other request.
    std::optional<Streamed> stream(RPCConnection& connection, const RPCPacket& request) const {
        const auto* read = dynamic_cast<const RPCPacketCallReadBlob*>(&request);
        const auto* whole = dynamic_cast<const RPCPacketCallBlob*>(&request);
        if ((read == nullptr || read->size() <= kRPCStreamedReadSize) && whole == nullptr)
            return std::nullopt;
        Streamed streamed;
        bool left = false;
        std::exception_ptr cut;
        streamed.refusal = RPCSideServerCall::guarded([&]() -> std::shared_ptr<RPCPacket> {
            Storage& s = _storage();
            std::shared_ptr<BlobInfo> info;
            if (whole != nullptr) {
                info = s.blobInfo(whole->blobId());
                if (!info || info->chunked() || info->size() <= kRPCStreamedReadSize) {
                    left = true;
                    return nullptr;
                }
            }
            // One read transaction for all the pieces, unless the peer has
            // one open: they read one state of the file, through one handle
            // of the row that keeps its place in it.
            const bool own = !s.inTransaction();
            if (own)
                s.beginTransaction(TransactionMode::Deferred);
            try {
                if (read != nullptr) {
                    checkRead(s, *read);
                    streamed.sent = connection.sendReturnBlob(read->size(), [&](uint8_t* into, uint64_t count, uint64_t at) {
                        s.readBlob(read->blobId(), into, count, read->offset() + at);
                    });
                    streamed.representation = std::string(RPCPacketReturnBlob::packetName) + "(size=" +
                                              std::to_string(read->size()) + ")";
                } else {
                    streamed.sent = connection.sendReturnOptionalBlob(info->size(), [&](uint8_t* into, uint64_t count, uint64_t at) {
                        s.readBlob(whole->blobId(), into, count, at);
                    });
                    streamed.representation = std::string(RPCPacketReturnOptionalBlob::packetName) + "(size=" +
                                              std::to_string(info->size()) + ")";
                }
                if (own)
                    s.commit();
                return nullptr;
            } catch (...) {
                if (own && s.inTransaction()) {
                    try {
                        s.rollback();
                    } catch (const std::exception&) {
                        // The failure that ended the read is the one told.
                    }
                }
                if (connection.isClosed()) {
                    cut = std::current_exception();
                    return nullptr;
                }
                // Refused before a byte left: a whole blob is left to its
                // handler, which names the failure as a whole read does.
                if (whole != nullptr) {
                    left = true;
                    return nullptr;
                }
                throw;
            }
        });
        if (cut)
            std::rethrow_exception(cut);
        if (left)
            return std::nullopt;
        return streamed;
    }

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
        on<RPCPacketCallBlob>([](Storage& s, const RPCPacketCallBlob& p) { return s.blob(p.blobId()); });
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
            if (!_streams.contains(p.streamId()))
                return asUnheldStream(p.streamId(), [&](const UUId& unheld) { s.blobStreamDelete(unheld); });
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
            if (!_freezer)
                return s.freezeBlob(p.blobId());
            // Written bytes are the peer's word alone, as createBlob's are.
            return _freezer(s, p.blobId(), [&](const std::optional<BlobId>& content) {
                if (content && *content != p.blobId())
                    throw contentMismatch("freezeBlob", p.blobId());
            });
        });
        on<RPCPacketCallReadBlob>([this](Storage& s, const RPCPacketCallReadBlob& p) {
            checkRead(s, p);
            // Read once, into the buffer the reply is sent from.
            return s.readBlobBytes(p.blobId(), p.size(), p.offset());
        });
    }

    // What the storage answers for a stream it holds no rows of, named
    // `streamId`: the call is made for an id just created, which no row
    // carries, and its error then names the id asked for.
    template <class Call>
    void asUnheldStream(const UUId& streamId, const Call& call) const {
        const UUId unheld = UUId::create();
        try {
            call(unheld);
        } catch (const Error& error) {
            std::string message = error.message();
            const std::string from = unheld.encoded();
            const std::string to = streamId.encoded();
            for (auto at = message.find(from); at != std::string::npos; at = message.find(from, at + to.size()))
                message.replace(at, from.size(), to);
            throw Error(error.hostname(), error.processName(), error.component(), error.domain(), error.code(),
                        std::move(message));
        }
    }

    // Refuses a read before anything is taken for it: a size no reply can
    // carry, a blob not stored, a range past its size. The sizes are the
    // stored size column's word; the read itself checks each row against
    // it, before it takes more than a piece (a streamed read) or a buffer of
    // at most kRPCStreamedReadSize bytes.
    void checkRead(Storage& s, const RPCPacketCallReadBlob& p) const {
        checkReplySize(p.size(), kRPCReplyBlobLimit);
        const auto info = s.blobInfo(p.blobId());
        if (!info) {
            // An empty read allocates nothing and lets the storage
            // name what it has under the id (an unfrozen blob, say).
            s.readBlob(p.blobId(), nullptr, 0, p.offset());
            throw DatabaseErrors::missingBlob(_component, p.blobId());
        }
        if (p.offset() > info->size() || p.size() > info->size() - p.offset())
            throw SQLiteTableBlobErrors::invalidSize(_component, "read", p.size(), p.offset(), info->size(),
                                                     p.blobId().encoded());
    }

    void streamWrite(Storage& storage, const RPCPacketCallBlobStreamWrite& request) {
        const auto found = _streams.find(request.streamId());
        const Blob& data = request.data();
        if (found == _streams.end())
            return asUnheldStream(request.streamId(), [&](const UUId& unheld) {
                storage.blobStreamWrite(unheld, data.data(), data.size(), request.offset());
            });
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
        if (!_closer) {
            storage.blobStreamClose(request.streamId(), request.blobId());
        } else {
            // The rows may hold other bytes than the connection wrote (the
            // file has other writers): theirs must be the id's content.
            _closer(storage, request.streamId(), request.blobId(), [&](const std::optional<BlobId>& content) {
                if (content != request.blobId())
                    throw contentMismatch("blobStreamClose", request.blobId());
            });
        }
        _streams.erase(found);
    }

    std::string _component;
    std::shared_ptr<RPCProtocol> _protocol;
    Opener _storage;
    Freezer _freezer;
    Closer _closer;
    std::unordered_map<UUId, std::shared_ptr<BlobStream>> _streams;
};

} // namespace Korvid
