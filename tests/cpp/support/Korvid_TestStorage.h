#pragma once

// Helpers of the storage tests: a folder of the test's own, a database with
// the tables of both kinds, a lowered blob chunk size, and row counts.

#include "Korvid_SQLite.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteTableAttachment.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableCommit.h"
#include "Korvid_SQLiteTableMetadata.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace KorvidTest {

// A new folder under the temporary directory, removed with its content.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvid_storage_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "mkdtemp failed";
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

// The blob table lays new blobs over rows of `size` bytes while it lives.
class ChunkSizeScope {
public:
    explicit ChunkSizeScope(uint64_t size) { Korvid::SQLiteTableBlob::setChunkSizeForTesting(size); }
    ~ChunkSizeScope() { Korvid::SQLiteTableBlob::setChunkSizeForTesting(0); }
    ChunkSizeScope(const ChunkSizeScope&) = delete;
    ChunkSizeScope& operator=(const ChunkSizeScope&) = delete;
};

// An open connection holding the four tables.
inline std::shared_ptr<Korvid::SQLite> databaseWithTables(const std::filesystem::path& path, bool inMemory) {
    auto connection = Korvid::SQLite::make(path);
    connection->create(inMemory);
    Korvid::SQLiteTableMetadata::createTable(connection);
    Korvid::SQLiteTableAttachment::createTable(connection);
    Korvid::SQLiteTableBlob::createTable(connection);
    Korvid::SQLiteTableCommit::createTable(connection);
    return connection;
}

inline std::shared_ptr<Korvid::SQLite> memoryDatabase() { return databaseWithTables("InMemory", true); }

// Column 0 of the first row of a query, as a 64-bit integer.
inline int64_t scalar(const std::shared_ptr<Korvid::SQLite>& connection, const std::string& sql) {
    Korvid::SQLiteStatement statement(connection->handle());
    statement.prepare(sql);
    EXPECT_TRUE(statement.step()) << sql;
    return statement.columnInt64(0);
}

} // namespace KorvidTest
