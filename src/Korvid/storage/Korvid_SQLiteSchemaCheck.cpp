// Refuses a file whose korvid tables carry what would run inside korvid's writes.
#include "Korvid_SQLiteSchemaCheck.h"

#include "Korvid_SQLite.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteStoredRow.h"

#include <array>
#include <optional>
#include <vector>

namespace Korvid {

namespace {

struct OwnColumn {
    const char* name;
    // The DEFAULT's text as the schema reports it; null for none.
    const char* defaultValue = nullptr;
};

// What every version of korvid has declared: the declaration as the schema
// table holds it, and its columns with their defaults.
struct OwnTable {
    const char* name;
    const char* declaration;
    std::vector<OwnColumn> columns;
};

const std::array<OwnTable, 5> kOwnTables = {{
    {"kr_attachment",
     "CREATE TABLE kr_attachment (attachment_rid TEXT NOT NULL, instance_id TEXT NOT NULL, concept_rid TEXT NOT "
     "NULL, data BLOB, PRIMARY KEY(attachment_rid, instance_id, concept_rid)) STRICT",
     {{"attachment_rid"}, {"instance_id"}, {"concept_rid"}, {"data"}}},
    {"kr_blob",
     "CREATE TABLE kr_blob (identifier TEXT, layout TEXT, size INTEGER DEFAULT 0, chunked INTEGER DEFAULT 0, start "
     "INTEGER DEFAULT 0, end INTEGER DEFAULT 0, frozen INTEGER DEFAULT 1, stream INTEGER DEFAULT 0, data BLOB, "
     "PRIMARY KEY(identifier, start)) STRICT",
     {{"identifier"},
      {"layout"},
      {"size", "0"},
      {"chunked", "0"},
      {"start", "0"},
      {"end", "0"},
      {"frozen", "1"},
      {"stream", "0"},
      {"data"}}},
    {"kr_commit",
     "CREATE TABLE kr_commit (commit_id TEXT PRIMARY KEY, parent_id TEXT, timestamp REAL, label TEXT, type INTEGER, "
     "target_id TEXT, data BLOB) STRICT",
     {{"commit_id"}, {"parent_id"}, {"timestamp"}, {"label"}, {"type"}, {"target_id"}, {"data"}}},
    {"kr_metadata", "CREATE TABLE kr_metadata (identifier TEXT PRIMARY KEY, data BLOB) STRICT",
     {{"identifier"}, {"data"}}},
    {"kr_stream", "CREATE TABLE kr_stream (identifier TEXT PRIMARY KEY, owner INTEGER NOT NULL) STRICT",
     {{"identifier"}, {"owner"}}},
}};

// SQLite matches names as ASCII without case, whatever the locale.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(const std::string& name, const char* own) {
    std::size_t at = 0;
    for (; at < name.size() && own[at] != '\0'; ++at)
        if (asciiLower(name[at]) != own[at])
            return false;
    return at == name.size() && own[at] == '\0';
}

const OwnTable* ownTable(const std::string& name) {
    for (const OwnTable& table : kOwnTables)
        if (sameName(name, table.name))
            return &table;
    return nullptr;
}

// A CHECK constraint is the keyword in the declaration, which no quoting
// or escape can spell otherwise; the word anywhere, in a name or a comment
// too, counts.
bool mentionsCheck(const std::string& declaration) {
    static const std::string word = "check";
    for (std::size_t at = 0; at + word.size() <= declaration.size(); ++at) {
        std::size_t n = 0;
        while (n < word.size() && asciiLower(declaration[at + n]) == word[n])
            ++n;
        if (n == word.size())
            return true;
    }
    return false;
}

const OwnColumn* ownColumn(const OwnTable& table, const std::string& name) {
    for (const OwnColumn& column : table.columns)
        if (sameName(name, column.name))
            return &column;
    return nullptr;
}

// A quoted name for a pragma's argument.
std::string quoted(const std::string& name) {
    std::string text = "'";
    for (const char c : name) {
        text += c;
        if (c == '\'')
            text += '\'';
    }
    return text + "'";
}

// One statement, whole: a name that broke out of its quotes would leave a
// tail.
void prepareWhole(SQLiteStatement& statement, const std::string& sql, const std::string& component) {
    const std::string tail = statement.prepareFirst(sql);
    if (tail.find_first_not_of(" ;") != std::string::npos)
        throw SQLiteErrors::invalidPragma(component, "requireOwnSchema", sql);
}

// What the columns hold beyond korvid's, or nothing.
std::optional<std::string> foreignColumn(SQLite& connection, const OwnTable& table, const std::string& component) {
    SQLiteStatement statement(connection.handle());
    // cid, name, type, notnull, dflt_value, pk, hidden
    prepareWhole(statement, std::string("PRAGMA main.table_xinfo(") + table.name + ")", component);
    const SQLiteStoredRow row(statement, component);
    bool any = false;
    while (statement.step()) {
        any = true;
        const std::string name = row.asText(1);
        if (row.int64(6) != 0)
            return "a generated column " + name;
        const OwnColumn* own = ownColumn(table, name);
        if (own == nullptr)
            return "an extra column " + name;
        const std::optional<std::string> declared = row.optionalText(4);
        // A default korvid has not declared is missing, which runs nothing.
        if (declared && (own->defaultValue == nullptr || *declared != own->defaultValue))
            return "a DEFAULT of its own on column " + name;
    }
    if (!any)
        return std::string("a declaration that cannot be read");
    return std::nullopt;
}

// What the indexes on the table hold beyond plain columns, or nothing.
std::optional<std::string> foreignIndex(SQLite& connection, const OwnTable& table, const std::string& component) {
    std::vector<std::string> names;
    {
        SQLiteStatement statement(connection.handle());
        // seq, name, unique, origin, partial
        prepareWhole(statement, std::string("PRAGMA main.index_list(") + table.name + ")", component);
        const SQLiteStoredRow row(statement, component);
        while (statement.step()) {
            if (row.int64(4) != 0)
                return "a partial index " + row.asText(1);
            // A PRIMARY KEY's or a UNIQUE constraint's index ("pk", "u")
            // holds columns only: SQLite refuses expressions there.
            if (row.asText(3) == "c")
                names.push_back(row.asText(1));
        }
    }
    for (const std::string& name : names) {
        SQLiteStatement statement(connection.handle());
        // seqno, cid, name, desc, coll, key; an expression's cid is -2
        prepareWhole(statement, "PRAGMA main.index_xinfo(" + quoted(name) + ")", component);
        const SQLiteStoredRow row(statement, component);
        bool any = false;
        while (statement.step()) {
            any = true;
            if (row.int64(5) != 0 && row.int64(1) == -2)
                return "an index " + name + " on an expression";
        }
        if (!any)
            return "an index " + name + " that cannot be read";
    }
    return std::nullopt;
}

// One korvid table as the file holds it.
struct Present {
    const OwnTable* table;
    // As the file names it.
    std::string name;
    std::string declaration;
    // Whether an index of the file's own is on it (a CREATE INDEX of its
    // own; the indexes of its constraints have no text).
    bool indexed = false;
};

std::optional<std::string> foreignSchema(SQLite& connection, const Present& present, const std::string& component) {
    // The text SQLite parsed: korvid's own declares nothing more.
    if (present.declaration != present.table->declaration) {
        if (mentionsCheck(present.declaration))
            return std::string("a CHECK constraint");
        if (auto found = foreignColumn(connection, *present.table, component))
            return found;
    }
    if (present.indexed)
        return foreignIndex(connection, *present.table, component);
    return std::nullopt;
}

} // namespace

void SQLiteSchemaCheck::requireOwnSchema(SQLite& connection, const std::string& component) {
    connection.checkHandle(component, "requireOwnSchema");
    std::vector<Present> present;
    std::vector<std::string> indexedTables;
    {
        // The schema table cannot be shadowed by one of the file's, and
        // SQLite has checked each row's type, name and table against its
        // text. LIKE, which ignores ASCII case as SQLite's lookup does,
        // only spares the copies of the file's own rows: names are matched
        // here.
        SQLiteStatement statement(connection.handle());
        prepareWhole(statement, "SELECT type, tbl_name, sql FROM main.sqlite_master WHERE tbl_name LIKE 'kr\\_%' "
                                "ESCAPE '\\'",
                     component);
        const SQLiteStoredRow row(statement, component);
        while (statement.step()) {
            // SQLite takes the type in any case too.
            const std::string type = row.text(0);
            const bool isTable = sameName(type, "table");
            if (!isTable && !sameName(type, "index"))
                continue;
            const std::string name = row.text(1);
            const OwnTable* table = ownTable(name);
            if (table == nullptr)
                continue;
            if (isTable)
                present.push_back({table, name, row.text(2)});
            else if (row.optionalText(2))
                indexedTables.push_back(name);
        }
    }
    for (Present& table : present) {
        for (const std::string& indexed : indexedTables)
            if (ownTable(indexed) == table.table)
                table.indexed = true;
        if (auto found = foreignSchema(connection, table, component))
            throw SQLiteErrors::schemaRefused(component, connection, table.name, *found);
    }
}

} // namespace Korvid
