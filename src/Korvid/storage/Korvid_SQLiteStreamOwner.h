#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Korvid {

class SQLite;

// Ties the open streams of a file's connections to their owners, so that the
// reservations of a writer that is gone can be given back. Each owner holds
// a lock on one byte (its slot) of the side file "<database>-streams"; the
// system drops it when the owner's descriptor closes or its process dies.
// The table kr_stream (identifier, owner) names each open stream's slot, and
// is written in the same savepoint as the stream's rows. The locks are open
// file description locks: two connections of one process do not share them,
// and closing another descriptor of the file leaves them in place.
class SQLiteStreamOwner {
public:
    // Takes the first free slot of the database's side file, made when
    // missing.
    static std::unique_ptr<SQLiteStreamOwner> acquire(const std::filesystem::path& database);
    ~SQLiteStreamOwner();
    SQLiteStreamOwner(const SQLiteStreamOwner&) = delete;
    SQLiteStreamOwner& operator=(const SQLiteStreamOwner&) = delete;

    int64_t slot() const { return _slot; }

    // The stream's owner row, the table made when missing. Part of the
    // caller's savepoint.
    void record(SQLite& connection, const std::string& identifier) const;
    // Deletes what the slot still owns (the rows of streams never closed),
    // rolling back an open transaction first as the close would; failures
    // are ignored: what is left goes at a later reclaim.
    void release(SQLite& connection) const;

    // The owner row of a stream closed or deleted; nothing for a file
    // without the table.
    static void forget(SQLite& connection, const std::string& identifier);
    // At an open for writing: the streams of slots no live owner holds are
    // deleted, each slot checked again under the write lock. Gives up
    // without waiting when another connection writes; never raises.
    static void reclaim(SQLite& connection);

private:
    SQLiteStreamOwner(int descriptor, int64_t slot) : _descriptor(descriptor), _slot(slot) {}

    int _descriptor;
    int64_t _slot;
};

} // namespace Korvid
