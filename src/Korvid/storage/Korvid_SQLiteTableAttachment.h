#pragma once

#include "Korvid_Blob.h"
#include "Korvid_SQLite.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Korvid {

// The documents of a flat database, table kr_attachment: one encoded
// document per attachment and key. A key is the pair (instance id, concept
// runtime id). Knows no types and encodes nothing. No instances: static
// functions over the shared connection, under the component
// "Korvid.SQLiteTableAttachment". Its statements are the connection's: kept
// in the connection's slots, prepared at their first use and finalized when
// it closes. Opens no transaction of its own.
class SQLiteTableAttachment {
public:
    using Key = std::pair<UUId, UUId>;

    SQLiteTableAttachment() = delete;

    static void createTable(const std::shared_ptr<SQLite>& connection);
    // kr_attachment, kr_blob and kr_metadata are all present (others may
    // be). Tests no handle: a closed connection fails in SQLite::tables.
    static bool hasTables(const std::shared_ptr<SQLite>& connection);
    // In the order SQLite scans them.
    static std::vector<Key> keys(const std::shared_ptr<SQLite>& connection, const UUId& attachment);
    static bool has(const std::shared_ptr<SQLite>& connection, const UUId& attachment, const Key& key);
    static std::optional<Blob> get(const std::shared_ptr<SQLite>& connection, const UUId& attachment, const Key& key);
    // Replaces a document stored under the same attachment and key. A
    // failure after the insert brings the replaced document back.
    static bool set(const std::shared_ptr<SQLite>& connection, const UUId& attachment, const Key& key,
                    const Blob& document);
    static bool del(const std::shared_ptr<SQLite>& connection, const UUId& attachment, const Key& key);
    // Tests no handle; its callers do.
    static std::optional<int64_t> rowId(const std::shared_ptr<SQLite>& connection, const UUId& attachment,
                                        const Key& key);
};

} // namespace Korvid
