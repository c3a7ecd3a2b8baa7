// A flat document database in one SQLite file or in-memory database: kr_metadata, kr_attachment, kr_blob.
#include "Korvid_DatabaseSQLite.h"

#include "Korvid_Attachment.h"
#include "Korvid_BlobId.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_DatabaseErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_KeyErrors.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteHelper.h"
#include "Korvid_SQLiteTableAttachment.h"
#include "Korvid_SQLiteTableAttachmentErrors.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableBlobErrors.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"

namespace Korvid {

namespace {

// Turns storage calls into table operations on one SQLite connection. The factories open and check
// that connection, obtain a codec and a registry of definitions, and hand all three to the
// constructor. Mutations other than blobStreamDelete pass requireTransaction first, and document
// operations pass checkDocument before they reach a table. A caller extends the definitions
// outside a transaction, then begins one, mutates, and commits or rolls back. The held registry
// changes only in extendDefinitions, so definitions added through another connection stay unknown
// here until then.
const std::string kDatabaseSQLiteComponent = "Korvid.DatabaseSQLite";
// Given to the concept check in keys(), so that its errors name the key and not the database.
const std::string kKeyComponent = "Korvid.Key";

// Anything but a clear "not found" counts as existing, a folder or a path whose status cannot be
// read included. The error_code overload keeps such a failure from throwing here. Links are
// followed, so a link to a missing target counts as not found.
bool pathExists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::status(path, ignored).type() != std::filesystem::file_type::not_found;
}

// The pair that addresses a document within its attachment; keys() turns the same pair back into a
// ValueKey. The key is dereferenced unchecked, so checkDocument has to run first.
SQLiteTableAttachment::Key storedKey(const std::shared_ptr<ValueKey>& key) {
    return {key->instanceId(), key->typeConcept()->runtimeId()};
}

} // namespace

DatabaseSQLite::DatabaseSQLite(std::shared_ptr<SQLite> sqlite, std::shared_ptr<StreamCodecInstancing> codec,
                               std::shared_ptr<Definitions> definitions)
    : _sqlite(std::move(sqlite)), _codec(std::move(codec)), _definitions(std::move(definitions)) {}

// Expects a connection that is already open on a new, empty database.
std::shared_ptr<DatabaseSQLite> DatabaseSQLite::initialize(std::shared_ptr<SQLite> sqlite,
                                                           const std::string& documentation) {
    auto codec = StreamBinaryCodec::instance();
    auto definitions = Definitions::make();
    // The connection is moved away here, so the steps below reach it through the database object.
    auto database = std::make_shared<DatabaseSQLite>(std::move(sqlite), codec, definitions);
    // Tables and metadata are committed together, so no other connection can find the tables
    // without the metadata that open() reads after them.
    database->_sqlite->transaction(TransactionMode::Exclusive, [&] {
        SQLiteTableMetadata::createTable(database->_sqlite);
        SQLiteTableAttachment::createTable(database->_sqlite);
        SQLiteTableBlob::createTable(database->_sqlite);
        SQLiteHelper::writeMetadata(database->_sqlite, definitions, documentation, codec);
    });
    return database;
}

std::shared_ptr<DatabaseSQLite> DatabaseSQLite::create(const std::filesystem::path& path,
                                                       const std::string& documentation) {
    // Comes before the existence check, which would let an empty path through as "not found".
    SQLiteHelper::checkFileName(path, kDatabaseSQLiteComponent, "create");
    // SQLite's create flag opens a file that is already there without complaint, so an existing
    // path has to be refused before the connection is made.
    if (pathExists(path))
        throw DatabaseErrors::fileExists(kDatabaseSQLiteComponent, "create", path);
    auto sqlite = SQLite::make(path);
    sqlite->create(false);
    return initialize(std::move(sqlite), documentation);
}

std::shared_ptr<DatabaseSQLite> DatabaseSQLite::createInMemory() {
    // Only a label: create(true) opens with SQLITE_OPEN_MEMORY, so no file of this name is made.
    auto sqlite = SQLite::make("InMemory");
    sqlite->create(true);
    return initialize(std::move(sqlite), "In Memory");
}

std::shared_ptr<DatabaseSQLite> DatabaseSQLite::open(const std::filesystem::path& path, bool readOnly) {
    SQLiteHelper::checkFileName(path, kDatabaseSQLiteComponent, "open");
    if (!pathExists(path))
        throw DatabaseErrors::noSuchFile(kDatabaseSQLiteComponent, "open", path);
    auto sqlite = SQLiteHelper::open(path, readOnly);
    // The version, the codec and the definitions are all read from the file, so the tables are
    // checked first: some other SQLite database is then refused as an incompatible schema.
    if (!SQLiteTableAttachment::hasTables(sqlite))
        throw SQLiteTableAttachmentErrors::schemaNotCompatible(kDatabaseSQLiteComponent, "open", path);
    SQLiteHelper::checkVersion(sqlite, kDatabaseSQLiteComponent, "open");
    auto codec = SQLiteHelper::codec(sqlite);
    auto definitions = Definitions::make();
    definitions->extend(SQLiteHelper::definitions(sqlite));
    return std::make_shared<DatabaseSQLite>(std::move(sqlite), std::move(codec), std::move(definitions));
}

// Nothing at the path is an answer; a file SQLite cannot read as a
// database, or cannot open, fails as the open does. Nothing is created.
bool DatabaseSQLite::isCompatible(const std::filesystem::path& path) {
    if (!pathExists(path))
        return false;
    // Looks at the tables only. open() also checks the version, so true here does not promise that
    // open() will succeed. The read-only connection closes when its last owner goes, at the end of
    // this statement.
    return SQLiteTableAttachment::hasTables(SQLiteHelper::open(path, true));
}

// The handle is checked first because inTransaction() is also false on a closed connection, which
// would then be reported as a missing transaction.
void DatabaseSQLite::requireTransaction(const char* operation) const {
    _sqlite->checkHandle(kDatabaseSQLiteComponent, operation);
    _sqlite->requireWritable(operation);
    // SQLite can end a transaction by itself after some failures. Without this test the next write
    // would run in autocommit mode and stay, although the caller believes it can still be rolled
    // back. The two errors tell that case from a transaction that was never begun.
    if (!_sqlite->inTransaction())
        throw _sqlite->rolledBack() ? SQLiteErrors::mutateAfterRollback(kDatabaseSQLiteComponent, operation)
                                    : SQLiteErrors::mutateWithoutTransaction(kDatabaseSQLiteComponent, operation);
}

// Can be called again, since SQLite::close skips a handle that is already gone. A transaction
// still open is rolled back, not committed.
void DatabaseSQLite::close() { _sqlite->close(); }

bool DatabaseSQLite::isClosed() { return _sqlite->isClosed(); }

void DatabaseSQLite::beginTransaction(TransactionMode mode) { _sqlite->beginTransaction(mode); }

void DatabaseSQLite::commit() {
    _sqlite->checkHandle(kDatabaseSQLiteComponent, "commit");
    // SQLite::commit does not look for an open transaction and would fail with the library's own
    // message, so both cases are told apart here.
    if (!_sqlite->inTransaction())
        throw _sqlite->rolledBack() ? SQLiteErrors::commitAfterRollback(kDatabaseSQLiteComponent)
                                    : SQLiteErrors::commitWithoutTransaction(kDatabaseSQLiteComponent);
    _sqlite->commit();
}

// Also the way on after SQLite has rolled back by itself: SQLite::rollback then clears its own
// state without sending a ROLLBACK.
void DatabaseSQLite::rollback() { _sqlite->rollback(); }

bool DatabaseSQLite::inTransaction() { return _sqlite->inTransaction(); }

// SQLite changes this number when another connection commits to the file, not for commits made
// through this one. Only comparing two readings from the same connection means anything.
int64_t DatabaseSQLite::dataVersion() { return _sqlite->dataVersion(); }

std::filesystem::path DatabaseSQLite::path() { return _sqlite->path(); }

std::string DatabaseSQLite::codecName() { return SQLiteHelper::codecName(_sqlite); }

UUId DatabaseSQLite::uuid() { return SQLiteHelper::uuid(_sqlite); }

std::string DatabaseSQLite::documentation() { return SQLiteHelper::documentation(_sqlite); }

std::shared_ptr<Definitions> DatabaseSQLite::definitions() { return _definitions; }

DefinitionsExtendInfo DatabaseSQLite::extendDefinitions(const std::shared_ptr<Definitions>& definitions) {
    _sqlite->checkHandle(kDatabaseSQLiteComponent, "extendDefinitions");
    // Inside a caller's transaction a later rollback would take the new definitions out of the
    // file while _definitions still held them.
    if (_sqlite->inTransaction())
        throw SQLiteErrors::transactionInProgress(kDatabaseSQLiteComponent, "extendDefinitions");
    // Its own transaction would commit outside the one the caller believes open.
    if (_sqlite->rolledBack())
        throw SQLiteErrors::mutateAfterRollback(kDatabaseSQLiteComponent, "extendDefinitions");
    if (!definitions)
        throw ContainerErrors::unexpectedNullValue(kDatabaseSQLiteComponent, "extendDefinitions");
    // The exclusive lock spans both the read and the write, so no other connection can add
    // definitions in between and have them overwritten. If this object holds A, the file holds A
    // and B, and the caller brings C, the file ends up with A, B and C.
    auto [extended, info] = _sqlite->transaction(TransactionMode::Exclusive, [&] {
        // The file's registry, not the held one: what another connection
        // added since is kept.
        auto stored = SQLiteHelper::definitions(_sqlite);
        DefinitionsExtendInfo added = stored->extend(definitions);
        SQLiteHelper::writeDefinitions(_sqlite, _codec, stored);
        return std::make_pair(std::move(stored), std::move(added));
    });
    // Reached only once the transaction has succeeded, so a failure leaves the held registry as it
    // was. The registry is replaced, not changed: a pointer obtained earlier from definitions()
    // still shows the old one.
    _definitions = std::move(extended);
    return info;
}

// Digest of the held registry, which can lag behind the file when another connection has extended
// it.
std::string DatabaseSQLite::definitionsHexDigest() { return _definitions->hexDigest(); }

std::shared_ptr<BlobStatistics> DatabaseSQLite::blobStatistics() { return SQLiteTableBlob::statistics(_sqlite); }

std::set<BlobId> DatabaseSQLite::blobIds() { return SQLiteTableBlob::ids(_sqlite); }

std::shared_ptr<BlobInfo> DatabaseSQLite::blobInfo(const BlobId& blobId) {
    return SQLiteTableBlob::info(_sqlite, blobId);
}

std::vector<std::shared_ptr<BlobInfo>> DatabaseSQLite::blobInfos(const std::set<BlobId>& blobIds) {
    return SQLiteTableBlob::infos(_sqlite, blobIds);
}

std::optional<Blob> DatabaseSQLite::blob(const BlobId& blobId) { return SQLiteTableBlob::get(_sqlite, blobId); }

void DatabaseSQLite::blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) {
    SQLiteTableBlob::blobRead(_sqlite, rowId, buffer, size);
}

bool DatabaseSQLite::createBlob(const BlobId& blobId, const BlobLayout& blobLayout, const Blob& blob) {
    requireTransaction("createBlob");
    return SQLiteTableBlob::create(_sqlite, blobId, blobLayout, blob);
}

// Creating, writing and closing a stream each check the transaction anew, so one that SQLite
// rolled back between two pieces stops the next call.
UUId DatabaseSQLite::blobStreamCreate(const BlobLayout& blobLayout, uint64_t size) {
    requireTransaction("blobStreamCreate");
    return SQLiteTableBlob::streamCreate(_sqlite, blobLayout, size);
}

void DatabaseSQLite::blobStreamWrite(const UUId& streamId, const uint8_t* bytes, uint64_t size, uint64_t offset) {
    requireTransaction("blobStreamWrite");
    SQLiteTableBlob::streamWrite(_sqlite, streamId, bytes, size, offset);
}

void DatabaseSQLite::blobStreamClose(const UUId& streamId, const BlobId& blobId) {
    requireTransaction("blobStreamClose");
    SQLiteTableBlob::streamClose(_sqlite, streamId, blobId);
}

// Asks for no transaction, so a stream can be given up after the one it was written in has ended.
void DatabaseSQLite::blobStreamDelete(const UUId& streamId) { SQLiteTableBlob::streamDelete(_sqlite, streamId); }

bool DatabaseSQLite::createZeroBlob(const BlobId& blobId, const BlobLayout& blobLayout, uint64_t size) {
    requireTransaction("createZeroBlob");
    // Checked after the transaction, so a call that is wrong in both ways reports the transaction.
    SQLiteTableBlobErrors::checkBlobId(kDatabaseSQLiteComponent, "createZeroBlob", blobId);
    return SQLiteTableBlob::createZero(_sqlite, blobId, blobLayout, size);
}

bool DatabaseSQLite::createBlobInPieces(const BlobId& blobId, const BlobLayout& blobLayout, uint64_t size,
                                        const std::function<void(const PieceWriter& write)>& fill) {
    requireTransaction("createZeroBlob");
    SQLiteTableBlobErrors::checkBlobId(kDatabaseSQLiteComponent, "createZeroBlob", blobId);
    return SQLiteTableBlob::createFilled(_sqlite, blobId, blobLayout, size, fill);
}

void DatabaseSQLite::writeBlob(const BlobId& blobId, const uint8_t* bytes, uint64_t size, uint64_t offset) {
    requireTransaction("writeBlob");
    SQLiteTableBlob::write(_sqlite, blobId, bytes, size, offset);
}

bool DatabaseSQLite::freezeBlob(const BlobId& blobId) {
    requireTransaction("freezeBlob");
    SQLiteTableBlobErrors::checkBlobId(kDatabaseSQLiteComponent, "freezeBlob", blobId);
    return SQLiteTableBlob::freeze(_sqlite, blobId);
}

void DatabaseSQLite::readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) {
    SQLiteTableBlob::read(_sqlite, blobId, buffer, size, offset);
}

Blob DatabaseSQLite::readBlobBytes(const BlobId& blobId, uint64_t size, uint64_t offset) {
    return SQLiteTableBlob::readBytes(_sqlite, blobId, size, offset);
}

void DatabaseSQLite::readBlobChecked(const BlobId& blobId, uint64_t size, uint64_t offset,
                                     const std::function<void(uint64_t)>& check, const std::function<uint8_t*()>& take) {
    SQLiteTableBlob::readChecked(_sqlite, blobId, size, offset, check, take);
}

bool DatabaseSQLite::delBlob(const BlobId& blobId) {
    requireTransaction("delBlob");
    return SQLiteTableBlob::del(_sqlite, blobId);
}

void DatabaseSQLite::checkDocument(const char* operation, const std::shared_ptr<Attachment>& attachment,
                                   const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Value>* value) const {
    // The value comes as a pointer to a shared_ptr to keep two cases apart: a null pointer means
    // the operation has no value, while a pointer to an empty shared_ptr means the caller of set
    // passed null, which is an error.
    if (!attachment || !key || (value != nullptr && !*value))
        throw ContainerErrors::unexpectedNullValue(kDatabaseSQLiteComponent, operation);
    // Closed says so first: the definitions then know no attachment.
    _sqlite->checkHandle(kDatabaseSQLiteComponent, operation);
    // Attachments are matched by runtime id and not by object, which lets DatabaseCopier pass the
    // source's attachments to the target once the definitions are extended.
    _definitions->requireAttachment(kDatabaseSQLiteComponent, operation, attachment->runtimeId());
    key->checkType(kDatabaseSQLiteComponent, operation, *attachment->typeKey());
    if (value != nullptr)
        (*value)->checkType(kDatabaseSQLiteComponent, operation, *attachment->documentType());
    // Applies to reads as well: has and get raise for an invalid instance id instead of answering
    // that nothing is stored.
    if (!key->instanceId().isValid())
        throw KeyErrors::invalidInstanceId(kDatabaseSQLiteComponent, operation);
}

std::shared_ptr<ValueSet> DatabaseSQLite::keys(const std::shared_ptr<Attachment>& attachment) {
    if (!attachment)
        throw ContainerErrors::unexpectedNullValue(kDatabaseSQLiteComponent, "keys");
    _sqlite->checkHandle(kDatabaseSQLiteComponent, "keys");
    _definitions->checkAttachment(attachment->runtimeId());
    auto found = ValueSet::make(attachment->keysType());
    // A row holds only the two ids. The concept is looked up in the held registry and checked
    // against the attachment's key type before a key is built from them. The set is filled in
    // memory, so later writes do not show in it.
    for (const auto& [instanceId, conceptId] : SQLiteTableAttachment::keys(_sqlite, attachment->runtimeId())) {
        auto conceptType = _definitions->checkConcept(conceptId);
        ValueKey::checkConcept(kKeyComponent, attachment->typeKey(), conceptType);
        found->add(ValueKey::make(attachment->typeKey(), std::move(conceptType), instanceId));
    }
    return found;
}

bool DatabaseSQLite::has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) {
    checkDocument("has", attachment, key, nullptr);
    return SQLiteTableAttachment::has(_sqlite, attachment->runtimeId(), storedKey(key));
}

std::shared_ptr<ValueOptional> DatabaseSQLite::get(const std::shared_ptr<Attachment>& attachment,
                                                   const std::shared_ptr<ValueKey>& key) {
    checkDocument("get", attachment, key, nullptr);
    const std::optional<Blob> bytes = SQLiteTableAttachment::get(_sqlite, attachment->runtimeId(), storedKey(key));
    // A missing document is an optional without a value, never a null pointer, so callers such as
    // DatabaseCopier can call isNil() at once.
    if (!bytes)
        return ValueOptional::make(attachment->optionalDocumentType());
    return ValueOptional::make(attachment->optionalDocumentType(),
                               ValueDecoder::decode(*bytes, _codec, attachment->documentType(), _definitions, false));
}

bool DatabaseSQLite::set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                         const std::shared_ptr<Value>& value) {
    requireTransaction("set");
    checkDocument("set", attachment, key, &value);
    // All references are checked before the row is written, so a missing blob leaves the stored
    // document untouched. The check happens only now: delBlob does not look for documents that
    // refer to the blob it removes.
    for (const BlobId& blobId : BlobId::collectFromValue(value))
        if (!SQLiteTableBlob::info(_sqlite, blobId))
            throw DatabaseErrors::missingBlob(kDatabaseSQLiteComponent, blobId);
    // Encoded with the same codec that get() decodes with. The row holds the encoded bytes, so
    // changing the value object afterwards does not change what is stored.
    return SQLiteTableAttachment::set(_sqlite, attachment->runtimeId(), storedKey(key),
                                      ValueEncoder::encode(value, _codec));
}

// Only the document is addressed here; blobs it referred to are not deleted along with it by this
// method.
bool DatabaseSQLite::del(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) {
    requireTransaction("del");
    checkDocument("del", attachment, key, nullptr);
    return SQLiteTableAttachment::del(_sqlite, attachment->runtimeId(), storedKey(key));
}

} // namespace Korvid
