#pragma once

#include "Korvid_Blob.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteKeptStatement.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Korvid {

// The documents of a flat database, table kr_attachment: one encoded
// document per attachment and key. A key is the pair (instance id, concept
// runtime id). Knows no types and encodes nothing. Over a borrowed
// connection, which must outlive it; owns its statements. Opens no
// transaction of its own.
class SQLiteTableAttachment {
public:
    using Key = std::pair<UUId, UUId>;

    explicit SQLiteTableAttachment(SQLite& connection);
    SQLiteTableAttachment(const SQLiteTableAttachment&) = delete;
    SQLiteTableAttachment& operator=(const SQLiteTableAttachment&) = delete;

    void createTable();
    // kr_attachment, kr_blob and kr_metadata are all present (others may be).
    bool hasTables();
    // In the order SQLite scans them.
    std::vector<Key> keys(const UUId& attachment);
    bool has(const UUId& attachment, const Key& key);
    std::optional<Blob> get(const UUId& attachment, const Key& key);
    // Replaces a document stored under the same attachment and key. A
    // failure after the insert brings the replaced document back.
    bool set(const UUId& attachment, const Key& key, const Blob& document);
    bool del(const UUId& attachment, const Key& key);
    // Tests no handle; its callers do.
    std::optional<int64_t> rowId(const UUId& attachment, const Key& key);

private:
    SQLite& _connection;
    SQLiteKeptStatement _keys;
    SQLiteKeptStatement _rowId;
    SQLiteKeptStatement _get;
    SQLiteKeptStatement _set;
    SQLiteKeptStatement _delete;
};

} // namespace Korvid
