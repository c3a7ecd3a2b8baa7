#pragma once

#include "Korvid_Databasing.h"
#include "Korvid_RPCSideClientStorage.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class Socket;
class StreamCodecInstancing;

// The client end of "RemoteDatabasing": a repository server's database as a
// Databasing, one request and one reply per operation. `open` selects a
// database and keeps its definitions and codec, so keys and documents are
// checked, encoded and decoded here; `definitions` and
// `definitionsHexDigest` answer from that cache. Document operations before
// `open` raise "No current database"; nothing looks at whether the
// connection is closed (a request after `close` fails in the transport).
// No lock: one thread at a time.
class DatabaseRemoteRPCSideClient : public Databasing {
public:
    static const std::string component;

    explicit DatabaseRemoteRPCSideClient(std::shared_ptr<Socket> socket);
    ~DatabaseRemoteRPCSideClient() override;
    // Sends nothing.
    static std::shared_ptr<DatabaseRemoteRPCSideClient> make(std::shared_ptr<Socket> socket);

    // CallSetDatabase, CallDefinitions, CallCodecName; the last two replace the caches.
    void open(const std::string& name);
    std::vector<std::string> databases();
    // The connection's call under this class's component.
    std::shared_ptr<RPCPacket> call(const std::shared_ptr<RPCPacket>& request);

    void close() override;
    bool isClosed() override;
    void beginTransaction(TransactionMode mode) override;
    void commit() override;
    void rollback() override;
    bool inTransaction() override;
    int64_t dataVersion() override;
    std::filesystem::path path() override;
    // Asks the server, not the cache.
    std::string codecName() override;
    UUId uuid() override;
    std::string documentation() override;
    std::shared_ptr<Definitions> definitions() override;
    // Does not refresh the cached definitions.
    DefinitionsExtendInfo extendDefinitions(const std::shared_ptr<Definitions>& definitions) override;
    std::string definitionsHexDigest() override;
    std::shared_ptr<BlobStatistics> blobStatistics() override;
    std::set<BlobId> blobIds() override;
    std::shared_ptr<BlobInfo> blobInfo(const BlobId& blobId) override;
    std::vector<std::shared_ptr<BlobInfo>> blobInfos(const std::set<BlobId>& blobIds) override;
    std::optional<Blob> blob(const BlobId& blobId) override;
    void blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) override;
    bool createBlob(const BlobId& blobId, const BlobLayout& blobLayout, const Blob& blob) override;
    UUId blobStreamCreate(const BlobLayout& blobLayout, uint64_t size) override;
    void blobStreamWrite(const UUId& streamId, const uint8_t* bytes, uint64_t size, uint64_t offset) override;
    void blobStreamClose(const UUId& streamId, const BlobId& blobId) override;
    void blobStreamDelete(const UUId& streamId) override;
    bool createZeroBlob(const BlobId& blobId, const BlobLayout& blobLayout, uint64_t size) override;
    void writeBlob(const BlobId& blobId, const uint8_t* bytes, uint64_t size, uint64_t offset) override;
    bool freezeBlob(const BlobId& blobId) override;
    void readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) override;
    bool delBlob(const BlobId& blobId) override;
    std::shared_ptr<ValueSet> keys(const std::shared_ptr<Attachment>& attachment) override;
    bool has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) override;
    std::shared_ptr<ValueOptional> get(const std::shared_ptr<Attachment>& attachment,
                                       const std::shared_ptr<ValueKey>& key) override;
    // Every blob the document refers to must be known to the server (one
    // blobInfo each, in ascending order) before the document is sent.
    bool set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
             const std::shared_ptr<Value>& value) override;
    bool del(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) override;

private:
    const Definitions& current(const std::string& context) const;
    void checkDocument(const std::string& context, const std::shared_ptr<Attachment>& attachment,
                       const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Value>* value) const;

    RPCSideClientStorage _storage;
    std::shared_ptr<Definitions> _definitions;
    std::shared_ptr<StreamCodecInstancing> _codec;
};

} // namespace Korvid
