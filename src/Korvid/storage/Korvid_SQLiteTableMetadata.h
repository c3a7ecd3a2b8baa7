#pragma once

#include "Korvid_Blob.h"
#include "Korvid_SQLite.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Korvid {

// The key-value table kr_metadata of every database file. Knows nothing of
// what the records mean (SQLiteHelper does). No instances: static functions
// over the shared connection, each testing the handle first under
// "Korvid.SQliteTableMetadata" and its own name. Its statements are the
// connection's: kept in the connection's slots, prepared at their first use
// and finalized when it closes. Opens no transaction.
class SQLiteTableMetadata {
public:
    SQLiteTableMetadata() = delete;

    static void createTable(const std::shared_ptr<SQLite>& connection);
    static std::set<std::string> ids(const std::shared_ptr<SQLite>& connection);
    static bool has(const std::shared_ptr<SQLite>& connection, const std::string& identifier);
    // Nothing for a missing record; an empty value is an empty vector.
    static std::optional<Blob> get(const std::shared_ptr<SQLite>& connection, const std::string& identifier);
    // Inserts, or replaces the value keeping the row and its rowid.
    static void set(const std::shared_ptr<SQLite>& connection, const std::string& identifier, const Blob& value);
    static void del(const std::shared_ptr<SQLite>& connection, const std::string& identifier);
};

} // namespace Korvid
