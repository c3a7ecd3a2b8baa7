#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_BlobStatistics.h"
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

class Attachment;
class Definitions;
class Value;
class ValueKey;
class ValueOptional;
class ValueSet;

// The storage of a flat document database: one registry of definitions, the
// documents of its attachments (replaced or deleted, no history), a store of
// blobs, a few metadata texts and transactions. The ten mutations (createBlob,
// blobStreamCreate, blobStreamWrite, blobStreamClose, createZeroBlob,
// writeBlob, freezeBlob, delBlob, set, del) need a transaction the caller
// began; blobStreamDelete runs with or without one; extendDefinitions runs a
// transaction of its own and refuses to start inside one. A failed operation
// leaves the caller's transaction open.
//
// The order of the operations is fixed: the commit database's interface
// repeats the first 29 (close to readBlob) in the same order.
class Databasing {
public:
    virtual ~Databasing();

    virtual void close() = 0;
    virtual bool isClosed() = 0;
    virtual void beginTransaction(TransactionMode mode) = 0;
    // Refused when no transaction is open.
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() = 0;
    // Changes whenever another connection commits to the same database.
    virtual int64_t dataVersion() = 0;
    // "InMemory" for an in-memory database.
    virtual std::filesystem::path path() = 0;
    virtual std::string codecName() = 0;
    virtual UUId uuid() = 0;
    virtual std::string documentation() = 0;
    virtual std::shared_ptr<Definitions> definitions() = 0;
    // Adds what the stored registry lacks, persists it and installs the
    // result as a new registry object.
    virtual DefinitionsExtendInfo extendDefinitions(const std::shared_ptr<Definitions>& definitions) = 0;
    virtual std::string definitionsHexDigest() = 0;
    // Frozen blobs only, here and in the three after it.
    virtual std::shared_ptr<BlobStatistics> blobStatistics() = 0;
    virtual std::set<BlobId> blobIds() = 0;
    // Null when no frozen blob has the id.
    virtual std::shared_ptr<BlobInfo> blobInfo(const BlobId& blobId) = 0;
    virtual std::vector<std::shared_ptr<BlobInfo>> blobInfos(const std::set<BlobId>& blobIds) = 0;
    // A blob stored in one row, whole; empty when absent.
    virtual std::optional<Blob> blob(const BlobId& blobId) = 0;
    // The whole data of one stored row, exactly `size` bytes.
    virtual void blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) = 0;
    // False, and nothing changes, when the id is stored already. The id is
    // taken as given.
    virtual bool createBlob(const BlobId& blobId, const BlobLayout& blobLayout, const Blob& blob) = 0;
    virtual UUId blobStreamCreate(const BlobLayout& blobLayout, uint64_t size) = 0;
    virtual void blobStreamWrite(const UUId& streamId, const uint8_t* bytes, uint64_t size, uint64_t offset) = 0;
    // The stream becomes the frozen blob; dropped when the id is stored.
    virtual void blobStreamClose(const UUId& streamId, const BlobId& blobId) = 0;
    virtual void blobStreamDelete(const UUId& streamId) = 0;
    // Reserves an unfrozen zero-filled blob; false when the id has one.
    virtual bool createZeroBlob(const BlobId& blobId, const BlobLayout& blobLayout, uint64_t size) = 0;
    virtual void writeBlob(const BlobId& blobId, const uint8_t* bytes, uint64_t size, uint64_t offset) = 0;
    // True whenever the id has a blob, frozen already or not.
    virtual bool freezeBlob(const BlobId& blobId) = 0;
    virtual void readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) = 0;
    // Documents that refer to the blob are not looked at.
    virtual bool delBlob(const BlobId& blobId) = 0;
    // A new set of the attachment's set-of-keys type.
    virtual std::shared_ptr<ValueSet> keys(const std::shared_ptr<Attachment>& attachment) = 0;
    virtual bool has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) = 0;
    // Never null: nil when nothing is stored at the key.
    virtual std::shared_ptr<ValueOptional> get(const std::shared_ptr<Attachment>& attachment,
                                               const std::shared_ptr<ValueKey>& key) = 0;
    // Every blob the value refers to must be stored frozen.
    virtual bool set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                     const std::shared_ptr<Value>& value) = 0;
    virtual bool del(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) = 0;

protected:
    Databasing() = default;
    Databasing(const Databasing&) = default;
    Databasing& operator=(const Databasing&) = default;
};

} // namespace Korvid
