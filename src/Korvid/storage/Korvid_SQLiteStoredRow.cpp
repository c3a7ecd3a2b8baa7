// The checked reads of a stored row: what a table reads from a file, refused
// as a corrupted row when it breaks its table.
#include "Korvid_SQLiteStoredRow.h"

#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteStatement.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>

namespace Korvid {

namespace {

// Turns the columns of the row a statement stands on into typed values, testing SQLite's type code
// before a value is read. The typed getters pass through requireType or typeOf and then use the
// statement's own unchecked column reads; a mismatch ends in corrupted, which asks the library for
// the table and column to name. The two commit id readers leave that path and answer nothing or
// false where the others raise. Nothing is cached, so a getter sees the row the statement is on at
// the time of the call.
std::string typeName(int type) {
    switch (type) {
    case SQLITE_INTEGER: return "INTEGER";
    case SQLITE_FLOAT: return "REAL";
    case SQLITE_TEXT: return "TEXT";
    case SQLITE_BLOB: return "BLOB";
    default: return "NULL";
    }
}

// SQLite gives a null name for a column computed by the query, and a std::string can't be built
// from a null pointer.
std::string orUnnamed(const char* name) { return name == nullptr ? std::string("?") : std::string(name); }

} // namespace

int SQLiteStoredRow::typeOf(int index) const {
    // The library's column names read through the statement unchecked.
    if (_statement._statement == nullptr)
        throw SQLiteErrors::functionFailed(_component, "column", sqlite3_errstr(SQLITE_MISUSE));
    // Asked ahead of the value, because a read that converts the value leaves SQLite's type code
    // undefined.
    return sqlite3_column_type(_statement._statement, index);
}

Error SQLiteStoredRow::corrupted(int index, const std::string& found, const std::string& expected) const {
    sqlite3_stmt* statement = _statement._statement;
    // A computed column has no table; its name is the one of the query.
    const char* table = sqlite3_column_table_name(statement, index);
    // The origin name is the table's own column name, even where the query renames it with AS.
    // Both this call and the table name exist only in an SQLite built with
    // SQLITE_ENABLE_COLUMN_METADATA.
    const char* column = sqlite3_column_origin_name(statement, index);
    return SQLiteErrors::corruptedRow(_component, orUnnamed(table),
                                      orUnnamed(column != nullptr ? column : sqlite3_column_name(statement, index)),
                                      found, expected);
}

void SQLiteStoredRow::requireType(int index, int type, int alternative, const char* expected) const {
    // A column that takes a single type passes the same code twice; real passes two, so a stored
    // integer 3 is accepted and read as 3.0.
    const int found = typeOf(index);
    if (found != type && found != alternative)
        throw corrupted(index, typeName(found), expected);
}

std::optional<CommitId> SQLiteStoredRow::encodedCommitId(int index) const {
    // One call into the library, which a scan makes for every row: a NULL
    // reads as no text, and 40 digits are followed by the text's end.
    if (_statement._statement == nullptr)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement._statement, index));
    if (text == nullptr)
        return std::nullopt;
    // Counting stops at 41, so a longer text gives 41 and can't be mistaken for one of exactly 40
    // digits, and a huge text isn't scanned to its end.
    return CommitId::parseEncoded(text, ::strnlen(text, 41));
}

bool SQLiteStoredRow::holdsInvalidCommitId(int index) const {
    static const std::string invalid = CommitId::Invalid().encoded();
    if (_statement._statement == nullptr)
        return false;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement._statement, index));
    // The extra byte compares the terminating zero too, so a text that merely begins with the
    // invalid id doesn't match.
    return text != nullptr && std::strncmp(text, invalid.c_str(), invalid.size() + 1) == 0;
}

int32_t SQLiteStoredRow::int32(int index) const {
    // Read at full width first, since a 32-bit read keeps only the low bits: 4294967297 would come
    // back as 1 instead of being refused.
    const int64_t value = int64(index);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw corrupted(index, std::to_string(value), "a 32-bit INTEGER");
    return static_cast<int32_t>(value);
}

int64_t SQLiteStoredRow::int64(int index) const {
    requireType(index, SQLITE_INTEGER, SQLITE_INTEGER, "INTEGER");
    return _statement.columnInt64(index);
}

double SQLiteStoredRow::real(int index) const {
    requireType(index, SQLITE_FLOAT, SQLITE_INTEGER, "REAL");
    return _statement.columnDouble(index);
}

std::string SQLiteStoredRow::text(int index) const {
    requireType(index, SQLITE_TEXT, SQLITE_TEXT, "TEXT");
    return _statement.columnText(index);
}

std::optional<int64_t> SQLiteStoredRow::optionalInt64(int index) const {
    if (typeOf(index) == SQLITE_NULL)
        return std::nullopt;
    return int64(index);
}

std::string SQLiteStoredRow::asText(int index) const {
    // columnText raises std::logic_error on NULL; testing here turns that case into a corrupted
    // row error.
    if (typeOf(index) == SQLITE_NULL)
        throw corrupted(index, typeName(SQLITE_NULL), "a value");
    return _statement.columnText(index);
}

std::optional<std::string> SQLiteStoredRow::optionalText(int index) const {
    if (typeOf(index) == SQLITE_NULL)
        return std::nullopt;
    return _statement.columnText(index);
}

std::optional<Blob> SQLiteStoredRow::blob(int index) const {
    sqlite3_stmt* statement = _statement._statement;
    // Tested first because SQLite would also hand out the bytes of a text as a blob.
    if (typeOf(index) != SQLITE_BLOB)
        return std::nullopt;
    // The pointer belongs to the statement and ends with the next step or reset, so the bytes are
    // copied below. The count is asked after the pointer, when no further conversion can change
    // it.
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, index));
    const int size = sqlite3_column_bytes(statement, index);
    // SQLite returns a null pointer for a blob of length zero. That is a present, empty Blob,
    // distinct from the nullopt of another type.
    return bytes == nullptr ? Blob() : Blob(bytes, bytes + size);
}

} // namespace Korvid
