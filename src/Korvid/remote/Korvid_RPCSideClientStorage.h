#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Korvid {

class BlobInfo;
class BlobStatistics;
class Definitions;
class RPCConnection;
class RPCPacket;

// The client half of the storage operations both remote database kinds
// share, from beginTransaction to readBlob: each one request and one reply on
// the connection, under the component of the side client that owns it.
// Checks nothing before it sends; byte ranges are copied once into the
// request, read bytes once into the caller's buffer after the size check. A
// reply to a read is refused from its length prefix when it announces more
// than the bytes asked for could take, before room is taken for it.
class RPCSideClientStorage {
public:
    // What an error reply may take, whatever the request: its record of a
    // few texts is far below it.
    static constexpr uint64_t errorReplyRoom = uint64_t(1) << 20;

    RPCSideClientStorage(std::shared_ptr<RPCConnection> connection, const std::string& component);

    // The largest payload of a reply that carries `size` bytes as a blob or
    // an optional blob (37 bytes around them), or an error.
    static uint64_t replyLimitOfBytes(uint64_t size);

    const std::shared_ptr<RPCConnection>& connection() const { return _connection; }
    const std::string& component() const { return _component; }

    std::shared_ptr<RPCPacket> call(const std::shared_ptr<RPCPacket>& request) const;
    // A request whose reply carries at most `size` bytes.
    std::shared_ptr<RPCPacket> callForBytes(const std::shared_ptr<RPCPacket>& request, uint64_t size) const;

    void close();
    bool isClosed() const;
    void beginTransaction(TransactionMode mode);
    void commit();
    void rollback();
    bool inTransaction();
    int64_t dataVersion();
    std::filesystem::path path();
    std::string codecName();
    UUId uuid();
    std::string documentation();
    std::shared_ptr<Definitions> definitions();
    DefinitionsExtendInfo extendDefinitions(const std::shared_ptr<Definitions>& definitions);
    std::string definitionsHexDigest();
    std::shared_ptr<BlobStatistics> blobStatistics();
    std::set<BlobId> blobIds();
    std::shared_ptr<BlobInfo> blobInfo(const BlobId& blobId);
    std::vector<std::shared_ptr<BlobInfo>> blobInfos(const std::set<BlobId>& blobIds);
    std::optional<Blob> blob(const BlobId& blobId);
    // SQLiteErrors 40 when the reply holds another byte count; the buffer is then untouched.
    void blobRead(int64_t rowId, uint8_t* buffer, uint64_t size);
    bool createBlob(const BlobId& blobId, const BlobLayout& blobLayout, const Blob& blob);
    UUId blobStreamCreate(const BlobLayout& blobLayout, uint64_t size);
    void blobStreamWrite(const UUId& streamId, const uint8_t* bytes, uint64_t size, uint64_t offset);
    void blobStreamClose(const UUId& streamId, const BlobId& blobId);
    void blobStreamDelete(const UUId& streamId);
    bool createZeroBlob(const BlobId& blobId, const BlobLayout& blobLayout, uint64_t size);
    void writeBlob(const BlobId& blobId, const uint8_t* bytes, uint64_t size, uint64_t offset);
    bool freezeBlob(const BlobId& blobId);
    // SQLiteTableBlobErrors 10 when the reply holds another byte count; the buffer is then untouched.
    void readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset);

private:
    std::shared_ptr<RPCConnection> _connection;
    std::string _component;
};

} // namespace Korvid
