// Writes and reads the six metadata records of a database file.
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
const std::string kSQLiteHelperComponent = "Korvid.SQLiteHelper";

std::string recordText(SQLiteTableMetadata& metadata, const std::string& identifier) {
    return StringHelper::fromBytes(SQLiteHelper::checkMetadata(metadata, identifier));
}
} // namespace

std::shared_ptr<SQLite> SQLiteHelper::open(const std::filesystem::path& path, bool readOnly, int32_t busyTimeout) {
    auto connection = SQLite::make(path);
    connection->open(readOnly, busyTimeout);
    if (!readOnly)
        SQLiteStreamOwner::reclaim(*connection);
    return connection;
}

void SQLiteHelper::writeMetadata(SQLiteTableMetadata& metadata,
                                 const std::shared_ptr<Definitions>& definitions, const std::string& documentation,
                                 const std::shared_ptr<StreamCodecInstancing>& codec) {
    namespace Keys = DatabaseMetadataKeys;
    metadata.set(Keys::codecName, StringHelper::toBytes(codec->name()));
    metadata.set(Keys::definitions, Definitions::encode(definitions, codec));
    metadata.set(Keys::definitionsHexDigest, StringHelper::toBytes(definitions->hexDigest()));
    metadata.set(Keys::documentation,
                             StringHelper::toBytes(documentation.empty() ? "not documented." : documentation));
    metadata.set(Keys::uuid, StringHelper::toBytes(UUId::create().encoded()));
    writeVersion(metadata);
}

void SQLiteHelper::writeDefinitions(SQLiteTableMetadata& metadata,
                                    const std::shared_ptr<StreamCodecInstancing>& codec,
                                    const std::shared_ptr<Definitions>& definitions) {
    metadata.set(DatabaseMetadataKeys::definitions, Definitions::encode(definitions, codec));
    metadata.set(DatabaseMetadataKeys::definitionsHexDigest,
                             StringHelper::toBytes(definitions->hexDigest()));
}

void SQLiteHelper::writeVersion(SQLiteTableMetadata& metadata) {
    metadata.set(DatabaseMetadataKeys::version, StringHelper::toBytes(currentVersion));
}

Blob SQLiteHelper::checkMetadata(SQLiteTableMetadata& metadata, const std::string& identifier) {
    std::optional<Blob> value = metadata.get(identifier);
    if (!value)
        throw SQLiteTableMetadataErrors::metadataMissing(kSQLiteHelperComponent, identifier);
    return std::move(*value);
}

std::string SQLiteHelper::codecName(SQLiteTableMetadata& metadata) {
    return recordText(metadata, DatabaseMetadataKeys::codecName);
}

std::string SQLiteHelper::definitionsHexDigest(SQLiteTableMetadata& metadata) {
    return recordText(metadata, DatabaseMetadataKeys::definitionsHexDigest);
}

std::string SQLiteHelper::documentation(SQLiteTableMetadata& metadata) {
    return recordText(metadata, DatabaseMetadataKeys::documentation);
}

std::string SQLiteHelper::version(SQLiteTableMetadata& metadata) {
    return recordText(metadata, DatabaseMetadataKeys::version);
}

UUId SQLiteHelper::uuid(SQLiteTableMetadata& metadata) {
    return UUId::parse(recordText(metadata, DatabaseMetadataKeys::uuid));
}

void SQLiteHelper::checkVersion(SQLiteTableMetadata& metadata, const std::string& component,
                                const std::string& operation) {
    const std::string stored = version(metadata);
    if (stored != currentVersion)
        throw DatabaseErrors::versionMismatch(component, operation, currentVersion, stored);
}

std::shared_ptr<StreamCodecInstancing> SQLiteHelper::codec(SQLiteTableMetadata& metadata) {
    const std::string name = codecName(metadata);
    auto found = Codec::query(name);
    if (!found)
        throw SQLiteErrors::codecNotSupported(kSQLiteHelperComponent, name);
    return found;
}

std::shared_ptr<Definitions> SQLiteHelper::definitions(SQLiteTableMetadata& metadata) {
    const Blob bytes = checkMetadata(metadata, DatabaseMetadataKeys::definitions);
    return Definitions::decode(bytes, codec(metadata));
}

} // namespace Korvid
