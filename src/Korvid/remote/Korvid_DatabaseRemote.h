#pragma once

#include "Korvid_Databasing.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class DatabaseRemoteRPCSideClient;

// A flat document database held by a repository server, reached over TCP or
// a UNIX-domain socket: every operation goes to the side client unchanged.
// The factories block SIGPIPE for the calling thread and select the named
// database (three requests) before they return. No lock: one thread at a time.
class DatabaseRemote : public Databasing {
public:
    explicit DatabaseRemote(std::shared_ptr<DatabaseRemoteRPCSideClient> sideClient);
    ~DatabaseRemote() override;

    // Connects within 2 seconds, TCP_NODELAY on.
    static std::shared_ptr<DatabaseRemote> connect(const std::string& database, const std::string& host,
                                                   const std::string& service);
    static std::shared_ptr<DatabaseRemote> connectLocal(const std::string& database, const std::string& path);
    // The names the server serves, over a connection made for this one request.
    static std::vector<std::string> databases(const std::string& host, const std::string& service);
    static std::vector<std::string> databasesLocal(const std::string& path);

    const std::shared_ptr<DatabaseRemoteRPCSideClient>& sideClient() const { return _sideClient; }

    void close() override;
    bool isClosed() override;
    void beginTransaction(TransactionMode mode) override;
    void commit() override;
    void rollback() override;
    bool inTransaction() override;
    int64_t dataVersion() override;
    std::filesystem::path path() override;
    std::string codecName() override;
    UUId uuid() override;
    std::string documentation() override;
    std::shared_ptr<Definitions> definitions() override;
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
    bool set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
             const std::shared_ptr<Value>& value) override;
    bool del(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) override;

private:
    std::shared_ptr<DatabaseRemoteRPCSideClient> _sideClient;
};

} // namespace Korvid
