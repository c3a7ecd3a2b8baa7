#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_RPCSideClientCall.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Korvid {

class BlobInfo;
class BlobStatistics;
class Definitions;
class RPCConnection;
class RPCPacket;

// The client of the storage operations both remote database kinds share,
// from close to readBlob, implemented once for the storage interface
// `Interface` (Databasing or CommitDatabasing): each one request and one
// reply on the connection, under the component of the remote class that
// derives from it. Checks nothing before it sends but `requireOpen`, from
// dataVersion on; byte ranges are copied once into the request, read bytes
// once into the caller's buffer after the size check. A reply to a read is
// refused from its length prefix when it announces more than the bytes asked
// for could take, before room is taken for it.
template <class Interface>
class RPCSideClientStorage : public Interface {
public:
    // What an error reply may take, whatever the request: its record of a
    // few texts is far below it.
    static constexpr uint64_t errorReplyRoom = uint64_t(1) << 20;

    RPCSideClientStorage(std::shared_ptr<RPCConnection> connection, const std::string& component);
    ~RPCSideClientStorage() override;

    // The largest payload of a reply that carries `size` bytes as a blob or
    // an optional blob (37 bytes around them), or an error.
    static uint64_t replyLimitOfBytes(uint64_t size);

    const std::shared_ptr<RPCConnection>& connection() const { return _connection; }
    const std::string& component() const { return _component; }

    std::shared_ptr<RPCPacket> call(const std::shared_ptr<RPCPacket>& request) const;
    // A request whose reply carries at most `size` bytes.
    std::shared_ptr<RPCPacket> callForBytes(const std::shared_ptr<RPCPacket>& request, uint64_t size) const;
    // The request with `size` bytes at `bytes` lent for its blob `placeholder`.
    std::shared_ptr<RPCPacket> lend(const std::shared_ptr<RPCPacket>& request, const Blob& placeholder,
                                    const uint8_t* bytes, uint64_t size) const;

    // The request Packet made of the arguments, and what its reply gives.
    template <class Packet, class... Arguments>
    RPCReplyResult<typename Packet::Reply> call(Arguments&&... arguments) const {
        return RPCSideClientCall::result<typename Packet::Reply>(
            call(Packet::make(std::forward<Arguments>(arguments)...)));
    }
    template <class Packet, class... Arguments>
    RPCReplyResult<typename Packet::Reply> callForBytes(uint64_t size, Arguments&&... arguments) const {
        return RPCSideClientCall::result<typename Packet::Reply>(
            callForBytes(Packet::make(std::forward<Arguments>(arguments)...), size));
    }
    // A write request whose data is the caller's `size` bytes at `bytes`,
    // sent from where they lie (RPCConnection::callLending) rather than
    // copied into the request, which holds an empty blob in their place.
    template <class Packet>
    RPCReplyResult<typename Packet::Reply> callLending(const std::shared_ptr<Packet>& request, const uint8_t* bytes,
                                                       uint64_t size) const {
        return RPCSideClientCall::result<typename Packet::Reply>(
            lend(request, request->data(), bytes, size));
    }

    // Each operation of Korvid_StorageOperations.def as one request. A reply
    // that holds another byte count than was asked for leaves the buffer
    // untouched and raises: SQLiteErrors 40 for blobRead, SQLiteTableBlobErrors
    // 10 for readBlob and readBlobBytes, which is one request whose reply's
    // bytes are the result.
#define KORVID_STORAGE_OPERATION(Result, name, Parameters, Arguments) Result name Parameters override;
#include "Korvid_StorageOperations.def"

protected:
    // Runs before every operation from dataVersion on, before its request is
    // built; refuses nothing here.
    virtual void requireOpen() {}

private:
    std::shared_ptr<RPCConnection> _connection;
    std::string _component;
};

} // namespace Korvid
