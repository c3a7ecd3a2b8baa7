// Writes and reads the six metadata records of a database file.
#include "Korvid_SQLiteHelper.h"

#include "Korvid_Codec.h"
#include "Korvid_DatabaseErrors.h"
#include "Korvid_DatabaseMetadataKeys.h"
#include "Korvid_Definitions.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteSchemaCheck.h"
#include "Korvid_SQLiteStreamOwner.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_SQLiteTableMetadataErrors.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StringHelper.h"

namespace Korvid {

namespace {
// Opens database files and keeps the records that describe them: codec name, definitions with
// their digest, documentation, uuid and version. Opening checks the schema before anything is
// written. The writers turn each value into bytes for SQLiteTableMetadata; the readers test the
// handle, fetch the bytes and turn them back, and a missing record is an error. Definitions can
// only be decoded with the codec they were encoded with, so reading them also reads the codec
// name.
const std::string kSQLiteHelperComponent = "Korvid.SQLiteHelper";

// The record, or the missing-record error; the handle is tested already.
Blob recordOf(const std::shared_ptr<SQLite>& connection, const std::string& identifier) {
    // The test below is on the optional and not on the length: a record that is there but empty is
    // returned as an empty Blob, not reported as missing.
    std::optional<Blob> value = SQLiteTableMetadata::get(connection, identifier);
    if (!value)
        throw SQLiteTableMetadataErrors::metadataMissing(kSQLiteHelperComponent, identifier);
    // *value names the optional's content, which a plain return would copy; the move hands its
    // bytes over instead.
    return std::move(*value);
}

// The operation is the name of the public method that was called, so a refused handle is reported
// under that name and not under this helper's.
std::string recordText(const std::shared_ptr<SQLite>& connection, const char* operation,
                       const std::string& identifier) {
    connection->checkHandle(kSQLiteHelperComponent, operation);
    return StringHelper::fromBytes(recordOf(connection, identifier));
}

// Does not test the handle: both callers, writeMetadata and writeVersion, have done so under their
// own operation names. It writes the constant that checkVersion compares with.
void writeVersionRecord(const std::shared_ptr<SQLite>& connection) {
    SQLiteTableMetadata::set(connection, DatabaseMetadataKeys::version,
                             StringHelper::toBytes(SQLiteHelper::currentVersion));
}
} // namespace

// SQLite opens a temporary database for an empty name and an in-memory one for ":memory:", and
// neither would leave a file at the path. Only the exact name is refused; "data/:memory:" passes.
// The error carries the caller's component and operation.
void SQLiteHelper::checkFileName(const std::filesystem::path& path, const std::string& component,
                                 const std::string& operation) {
    // The open is not in URI mode: a "file:" name is a file's.
    if (path.empty() || path.native() == ":memory:")
        throw DatabaseErrors::noFileName(component, operation, path);
}

std::shared_ptr<SQLite> SQLiteHelper::open(const std::filesystem::path& path, bool readOnly) {
    return open(path, readOnly, SQLite::standardBusyTimeout());
}

// The connection is returned only once every step has passed; a schema refusal leaves by
// exception, before the reclaim has run.
std::shared_ptr<SQLite> SQLiteHelper::open(const std::filesystem::path& path, bool readOnly, int32_t busyTimeout) {
    auto connection = SQLite::make(path);
    connection->open(readOnly, busyTimeout);
    // Before any write of korvid's, the reclaim's included, meets the tables.
    SQLiteSchemaCheck::requireOwnSchema(*connection, kSQLiteHelperComponent);
    // The reclaim writes to the file, which a read-only connection cannot do.
    if (!readOnly)
        SQLiteStreamOwner::reclaim(*connection);
    return connection;
}

// Meant for a new file: it writes the whole set, a new uuid included. To change the definitions or
// the version of an existing file, use writeDefinitions or writeVersion, which leave the uuid
// alone.
void SQLiteHelper::writeMetadata(const std::shared_ptr<SQLite>& connection,
                                 const std::shared_ptr<Definitions>& definitions, const std::string& documentation,
                                 const std::shared_ptr<StreamCodecInstancing>& codec) {
    namespace Keys = DatabaseMetadataKeys;
    connection->checkHandle(kSQLiteHelperComponent, "writeMetadata");
    // Must name the same codec that encodes the definitions on the next line, since definitions()
    // finds its decoder through this record.
    SQLiteTableMetadata::set(connection, Keys::codecName, StringHelper::toBytes(codec->name()));
    SQLiteTableMetadata::set(connection, Keys::definitions, Definitions::encode(definitions, codec));
    SQLiteTableMetadata::set(connection, Keys::definitionsHexDigest, StringHelper::toBytes(definitions->hexDigest()));
    // Empty documentation is replaced by a fixed text, so documentation() returns "not
    // documented." for it and not an empty string.
    SQLiteTableMetadata::set(connection, Keys::documentation,
                             StringHelper::toBytes(documentation.empty() ? "not documented." : documentation));
    // Each call creates another id, so a second call would not write the same one again.
    SQLiteTableMetadata::set(connection, Keys::uuid, StringHelper::toBytes(UUId::create().encoded()));
    writeVersionRecord(connection);
}

// The codec must be the one the file already names: the codec name is not rewritten here, and
// definitions() decodes with the recorded one. The digest is written along with the definitions so
// that the two keep describing the same content.
void SQLiteHelper::writeDefinitions(const std::shared_ptr<SQLite>& connection,
                                    const std::shared_ptr<StreamCodecInstancing>& codec,
                                    const std::shared_ptr<Definitions>& definitions) {
    connection->checkHandle(kSQLiteHelperComponent, "writeDefinitions");
    SQLiteTableMetadata::set(connection, DatabaseMetadataKeys::definitions, Definitions::encode(definitions, codec));
    SQLiteTableMetadata::set(connection, DatabaseMetadataKeys::definitionsHexDigest,
                             StringHelper::toBytes(definitions->hexDigest()));
}

void SQLiteHelper::writeVersion(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kSQLiteHelperComponent, "writeVersion");
    writeVersionRecord(connection);
}

Blob SQLiteHelper::checkMetadata(const std::shared_ptr<SQLite>& connection, const std::string& identifier) {
    connection->checkHandle(kSQLiteHelperComponent, "checkMetadata");
    return recordOf(connection, identifier);
}

// Returns the stored name without looking the codec up, so it also works for a file whose codec
// this program lacks; codec() throws there.
std::string SQLiteHelper::codecName(const std::shared_ptr<SQLite>& connection) {
    return recordText(connection, "codecName", DatabaseMetadataKeys::codecName);
}

std::string SQLiteHelper::definitionsHexDigest(const std::shared_ptr<SQLite>& connection) {
    return recordText(connection, "definitionsHexDigest", DatabaseMetadataKeys::definitionsHexDigest);
}

std::string SQLiteHelper::documentation(const std::shared_ptr<SQLite>& connection) {
    return recordText(connection, "documentation", DatabaseMetadataKeys::documentation);
}

std::string SQLiteHelper::version(const std::shared_ptr<SQLite>& connection) {
    return recordText(connection, "version", DatabaseMetadataKeys::version);
}

UUId SQLiteHelper::uuid(const std::shared_ptr<SQLite>& connection) {
    return UUId::parse(recordText(connection, "uuid", DatabaseMetadataKeys::uuid));
}

// Versions are compared as whole strings with no ordering, so an older and a newer file are both
// refused, and "1.0" would not match "1.0.0". A mismatch is raised under the caller's component, a
// missing record under this helper's.
void SQLiteHelper::checkVersion(const std::shared_ptr<SQLite>& connection, const std::string& component,
                                const std::string& operation) {
    const std::string stored = recordText(connection, "checkVersion", DatabaseMetadataKeys::version);
    if (stored != currentVersion)
        throw DatabaseErrors::versionMismatch(component, operation, currentVersion, stored);
}

std::shared_ptr<StreamCodecInstancing> SQLiteHelper::codec(const std::shared_ptr<SQLite>& connection) {
    const std::string name = recordText(connection, "codec", DatabaseMetadataKeys::codecName);
    // The query yields null for a name it does not know, which becomes codecNotSupported, so
    // callers always get a usable codec.
    auto found = Codec::query(name);
    if (!found)
        throw SQLiteErrors::codecNotSupported(kSQLiteHelperComponent, name);
    return found;
}

// Reads two records: the encoded definitions first, then the codec name through codec(). When both
// are missing, the definitions are the ones reported.
std::shared_ptr<Definitions> SQLiteHelper::definitions(const std::shared_ptr<SQLite>& connection) {
    connection->checkHandle(kSQLiteHelperComponent, "definitions");
    const Blob bytes = recordOf(connection, DatabaseMetadataKeys::definitions);
    return Definitions::decode(bytes, codec(connection));
}

} // namespace Korvid
