#pragma once

#include "Korvid_Blob.h"
#include "Korvid_SQLite.h"

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_blob;

namespace Korvid {

// Incremental I/O on the blob of one column of one row, closed when it goes
// out of scope. Lengths and offsets are signed 32-bit, so one call moves at
// most 2147483647 bytes; a length of 0 calls nothing, even unopened.
class SQLiteBlob {
public:
    explicit SQLiteBlob(sqlite3* connection) : _connection(connection) {}
    ~SQLiteBlob();
    SQLiteBlob(const SQLiteBlob&) = delete;
    SQLiteBlob& operator=(const SQLiteBlob&) = delete;

    static constexpr int32_t readOnly = 0;
    static constexpr int32_t readWrite = 1;

    // On the database "main".
    void open(const std::string& table, const std::string& column, int64_t rowId, int32_t flags);
    int32_t bytes() const;
    void write(const void* data, int32_t length, int32_t offset);
    void read(void* buffer, int32_t length, int32_t offset);
    void close();
    std::string errorMessage() const;

    // A payload into the zero blob its row was given: opens the row for
    // writing, raises SQLiteErrors::blobSizeMismatch (component, operation)
    // when the row's size is not `size`, writes at 0 and closes.
    static void store(sqlite3* connection, const std::string& table, const std::string& column, int64_t rowId,
                      const uint8_t* data, uint64_t size, const std::string& component, const std::string& operation);
    // Writes (`write`) or reads `length` bytes at `offset` of the row, whose
    // data must hold `rowSize` bytes (SQLiteErrors::blobSizeMismatch under
    // the caller's component and operation). Inside a transaction the handle
    // stays kept on the connection for the next piece of the same row.
    static void moveRange(SQLite& connection, const std::string& table, const std::string& column, int64_t rowId,
                          bool write, uint8_t* buffer, uint64_t length, uint64_t offset, uint64_t rowSize,
                          const std::string& component, const std::string& operation);
    // Raises SQLiteErrors::blobSizeMismatch (component, operation) unless
    // the row's data holds `rowSize` bytes: what a caller checks before it
    // takes memory for them. Inside a transaction the handle stays kept on
    // the connection for the range I/O that follows.
    static void checkRowSize(SQLite& connection, const std::string& table, const std::string& column, int64_t rowId,
                             bool write, uint64_t rowSize, const std::string& component, const std::string& operation);
    // The whole payload of a row, read-only.
    static Blob load(sqlite3* connection, const std::string& table, const std::string& column, int64_t rowId);

private:
    // One piece of a range, as moveRange moves it.
    static void movePiece(SQLite& connection, const std::string& table, const std::string& column, int64_t rowId,
                          bool write, uint8_t* buffer, uint64_t length, uint64_t offset, uint64_t rowSize,
                          const std::string& component, const std::string& operation);
    // After a failed open: corruptedRow when the row holds no BLOB there
    // (NULL or a number in a damaged file).
    void refuseUnlessBlob(const std::string& table, const std::string& column, int64_t rowId) const;
    sqlite3* _connection;
    sqlite3_blob* _blob = nullptr;
};

} // namespace Korvid
