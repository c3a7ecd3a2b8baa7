/*
 * Forwards the calls of a flat document database to one shared storage object, so that callers
 * need not know which storage is behind it. Reads, mutations and transactions pass straight
 * through, and errors of the storage reach the caller unchanged. Blobs get work of their own here:
 * a whole blob is named from its layout and bytes before it is stored, and a streamed one is
 * tracked on both sides, the storage holding the rows and a BlobStream the offset and the final
 * id. A stream is created, appended to and closed in that order, and a failed append or close ends
 * it.
 */
#include "Korvid_Database.h"

#include "Korvid_BlobStream.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_DatabaseSQLite.h"
#include "Korvid_SQLiteTableBlob.h"

namespace Korvid {

namespace {
const std::string kDatabaseComponent = "Korvid.Database";

// Drops the storage's stream after a failure; the failure in hand is the
// one to report.
void deleteStream(Databasing& databasing, const UUId& streamId) noexcept {
    // Called from catch blocks that rethrow afterwards. An exception leaving this noexcept
    // function would terminate the program, so a failed deletion is dropped.
    try {
        databasing.blobStreamDelete(streamId);
    } catch (...) {
    }
}
} // namespace

// Precondition: the pointer is not null, since the forwards use it without a test; make checks it
// first.
Database::Database(std::shared_ptr<Databasing> databasing) : _databasing(std::move(databasing)) {}

// Releases this object's reference and closes nothing itself: a caller that kept the result of
// databasing() still holds the storage.
Database::~Database() = default;

std::shared_ptr<Database> Database::make(std::shared_ptr<Databasing> databasing) {
    if (!databasing)
        throw ContainerErrors::unexpectedNullValue(kDatabaseComponent, "make");
    return std::make_shared<Database>(std::move(databasing));
}

std::shared_ptr<Database> Database::createInMemory() { return make(DatabaseSQLite::createInMemory()); }

std::shared_ptr<Database> Database::create(const std::filesystem::path& path, const std::string& documentation) {
    return make(DatabaseSQLite::create(path, documentation));
}

std::shared_ptr<Database> Database::open(const std::filesystem::path& path, bool readOnly) {
    return make(DatabaseSQLite::open(path, readOnly));
}

bool Database::isCompatible(const std::filesystem::path& path) { return DatabaseSQLite::isCompatible(path); }

std::shared_ptr<Definitions> Database::definitions() const { return _databasing->definitions(); }

std::shared_ptr<ValueSet> Database::keys(const std::shared_ptr<Attachment>& attachment) const {
    return _databasing->keys(attachment);
}

bool Database::has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) const {
    return _databasing->has(attachment, key);
}

std::shared_ptr<ValueOptional> Database::get(const std::shared_ptr<Attachment>& attachment,
                                             const std::shared_ptr<ValueKey>& key) const {
    return _databasing->get(attachment, key);
}

std::shared_ptr<BlobStatistics> Database::blobStatistics() { return _databasing->blobStatistics(); }

std::set<BlobId> Database::blobIds() { return _databasing->blobIds(); }

std::shared_ptr<BlobInfo> Database::blobInfo(const BlobId& blobId) { return _databasing->blobInfo(blobId); }

std::vector<std::shared_ptr<BlobInfo>> Database::blobInfos(const std::set<BlobId>& blobIds) {
    return _databasing->blobInfos(blobIds);
}

std::optional<Blob> Database::blob(const BlobId& blobId) { return _databasing->blob(blobId); }

// The read goes straight into the buffer returned, which is sized by the caller's number and not
// by the row.
Blob Database::blobRead(int64_t rowId, uint64_t size) {
    // No row holds more than a chunk: a larger size is refused before the
    // buffer is taken.
    SQLiteTableBlob::checkRowReadSize(kDatabaseComponent, rowId, size);
    Blob bytes(size);
    _databasing->blobRead(rowId, bytes.data(), size);
    return bytes;
}

void Database::close() { _databasing->close(); }

bool Database::isClosed() { return _databasing->isClosed(); }

// The caller owns the transaction: no method here begins, commits or rolls back one around its own
// work.
void Database::beginTransaction(TransactionMode mode) { _databasing->beginTransaction(mode); }

void Database::commit() { _databasing->commit(); }

void Database::rollback() { _databasing->rollback(); }

bool Database::inTransaction() { return _databasing->inTransaction(); }

std::filesystem::path Database::path() { return _databasing->path(); }

// The whole path must match: "InMemory" does, "data/InMemory" does not.
bool Database::inMemory() { return path() == std::filesystem::path("InMemory"); }

std::string Database::codecName() { return _databasing->codecName(); }

UUId Database::uuid() { return _databasing->uuid(); }

std::string Database::documentation() { return _databasing->documentation(); }

DefinitionsExtendInfo Database::extendDefinitions(const std::shared_ptr<Definitions>& definitions) {
    return _databasing->extendDefinitions(definitions);
}

std::string Database::definitionsHexDigest() { return _databasing->definitionsHexDigest(); }

void Database::readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) {
    _databasing->readBlob(blobId, buffer, size, offset);
}

bool Database::delBlob(const BlobId& blobId) { return _databasing->delBlob(blobId); }

bool Database::set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                   const std::shared_ptr<Value>& value) {
    return _databasing->set(attachment, key, value);
}

bool Database::del(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) {
    return _databasing->del(attachment, key);
}

// The id depends on the layout as well as the bytes, and is computed before the storage is called,
// so a storage failure returns no id.
BlobId Database::createBlob(const BlobLayout& blobLayout, const Blob& blob) {
    const BlobId blobId(blobLayout, blob);
    _databasing->createBlob(blobId, blobLayout, blob);
    return blobId;
}

std::shared_ptr<BlobStream> Database::blobStreamCreate(const BlobLayout& blobLayout, uint64_t size) {
    return BlobStream::make(_databasing->blobStreamCreate(blobLayout, size), blobLayout, size);
}

void Database::blobStreamAppend(const std::shared_ptr<BlobStream>& stream, const uint8_t* bytes, uint64_t size) {
    if (!stream)
        throw ContainerErrors::unexpectedNullValue(kDatabaseComponent, "blobStreamAppend");
    try {
        // The storage is written first because offset() must still be the end of the earlier
        // bytes: after an append of 4 bytes, the next one goes in at offset 4, and only then does
        // the stream take it in.
        _databasing->blobStreamWrite(stream->streamId(), bytes, size, stream->offset());
        stream->write(bytes, size);
    } catch (...) {
        // Needs its own try: an exception escaping here would replace the error being handled and
        // skip the deletion below.
        try {
            stream->close();
        } catch (...) {
            // Bytes still expected: the stream stays open, and the storage's
            // stream goes all the same.
        }
        deleteStream(*_databasing, stream->streamId());
        throw;
    }
}

BlobId Database::blobStreamClose(const std::shared_ptr<BlobStream>& stream) {
    if (!stream)
        throw ContainerErrors::unexpectedNullValue(kDatabaseComponent, "blobStreamClose");
    try {
        // Closing comes first because it fails while bytes are still expected. With 10 bytes
        // declared and 6 appended, it throws, the storage never names a blob, and the handler
        // deletes the stream.
        stream->close();
        const BlobId blobId = stream->blobId();
        _databasing->blobStreamClose(stream->streamId(), blobId);
        return blobId;
    } catch (...) {
        // The stream cannot be closed again after a failure, its rows being dropped here; the
        // caller starts over with a new one. The null test stands before the try because this
        // handler uses the stream.
        deleteStream(*_databasing, stream->streamId());
        throw;
    }
}

} // namespace Korvid
