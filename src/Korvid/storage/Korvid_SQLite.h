#pragma once

#include "Korvid_SQLiteKeptStatement.h"
#include "Korvid_TransactionMode.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_blob;

namespace Korvid {

class SQLiteStreamOwner;

// The one connection to one SQLite database, a file or an in-memory
// database, shared by the database object that opened it and every table
// operation on it. Used by one thread at a time; holds no lock.
//
// Closed after make and close, open after create or open; a failed library
// open still holds the handle SQLite returned, so the object counts as open
// until it is closed or dropped. The limits are 0 before the first open and
// keep their values after a close.
//
// Every open shuts out the code a file's schema may carry: its triggers and
// views never run, functions in its schema are untrusted, and the schema
// itself is not writable. Only the connection's own TEMP triggers run.
class SQLite {
public:
    static std::shared_ptr<SQLite> make(const std::filesystem::path& path);

    explicit SQLite(std::filesystem::path path);
    ~SQLite();
    SQLite(const SQLite&) = delete;
    SQLite& operator=(const SQLite&) = delete;

    // Read-write, created when missing; with `inMemory` a private in-memory
    // database that the path only names.
    void create(bool inMemory);
    // How long every statement waits for a locked file, in milliseconds, as
    // every open sets it.
    static constexpr int32_t defaultBusyTimeout = 10000;
    // What connections wait where no caller chose: defaultBusyTimeout,
    // unless a test set another.
    static int32_t standardBusyTimeout();
    // Test hook: what standardBusyTimeout gives from now on, in every
    // thread (a negative value restores defaultBusyTimeout), so that a busy
    // file is met within a test's time.
    static void setStandardBusyTimeoutForTesting(int32_t milliseconds);

    // An existing file, never created. Its statements wait `busyTimeout`
    // milliseconds for a lock, the open's own reads included.
    void open(bool readOnly, int32_t busyTimeout = standardBusyTimeout());
    void close();
    bool isClosed() const { return _handle == nullptr; }
    // Made by create(true): private to this connection, gone at its close.
    bool inMemory() const { return _inMemory; }
    sqlite3* handle() const { return _handle; }
    // The handle, or databaseClosed under the caller's component and operation.
    sqlite3* checkHandle(const std::string& component, const std::string& operation) const;
    const std::filesystem::path& path() const { return _path; }

    // Whether the file starts with the 16-byte SQLite 3 header; never raises.
    static bool isSQLite3(const std::filesystem::path& path);

    // Every statement of the text, rows dropped. Tests no handle: every
    // caller has.
    void exec(const std::string& sql);
    // A mode outside the three is refused before anything is sent.
    void beginTransaction(TransactionMode mode);
    void commit();
    // Also ends a transaction that SQLite rolled back itself, without asking
    // the library.
    void rollback();
    // False on a closed connection.
    bool inTransaction() const;
    // A transaction begun by beginTransaction that SQLite rolled back after
    // a failure (a full disk, an I/O error) before commit or rollback ended it.
    bool rolledBack() const { return _begun && !inTransaction(); }
    // How many times this connection asked for its writes to be taken back
    // (a rollback, whole or to a savepoint, also of a transaction SQLite
    // ended itself): with totalChanges, whether what it wrote still stands.
    uint64_t undos() const { return _undos; }
    int64_t lastInsertRowId() const;
    int64_t changes() const;
    // Rows this connection has changed since it opened.
    int64_t totalChanges() const;
    std::string errorMessage() const;

    // "PRAGMA key=value", run as one statement. The key is [schema.]name and
    // the value an integer, a name or one single-quoted literal; anything
    // else is refused with invalidPragma before the library sees it.
    void setPragma(const std::string& key, const std::string& value);
    // "PRAGMA key", column 0 of every row; the key may end in "(argument)".
    std::vector<std::string> getPragma(const std::string& key);
    void setBusyTimeout(int32_t milliseconds);
    int32_t busyTimeout();
    int32_t dataVersion();
    std::unordered_map<std::string, std::string> compileOptions();

    uint64_t maxLength() const { return _maxLength; }
    int64_t maxPageCount() const { return _maxPageCount; }
    int64_t pageSize() const { return _pageSize; }
    int64_t maxDatabaseSize() const { return _maxPageCount * _pageSize; }

    // The incremental I/O handle that range I/O keeps on the last row it
    // moved bytes of, while a transaction is open: a big blob written or
    // read piece by piece is then not walked from its first page at every
    // piece. Every exec (so BEGIN, COMMIT, ROLLBACK and savepoints), pragma
    // and close drops it first, so that it never holds a statement open
    // across the end of a transaction. Null when it is another row or needs
    // writing and was opened to read.
    sqlite3_blob* keptBlob(const std::string& table, const std::string& column, int64_t rowId, bool writable) const;
    // Takes the handle over, closing the one kept before.
    void keepBlob(sqlite3_blob* blob, const std::string& table, const std::string& column, int64_t rowId,
                  bool writable);
    void dropKeptBlob();
    // Where the last move through the kept handle ended, 0 when it is new:
    // a move that starts there finds its offset without a walk.
    uint64_t keptBlobEnd() const { return _kept.end; }
    void setKeptBlobEnd(uint64_t end) { _kept.end = end; }

    // Reads go through a map of the file, whose pages stay resident in the
    // process once read: a big blob moved piece by piece would leave the
    // process holding all of it. Blob I/O counts here the bytes it moved;
    // past a bound, the map's pages are given back (read again from the
    // system's cache when next needed).
    void countMappedBytes(uint64_t bytes);
    // Gives the map's pages back now, whatever the count: after a move of
    // a big row's bytes, so that two connections copying between them do
    // not each keep up to the bound.
    void releaseMappedBytes();
    // Reads without the map until resumed, its pages given back: for a
    // statement that walks a whole big blob (a delete), which no count
    // between its pieces can reach. Nests; the map stays when a read of
    // it is still held.
    void suspendMap();
    void resumeMap();

    // The kept statement of a table's slot, made (not yet prepared) at its
    // first use. This connection owns it: it is finalized at every close,
    // prepared again on the next open, and freed with the connection. Tests
    // no handle: SQLiteStatement, its one caller, holds it.
    SQLiteKeptStatement& keptStatement(SQLiteKeptStatement::Slot slot);
    // The connection's own kept statement of a fixed text that no slot
    // names, made (not yet prepared) when new, owned as a slot's is.
    SQLiteKeptStatement& keptStatement(const std::string& sql);
    // How many kept statements, the tables' and the connection's, are
    // prepared; for tests.
    std::size_t keptStatementCount() const;

    // Runs `body` in a transaction of its own: committed when it returns;
    // when it or the commit throws, rolled back (also one that SQLite ended
    // itself) and the first error rethrown. A rollback that fails leaves the
    // connection refusing writes (transactionLeftOpen).
    template <class F>
    auto transaction(TransactionMode mode, F&& body) -> decltype(body()) {
        beginTransaction(mode);
        try {
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                commit();
            } else {
                auto result = body();
                commit();
                return result;
            }
        } catch (...) {
            abandonTransaction();
            throw;
        }
    }

    // Runs a row insert and the writes of its payload as one unit, so that
    // a failure between them leaves no zero-filled row behind (and brings
    // back a row that an INSERT OR REPLACE had replaced). Inside the
    // caller's transaction the savepoint nests; outside one it is the
    // call's own transaction, and its release the commit. On failure,
    // nested, it rolls back to the savepoint and releases it; its own
    // transaction, whose release may have failed (a busy file) and left it
    // open, is rolled back whole. Either way the first error is rethrown;
    // an undo that fails leaves the connection refusing writes
    // (transactionLeftOpen) rather than nesting later writes in a
    // transaction nobody commits.
    template <class F>
    auto savepoint(F&& body) -> decltype(body()) {
        requireWritable("savepoint");
        const bool outermost = !inTransaction();
        control(Control::Savepoint);
        const SavepointCount counted(_savepoints);
        try {
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                control(Control::Release);
            } else {
                auto result = body();
                control(Control::Release);
                return result;
            }
        } catch (...) {
            undoSavepoint(outermost);
            throw;
        }
    }

    // Whether a savepoint of `savepoint` is open.
    bool inSavepoint() const { return _savepoints != 0; }
    // Runs `body`, which writes inside the caller's transaction, with no
    // savepoint: a nested one has SQLite copy every page into its journal
    // before the first write over it, which for a write over a whole big
    // row is the row written once more. `body` sets its flag before it
    // first writes; what it throws after that rolls the caller's
    // transaction back whole, as SQLite rolls it back after a failed write
    // to the file (rolledBack, and the error says so), where a savepoint
    // would have taken back only its writes. Before that, or outside a
    // transaction, what it throws leaves everything as it was.
    void unjournaled(const std::function<void(bool& written)>& body);

    // Refuses a write or a commit with transactionLeftOpen while a failed
    // write's transaction could not be ended; rollback and close clear it.
    void requireWritable(const char* operation) const {
        if (_leftOpen)
            refuseLeftOpen(operation);
    }
    // Whether a failed write left a transaction that could not be ended.
    bool transactionLeftOpen() const { return _leftOpen; }

    // Called by the tables right after their insert: the one place where a
    // test can make the write that follows fail. Throws once after
    // failNextWriteAfterInsert, else does nothing.
    void afterInsert(const std::string& component);
    // Test hook: the next afterInsert of this connection raises
    // SQLiteErrors::functionFailed ("write", "injected failure").
    void failNextWriteAfterInsert() { _failAfterInsert = true; }
    // Test hook: the next undo of a failed write (the rollback of its
    // transaction, or the rollback to its savepoint) fails as a library
    // failure would, leaving the transaction open.
    void failNextUndo() { _failUndo = true; }

    // The bytes of one blob row that new blobs are laid over, the same for
    // every connection: a file written with one size is read by any.
    static uint64_t blobChunkSize();
    // Test hook: new blobs over rows of `size` bytes, so that small blobs
    // cross row borders (0 restores the default). Files written with
    // another chunk size hold rows the default layout would not make.
    static void setBlobChunkSizeForTesting(uint64_t size);

    std::set<std::string> tables();
    // The rowid of the first row whose column equals the value. Table and
    // column come from the program's own code; the value is bound.
    std::optional<int64_t> rowId(const std::string& table, const std::string& column, const std::string& value);

    // What ties the streams this connection creates to it, taken at the
    // first; its streams still open are deleted at close. Null where the
    // file system offers no such lock (or the side file cannot be made):
    // the streams then have no owner, as in files before owners.
    SQLiteStreamOwner* streamOwner();

private:
    friend class SQLiteKeptStatement;
    void registerStatement(SQLiteKeptStatement* statement);
    void unregisterStatement(SQLiteKeptStatement* statement);
    // After a failed body: ends the transaction; when that fails, the
    // connection refuses writes.
    void abandonTransaction() noexcept;
    void undoSavepoint(bool outermost) noexcept;
    // Counts a savepoint of `savepoint` for as long as it is open.
    struct SavepointCount {
        explicit SavepointCount(int32_t& count) : _count(count) { ++_count; }
        ~SavepointCount() { --_count; }
        SavepointCount(const SavepointCount&) = delete;
        SavepointCount& operator=(const SavepointCount&) = delete;
        int32_t& _count;
    };
    // Runs an undo statement; false when it failed.
    bool tryUndo(const char* sql) noexcept;
    // The statements that begin and end every write, prepared once: parsed
    // anew by exec they cost a stored commit a tenth of its time.
    enum class Control : uint8_t { BeginDeferred, BeginImmediate, BeginExclusive, Commit, Savepoint, Release, count };
    // Runs one as exec would, with exec's errors.
    void control(Control which);
    [[noreturn]] static void refuseLeftOpen(const char* operation);
    void openWith(int flags, int32_t busyTimeout);
    void configureConnection(int32_t busyTimeout);
    void requireOpen(const char* operation) const;

    std::filesystem::path _path;
    sqlite3* _handle = nullptr;
    bool _begun = false;
    uint64_t _undos = 0;
    uint64_t _maxLength = 0;
    int64_t _maxPageCount = 0;
    int64_t _pageSize = 0;
    struct KeptBlob {
        sqlite3_blob* handle = nullptr;
        std::string table;
        std::string column;
        int64_t rowId = 0;
        bool writable = false;
        uint64_t end = 0;
    };
    KeptBlob _kept;
    uint64_t _mappedBytes = 0;
    int32_t _mapSuspended = 0;
    int32_t _savepoints = 0;
    // Every kept statement on this connection, for close to finalize;
    // declared before the connection's own ones, which leave it at their end.
    std::vector<SQLiteKeptStatement*> _keptStatements;
    std::unordered_map<std::string, std::unique_ptr<SQLiteKeptStatement>> _statementsByText;
    std::array<std::unique_ptr<SQLiteKeptStatement>, SQLiteKeptStatement::slotCount> _statementsBySlot;
    std::array<sqlite3_stmt*, static_cast<std::size_t>(Control::count)> _control{};
    bool _failAfterInsert = false;
    bool _failUndo = false;
    bool _leftOpen = false;
    bool _inMemory = false;
    std::unique_ptr<SQLiteStreamOwner> _streamOwner;
};

} // namespace Korvid
