#pragma once

#include "Korvid_Databasing.h"
#include "Korvid_SQLite.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Korvid {

class StreamCodecInstancing;

// A flat document database in one SQLite file, or in a private in-memory
// SQLite database, with the tables kr_metadata, kr_attachment and kr_blob.
// Holds the connection, the file's codec and its registry; every operation
// maps onto one table operation after the checks of Databasing. Errors of
// its own name the component "Korvid.DatabaseSQLite". Exists only open,
// from one of its factories; one thread at a time.
class DatabaseSQLite final : public Databasing {
public:
    DatabaseSQLite(std::shared_ptr<SQLite> sqlite, std::shared_ptr<StreamCodecInstancing> codec,
                   std::shared_ptr<Definitions> definitions);

    // A new file; anything at the path (a folder too) is refused.
    static std::shared_ptr<DatabaseSQLite> create(const std::filesystem::path& path, const std::string& documentation);
    // Path "InMemory", documentation "In Memory"; each call a new database.
    static std::shared_ptr<DatabaseSQLite> createInMemory();
    static std::shared_ptr<DatabaseSQLite> open(const std::filesystem::path& path, bool readOnly);
    // False for a missing path; a file SQLite cannot read raises.
    static bool isCompatible(const std::filesystem::path& path);

    const std::shared_ptr<SQLite>& sqlite() const { return _sqlite; }

    // The shared storage operations.
#define KORVID_STORAGE_OPERATION(Result, name, Parameters, Arguments) Result name Parameters override;
#include "Korvid_StorageOperations.def"
    // One look-up of the row serves the check and the read.
    void readBlobChecked(const BlobId& blobId, uint64_t size, uint64_t offset,
                         const std::function<void(uint64_t)>& check, const std::function<uint8_t*()>& take) override;
    // Frozen rows written in place, inside the caller's transaction.
    bool createBlobInPieces(const BlobId& blobId, const BlobLayout& blobLayout, uint64_t size,
                            const std::function<void(const PieceWriter& write)>& fill) override;
    bool delBlob(const BlobId& blobId) override;
    std::shared_ptr<ValueSet> keys(const std::shared_ptr<Attachment>& attachment) override;
    bool has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) override;
    std::shared_ptr<ValueOptional> get(const std::shared_ptr<Attachment>& attachment,
                                       const std::shared_ptr<ValueKey>& key) override;
    bool set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
             const std::shared_ptr<Value>& value) override;
    bool del(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) override;

private:
    // The steps of a new database after its connection is open.
    static std::shared_ptr<DatabaseSQLite> initialize(std::shared_ptr<SQLite> sqlite,
                                                      const std::string& documentation);
    // The open connection and an open transaction, else databaseClosed or
    // mutateWithoutTransaction naming the operation.
    void requireTransaction(const char* operation) const;
    // The checks every document operation runs before it touches storage;
    // `value` only for set.
    void checkDocument(const char* operation, const std::shared_ptr<Attachment>& attachment,
                       const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Value>* value) const;

    std::shared_ptr<SQLite> _sqlite;
    std::shared_ptr<StreamCodecInstancing> _codec;
    std::shared_ptr<Definitions> _definitions;
};

} // namespace Korvid
