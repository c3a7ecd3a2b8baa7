#pragma once

#include <string>

namespace Korvid {

class SQLite;

// What the schema of korvid's own tables in a file (kr_attachment, kr_blob,
// kr_commit, kr_metadata, kr_stream) may hold: what korvid declares there,
// and plain indexes of the file's own on their columns. Anything else that
// would evaluate an expression inside korvid's writes refuses the file: a
// CHECK constraint, a DEFAULT other than korvid's, a generated or an extra
// column, an index on an expression or with a WHERE clause. Tables of the
// file's own are not looked at. No instances.
//
// The schema table is read once: a declaration that is korvid's own byte
// for byte (the text SQLite itself parses) needs nothing more, nor does a
// table with no CREATE INDEX of the file's on it. Any other declaration is
// read through the pragmas' structured rows and, for a CHECK (which only
// the text tells), searched for the word. Nothing of the file runs inside
// these statements, and none carries text of the file but a quoted index
// name.
class SQLiteSchemaCheck {
public:
    SQLiteSchemaCheck() = delete;

    // Returns when korvid's tables present in the file hold nothing else;
    // else raises SQLiteErrors::schemaRefused under the component, naming
    // the table as the file names it and the first thing found.
    static void requireOwnSchema(SQLite& connection, const std::string& component);
};

} // namespace Korvid
