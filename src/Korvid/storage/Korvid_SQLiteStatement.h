#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_CommitId.h"
#include "Korvid_SQLite.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Korvid {

// One prepared statement over an open connection's handle, finalized when
// it goes out of scope. Bind indexes start at 1, column indexes at 0. Ids
// and layouts travel as text: 40 lower-case hex digits for BlobId and
// CommitId, 36 lower-case characters for UUId, "<type>-<count>" for a
// BlobLayout.
//
// Prepared with the connection, a statement of fixed text is the one the
// connection keeps: taken here and handed back reset, its bindings
// cleared, when this goes out of scope or prepares again. While another
// SQLiteStatement holds it (a read nested in a loop over the same query) a
// fresh one is prepared instead.
class SQLiteStatement {
public:
    explicit SQLiteStatement(sqlite3* connection) : _connection(connection) {}
    ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    // Compiles the first statement of the text only; a held statement is
    // finalized first.
    void prepare(const std::string& sql);
    // Takes the kept statement, prepared at its first use; its connection's
    // handle is the one this was made with.
    void prepare(SQLiteKeptStatement& kept);
    // The same over the connection's kept statement of a table's slot.
    void prepare(SQLite& connection, SQLiteKeptStatement::Slot slot) { prepare(connection.keptStatement(slot)); }
    // The same over the connection's own kept statement of the text.
    void prepare(SQLite& connection, const std::string& sql) { prepare(connection.keptStatement(sql)); }
    // The same, and returns the text after the first statement.
    std::string prepareFirst(const std::string& sql);
    // True for a row, false when done. Binds and steps without a prepared
    // statement raise functionFailed.
    bool step();
    void reset();
    void finalize();

    void bindInt32(int index, int32_t value);
    void bindInt64(int index, int64_t value);
    void bindDouble(int index, double value);
    // Copied at once by SQLite; bound up to a first zero byte.
    void bindText(int index, const std::string& text);
    void bindText(int index, const CommitId& id) { bindText(index, id.encoded()); }
    void bindText(int index, const BlobId& id) { bindText(index, id.encoded()); }
    void bindText(int index, const UUId& id) { bindText(index, id.encoded()); }
    void bindText(int index, const BlobLayout& layout) { bindText(index, layout.representation()); }
    void bindZeroBlob(int index, uint64_t size);
    // Not copied: the bytes must stay until the statement is reset or
    // finalized.
    void bindBlob(int index, const uint8_t* data, uint64_t size);

    // What the library returns, unchecked: an SQL NULL, a column past the
    // row's and a statement never prepared read 0. The tables read their
    // rows through SQLiteStoredRow, which checks them.
    int32_t columnInt32(int index) const;
    int64_t columnInt64(int index) const;
    double columnDouble(int index) const;
    // Up to its first zero byte. An SQL NULL (also a column past the row's,
    // or a statement never prepared) raises std::logic_error: a text needs
    // a value.
    std::string columnText(int index) const;
    BlobId columnBlobId(int index) const { return BlobId::parse(columnText(index)); }
    CommitId columnCommitId(int index) const { return CommitId::parse(columnText(index)); }
    UUId columnUUId(int index) const { return UUId::parse(columnText(index)); }
    BlobLayout columnBlobLayout(int index) const { return BlobLayout::parse(columnText(index)); }

    std::string errorMessage() const;

private:
    friend class SQLiteStoredRow;

    void requirePrepared(const char* name) const;
    void checkBind(int result, const char* name) const;

    sqlite3* _connection;
    sqlite3_stmt* _statement = nullptr;
    SQLiteKeptStatement* _kept = nullptr;
};

} // namespace Korvid
