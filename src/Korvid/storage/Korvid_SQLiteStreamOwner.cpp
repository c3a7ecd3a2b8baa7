// The owners of open streams: slot locks on a side file and the kr_stream table.
#include "Korvid_SQLiteStreamOwner.h"

#include "Korvid_SQLite.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteStoredRow.h"
#include "Korvid_TransactionMode.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <set>

namespace Korvid {

namespace {

// Shows that a writer is alive by a lock on one byte of a side file, and lists its open streams in
// kr_stream under that byte's number. acquire takes the byte, record and forget add and remove
// single streams, and release deletes what the slot still has. reclaim does the same for slots
// whose byte is unlocked, through the shared deleteSlot. The lock lasts as long as the owner's
// descriptor, so rows left behind after it closes can be told from those of a live writer.
const std::string kSQLiteStreamOwnerComponent = "Korvid.SQLiteStreamOwner";
// More live writers of one file than any program runs.
constexpr int64_t kSlots = int64_t(1) << 16;

std::filesystem::path sideFile(const std::filesystem::path& database) {
    return std::filesystem::path(database.string() + "-streams");
}

struct flock slotLock(short type, int64_t slot) {
    // Zeroed as a whole because open file description locks demand an l_pid of 0; fcntl fails with
    // EINVAL otherwise.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    // Slot 5 is byte 5 alone. The side file can stay empty, since a lock may lie past a file's
    // end.
    lock.l_start = static_cast<off_t>(slot);
    lock.l_len = 1;
    return lock;
}

// Whether a descriptor other than `descriptor`'s description holds the slot;
// an error counts as held, so nothing is deleted on doubt.
bool isHeld(int descriptor, int64_t slot) {
    struct flock lock = slotLock(F_WRLCK, slot);
    if (::fcntl(descriptor, F_OFD_GETLK, &lock) != 0)
        return true;
    // F_OFD_GETLK places no lock. It rewrites l_type to F_UNLCK when the lock could have been
    // taken, and otherwise describes the one in the way.
    return lock.l_type != F_UNLCK;
}

bool hasTable(SQLite& connection) { return connection.tables().count("kr_stream") != 0; }

// Takes two statements, so callers run it inside a transaction. The kr_blob rows must go first:
// they are found through kr_stream, and once its rows are gone nothing links them to the slot.
void deleteSlot(SQLite& connection, int64_t slot) {
    SQLiteStatement statement(connection.handle());
    statement.prepare("DELETE FROM kr_blob WHERE identifier IN (SELECT identifier FROM kr_stream WHERE owner=?)");
    statement.bindInt64(1, slot);
    statement.step();
    statement.prepare("DELETE FROM kr_stream WHERE owner=?");
    statement.bindInt64(1, slot);
    statement.step();
}

} // namespace

std::unique_ptr<SQLiteStreamOwner> SQLiteStreamOwner::acquire(const std::filesystem::path& database) {
    const std::filesystem::path path = sideFile(database);
    // O_CLOEXEC matters for the lock: a program started by this process would otherwise inherit
    // the descriptor and keep the slot held after the owner closed it.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        throw SQLiteErrors::functionFailed(kSQLiteStreamOwnerComponent, "open " + path.string(), std::strerror(errno));
    for (int64_t slot = 0; slot < kSlots; ++slot) {
        struct flock lock = slotLock(F_WRLCK, slot);
        // Doesn't wait: a taken slot fails at once and the loop tries the next number.
        if (::fcntl(descriptor, F_OFD_SETLK, &lock) == 0)
            return std::unique_ptr<SQLiteStreamOwner>(new SQLiteStreamOwner(descriptor, slot));
        // These two codes mean that another owner has the slot. Other errors would likely repeat
        // for each slot, so they end the search.
        if (errno != EAGAIN && errno != EACCES) {
            // Saved because close may overwrite errno.
            const int error = errno;
            ::close(descriptor);
            throw SQLiteErrors::functionFailed(kSQLiteStreamOwnerComponent, "lock " + path.string(), std::strerror(error));
        }
    }
    ::close(descriptor);
    throw SQLiteErrors::functionFailed(kSQLiteStreamOwnerComponent, "lock " + path.string(), "every slot is held");
}

SQLiteStreamOwner::~SQLiteStreamOwner() { ::close(_descriptor); }

void SQLiteStreamOwner::record(SQLite& connection, const std::string& identifier) const {
    connection.exec("CREATE TABLE IF NOT EXISTS kr_stream (identifier TEXT PRIMARY KEY, owner INTEGER NOT NULL) "
                    "STRICT");
    SQLiteStatement statement(connection.handle());
    // Recording an identifier again moves it to this slot instead of failing on the primary key.
    statement.prepare("INSERT OR REPLACE INTO kr_stream (identifier, owner) VALUES (?, ?)");
    statement.bindText(1, identifier);
    statement.bindInt64(2, _slot);
    statement.step();
}

void SQLiteStreamOwner::release(SQLite& connection) const {
    try {
        // SQLite can't begin a transaction inside another, so an open one has to end before the
        // immediate one below.
        if (connection.inTransaction())
            connection.rollback();
        if (!hasTable(connection))
            return;
        // Goes by slot number alone, so rows left by an earlier holder of the same slot are
        // deleted too.
        connection.transaction(TransactionMode::Immediate, [&] { deleteSlot(connection, _slot); });
    } catch (...) {
        // A reclaim takes them later.
    }
}

void SQLiteStreamOwner::forget(SQLite& connection, const std::string& identifier) {
    // Preparing a DELETE on a missing table would be an error.
    if (!hasTable(connection))
        return;
    SQLiteStatement statement(connection.handle());
    statement.prepare("DELETE FROM kr_stream WHERE identifier=?");
    statement.bindText(1, identifier);
    statement.step();
}

void SQLiteStreamOwner::reclaim(SQLite& connection) {
    try {
        if (connection.inMemory() || !hasTable(connection))
            return;
        // Called twice: first as a cheap look that takes no write lock, then inside the
        // transaction, because the table may have changed in between.
        auto owners = [&] {
            std::set<int64_t> slots;
            SQLiteStatement statement(connection.handle());
            statement.prepare("SELECT DISTINCT owner FROM kr_stream");
            const SQLiteStoredRow row(statement, kSQLiteStreamOwnerComponent);
            while (statement.step())
                slots.insert(row.int64(0));
            return slots;
        };
        if (owners().empty())
            return;
        const std::filesystem::path path = sideFile(connection.path());
        // Without the side file no owner can hold a slot.
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        // Only a missing file proves that no slot is held. After another failure the locks can't
        // be tested, so nothing is deleted.
        if (descriptor < 0 && errno != ENOENT)
            return;
        // The descriptor is opened afresh here, so slots held by other owners of this same process
        // read as held too.
        auto dead = [&](int64_t slot) { return descriptor < 0 || !isHeld(descriptor, slot); };
        const int32_t timeout = connection.busyTimeout();
        connection.setBusyTimeout(0);
        // Failures stop at this inner try, so that the descriptor is still closed and the caller's
        // busy timeout put back.
        try {
            // Under the write lock no owner can record a stream: a slot
            // found free holds only the streams of writers gone.
            connection.transaction(TransactionMode::Immediate, [&] {
                // owners returns a finished set, so its SELECT is no longer open while deleteSlot
                // changes the table.
                for (const int64_t slot : owners())
                    if (dead(slot))
                        deleteSlot(connection, slot);
            });
        } catch (...) {
        }
        if (descriptor >= 0)
            ::close(descriptor);
        connection.setBusyTimeout(timeout);
    } catch (...) {
        // Reclaiming is a courtesy of the open; the file opens all the same.
    }
}

} // namespace Korvid
