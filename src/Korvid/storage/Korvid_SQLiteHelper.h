#pragma once

#include "Korvid_Blob.h"
#include "Korvid_SQLite.h"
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
// back in its own form. No instances: static functions over the metadata
// table of the shared connection, each testing the handle first under
// "Korvid.SQLiteHelper" and its own name; no transaction of its own,
// nothing cached.
class SQLiteHelper {
public:
    static inline const std::string currentVersion = "1.2";

    SQLiteHelper() = delete;

    // Returns when SQLite takes `path` for a file, else raises
    // DatabaseErrors::noFileName under the caller's component: the empty
    // path opens a temporary database, ":memory:" one in memory.
    static void checkFileName(const std::filesystem::path& path, const std::string& component,
                              const std::string& operation);
    // An existing file, read-only or read-write; never created. A file
    // whose korvid tables hold what korvid does not write there is refused
    // (SQLiteSchemaCheck).
    static std::shared_ptr<SQLite> open(const std::filesystem::path& path, bool readOnly);
    // The same with a connection that waits `busyTimeout` milliseconds for
    // a lock.
    static std::shared_ptr<SQLite> open(const std::filesystem::path& path, bool readOnly, int32_t busyTimeout);

    static void writeMetadata(const std::shared_ptr<SQLite>& connection,
                              const std::shared_ptr<Definitions>& definitions, const std::string& documentation,
                              const std::shared_ptr<StreamCodecInstancing>& codec);
    static void writeDefinitions(const std::shared_ptr<SQLite>& connection,
                                 const std::shared_ptr<StreamCodecInstancing>& codec,
                                 const std::shared_ptr<Definitions>& definitions);
    static void writeVersion(const std::shared_ptr<SQLite>& connection);

    // The record's bytes, or SQLiteTableMetadataErrors::metadataMissing.
    static Blob checkMetadata(const std::shared_ptr<SQLite>& connection, const std::string& identifier);
    static std::string codecName(const std::shared_ptr<SQLite>& connection);
    static std::string definitionsHexDigest(const std::shared_ptr<SQLite>& connection);
    static std::string documentation(const std::shared_ptr<SQLite>& connection);
    static std::string version(const std::shared_ptr<SQLite>& connection);
    static UUId uuid(const std::shared_ptr<SQLite>& connection);

    // Returns when "Version" reads exactly "1.2", else raises
    // DatabaseErrors::versionMismatch under the caller's component.
    static void checkVersion(const std::shared_ptr<SQLite>& connection, const std::string& component,
                             const std::string& operation);
    // The process-wide codec named by "CodecName".
    static std::shared_ptr<StreamCodecInstancing> codec(const std::shared_ptr<SQLite>& connection);
    // "Definitions" decoded with that codec: a new registry per call.
    static std::shared_ptr<Definitions> definitions(const std::shared_ptr<SQLite>& connection);
};

} // namespace Korvid
