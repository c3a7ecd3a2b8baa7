#pragma once

#include "Korvid_Blob.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_UUId.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Korvid {

class Definitions;
class StreamCodecInstancing;

// The six metadata records of a database file ("CodecName", "Definitions",
// "DefinitionsHexDigest", "Documentation", "UUID", "Version"): written when
// a file is created, the definitions rewritten when they grow, each read
// back in its own form. Static functions over the metadata table; no
// transaction of its own, nothing cached.
class SQLiteHelper {
public:
    static inline const std::string currentVersion = "1.2";

    // An existing file, read-only or read-write; never created. The
    // connection waits `busyTimeout` milliseconds for a lock.
    static std::shared_ptr<SQLite> open(const std::filesystem::path& path, bool readOnly,
                                        int32_t busyTimeout = SQLite::defaultBusyTimeout);

    static void writeMetadata(SQLiteTableMetadata& metadata, const std::shared_ptr<Definitions>& definitions,
                              const std::string& documentation, const std::shared_ptr<StreamCodecInstancing>& codec);
    static void writeDefinitions(SQLiteTableMetadata& metadata,
                                 const std::shared_ptr<StreamCodecInstancing>& codec,
                                 const std::shared_ptr<Definitions>& definitions);
    static void writeVersion(SQLiteTableMetadata& metadata);

    // The record's bytes, or SQLiteTableMetadataErrors::metadataMissing.
    static Blob checkMetadata(SQLiteTableMetadata& metadata, const std::string& identifier);
    static std::string codecName(SQLiteTableMetadata& metadata);
    static std::string definitionsHexDigest(SQLiteTableMetadata& metadata);
    static std::string documentation(SQLiteTableMetadata& metadata);
    static std::string version(SQLiteTableMetadata& metadata);
    static UUId uuid(SQLiteTableMetadata& metadata);

    // Returns when "Version" reads exactly "1.2", else raises
    // DatabaseErrors::versionMismatch under the caller's component.
    static void checkVersion(SQLiteTableMetadata& metadata, const std::string& component,
                             const std::string& operation);
    // The process-wide codec named by "CodecName".
    static std::shared_ptr<StreamCodecInstancing> codec(SQLiteTableMetadata& metadata);
    // "Definitions" decoded with that codec: a new registry per call.
    static std::shared_ptr<Definitions> definitions(SQLiteTableMetadata& metadata);
};

} // namespace Korvid
