#include "Korvid_SQLiteHelper.h"

#include "Korvid_Codec.h"
#include "Korvid_DatabaseErrors.h"
#include "Korvid_DatabaseMetadataKeys.h"
#include "Korvid_Definitions.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteStreamOwner.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_SQLiteTableMetadataErrors.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StringHelper.h"

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.SQLiteHelper";

std::string recordText(const std::shared_ptr<SQLite>& connection, const std::string& identifier) {
    return StringHelper::fromBytes(SQLiteHelper::checkMetadata(connection, identifier));
}
} // namespace

std::shared_ptr<SQLite> SQLiteHelper::open(const std::filesystem::path& path, bool readOnly) {
    auto connection = SQLite::make(path);
    connection->open(readOnly);
    if (!readOnly)
        SQLiteStreamOwner::reclaim(*connection);
    return connection;
}

void SQLiteHelper::writeMetadata(const std::shared_ptr<SQLite>& connection,
                                 const std::shared_ptr<Definitions>& definitions, const std::string& documentation,
                                 const std::shared_ptr<StreamCodecInstancing>& codec) {
    namespace Keys = DatabaseMetadataKeys;
    SQLiteTableMetadata::set(connection, Keys::codecName, StringHelper::toBytes(codec->name()));
    SQLiteTableMetadata::set(connection, Keys::definitions, Definitions::encode(definitions, codec));
    SQLiteTableMetadata::set(connection, Keys::definitionsHexDigest, StringHelper::toBytes(definitions->hexDigest()));
    SQLiteTableMetadata::set(connection, Keys::documentation,
                             StringHelper::toBytes(documentation.empty() ? "not documented." : documentation));
    SQLiteTableMetadata::set(connection, Keys::uuid, StringHelper::toBytes(UUId::create().encoded()));
    writeVersion(connection);
}

void SQLiteHelper::writeDefinitions(const std::shared_ptr<SQLite>& connection,
                                    const std::shared_ptr<StreamCodecInstancing>& codec,
                                    const std::shared_ptr<Definitions>& definitions) {
    SQLiteTableMetadata::set(connection, DatabaseMetadataKeys::definitions, Definitions::encode(definitions, codec));
    SQLiteTableMetadata::set(connection, DatabaseMetadataKeys::definitionsHexDigest,
                             StringHelper::toBytes(definitions->hexDigest()));
}

void SQLiteHelper::writeVersion(const std::shared_ptr<SQLite>& connection) {
    SQLiteTableMetadata::set(connection, DatabaseMetadataKeys::version, StringHelper::toBytes(currentVersion));
}

Blob SQLiteHelper::checkMetadata(const std::shared_ptr<SQLite>& connection, const std::string& identifier) {
    std::optional<Blob> value = SQLiteTableMetadata::get(connection, identifier);
    if (!value)
        throw SQLiteTableMetadataErrors::metadataMissing(kComponent, identifier);
    return std::move(*value);
}

std::string SQLiteHelper::codecName(const std::shared_ptr<SQLite>& connection) {
    return recordText(connection, DatabaseMetadataKeys::codecName);
}

std::string SQLiteHelper::definitionsHexDigest(const std::shared_ptr<SQLite>& connection) {
    return recordText(connection, DatabaseMetadataKeys::definitionsHexDigest);
}

std::string SQLiteHelper::documentation(const std::shared_ptr<SQLite>& connection) {
    return recordText(connection, DatabaseMetadataKeys::documentation);
}

std::string SQLiteHelper::version(const std::shared_ptr<SQLite>& connection) {
    return recordText(connection, DatabaseMetadataKeys::version);
}

UUId SQLiteHelper::uuid(const std::shared_ptr<SQLite>& connection) {
    return UUId::parse(recordText(connection, DatabaseMetadataKeys::uuid));
}

void SQLiteHelper::checkVersion(const std::shared_ptr<SQLite>& connection, const std::string& component,
                                const std::string& operation) {
    const std::string stored = version(connection);
    if (stored != currentVersion)
        throw DatabaseErrors::versionMismatch(component, operation, currentVersion, stored);
}

std::shared_ptr<StreamCodecInstancing> SQLiteHelper::codec(const std::shared_ptr<SQLite>& connection) {
    const std::string name = codecName(connection);
    auto found = Codec::query(name);
    if (!found)
        throw SQLiteErrors::codecNotSupported(kComponent, name);
    return found;
}

std::shared_ptr<Definitions> SQLiteHelper::definitions(const std::shared_ptr<SQLite>& connection) {
    const Blob bytes = checkMetadata(connection, DatabaseMetadataKeys::definitions);
    return Definitions::decode(bytes, codec(connection));
}

} // namespace Korvid
