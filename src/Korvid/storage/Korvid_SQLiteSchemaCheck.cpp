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

// The columns every version of korvid has declared, with their defaults.
struct OwnTable {
    const char* name;
    std::vector<OwnColumn> columns;
};

const std::array<OwnTable, 5> kOwnTables = {{
    {"kr_attachment", {{"attachment_rid"}, {"instance_id"}, {"concept_rid"}, {"data"}}},
    {"kr_blob",
     {{"identifier"},
      {"layout"},
      {"size", "0"},
      {"chunked", "0"},
      {"start", "0"},
      {"end", "0"},
      {"frozen", "1"},
      {"stream", "0"},
      {"data"}}},
    {"kr_commit", {{"commit_id"}, {"parent_id"}, {"timestamp"}, {"label"}, {"type"}, {"target_id"}, {"data"}}},
    {"kr_metadata", {{"identifier"}, {"data"}}},
    {"kr_stream", {{"identifier"}, {"owner"}}},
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

std::optional<std::string> foreignDeclaration(SQLite& connection, const OwnTable& table, const std::string& sql,
                                              const std::string& component) {
    if (mentionsCheck(sql))
        return std::string("a CHECK constraint");
    if (auto found = foreignColumn(connection, table, component))
        return found;
    return foreignIndex(connection, table, component);
}

} // namespace

void SQLiteSchemaCheck::requireOwnSchema(SQLite& connection, const std::string& component) {
    connection.checkHandle(component, "requireOwnSchema");
    struct Present {
        const OwnTable* table;
        std::string name;
        std::string sql;
    };
    std::vector<Present> present;
    {
        // The schema table cannot be shadowed by one of the file's, and
        // NOCASE matches names as SQLite's own lookup does.
        SQLiteStatement statement(connection.handle());
        prepareWhole(statement, "SELECT name, sql FROM main.sqlite_master WHERE type='table' AND name COLLATE NOCASE "
                                "IN ('kr_attachment', 'kr_blob', 'kr_commit', 'kr_metadata', 'kr_stream')",
                     component);
        const SQLiteStoredRow row(statement, component);
        while (statement.step()) {
            const std::string name = row.text(0);
            for (const OwnTable& table : kOwnTables)
                if (sameName(name, table.name))
                    present.push_back({&table, name, row.text(1)});
        }
    }
    for (const Present& table : present)
        if (auto found = foreignDeclaration(connection, *table.table, table.sql, component))
            throw SQLiteErrors::schemaRefused(component, connection, table.name, *found);
}

} // namespace Korvid
