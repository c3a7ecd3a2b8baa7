#pragma once

#include "Korvid_AttachmentGetting.h"
#include "Korvid_BlobGetting.h"
#include "Korvid_Databasing.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class BlobStream;

// The object programs use a flat document database through, whatever its
// storage: forwards to one Databasing and adds what the storage leaves to
// its caller (the id of a new blob, the identity of a streamed blob, the
// cleanup of a failed stream). Also the document and blob reading
// interfaces, so code written against those takes it like a commit state or
// a commit database. dataVersion, blobStreamWrite, blobStreamDelete,
// createZeroBlob, writeBlob and freezeBlob are reached through databasing().
class Database : public AttachmentGetting, public BlobGetting {
public:
    explicit Database(std::shared_ptr<Databasing> databasing);
    ~Database() override;

    // Null is refused.
    static std::shared_ptr<Database> make(std::shared_ptr<Databasing> databasing);
    static std::shared_ptr<Database> createInMemory();
    static std::shared_ptr<Database> create(const std::filesystem::path& path, const std::string& documentation);
    static std::shared_ptr<Database> open(const std::filesystem::path& path, bool readOnly);
    static bool isCompatible(const std::filesystem::path& path);
    // A database of a repository server, over TCP (connect within 2 seconds)
    // or a UNIX-domain socket, and the names such a server serves. Built by
    // the remote layer, so this layer needs none of its headers; a program
    // calling them links korvid_remote.
    static std::shared_ptr<Database> connect(const std::string& database, const std::string& host,
                                             const std::string& service);
    static std::shared_ptr<Database> connectLocal(const std::string& database, const std::string& path);
    static std::vector<std::string> databases(const std::string& host, const std::string& service);
    static std::vector<std::string> databasesLocal(const std::string& path);

    std::shared_ptr<Definitions> definitions() const override;
    std::shared_ptr<ValueSet> keys(const std::shared_ptr<Attachment>& attachment) const override;
    bool has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) const override;
    std::shared_ptr<ValueOptional> get(const std::shared_ptr<Attachment>& attachment,
                                       const std::shared_ptr<ValueKey>& key) const override;
    std::shared_ptr<BlobStatistics> blobStatistics() override;
    std::set<BlobId> blobIds() override;
    std::shared_ptr<BlobInfo> blobInfo(const BlobId& blobId) override;
    std::vector<std::shared_ptr<BlobInfo>> blobInfos(const std::set<BlobId>& blobIds) override;
    std::optional<Blob> blob(const BlobId& blobId) override;
    Blob blobRead(int64_t rowId, uint64_t size) override;

    // A new reference to the implementation.
    std::shared_ptr<Databasing> databasing() const { return _databasing; }

    void close();
    bool isClosed();
    void beginTransaction(TransactionMode mode);
    void commit();
    void rollback();
    bool inTransaction();
    std::filesystem::path path();
    // Judged by the path alone: "InMemory".
    bool inMemory();
    std::string codecName();
    UUId uuid();
    std::string documentation();
    DefinitionsExtendInfo extendDefinitions(const std::shared_ptr<Definitions>& definitions);
    std::string definitionsHexDigest();
    void readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset);
    bool delBlob(const BlobId& blobId);
    bool set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
             const std::shared_ptr<Value>& value);
    bool del(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key);

    // Stores the bytes under their content id, once, and returns the id.
    BlobId createBlob(const BlobLayout& blobLayout, const Blob& blob);
    std::shared_ptr<BlobStream> blobStreamCreate(const BlobLayout& blobLayout, uint64_t size);
    // Writes at the end of what the stream holds. On failure the storage's
    // stream is deleted before the error propagates.
    void blobStreamAppend(const std::shared_ptr<BlobStream>& stream, const uint8_t* bytes, uint64_t size);
    // The stream becomes the blob named by everything appended; on failure
    // the storage's stream is deleted.
    BlobId blobStreamClose(const std::shared_ptr<BlobStream>& stream);

private:
    std::shared_ptr<Databasing> _databasing;
};

} // namespace Korvid
