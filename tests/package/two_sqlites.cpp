// A program that uses SQLite itself (the system's libsqlite3) and korvid,
// whose bundled SQLite is a copy of its own: each serves its own callers,
// in one process, on a file of its own. The program's calls must reach the
// system's library, and korvid's storage its copy, whose raised length limit
// the flat database requires.
#include "Korvid_Database.h"

#include <sqlite3.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

void run(sqlite3* connection, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(connection, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::cerr << "sqlite3_exec: " << (error ? error : "?") << "\n";
        std::exit(1);
    }
}

std::string firstText(sqlite3* connection, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    // Only korvid's copy is built with this limit.
    if (sqlite3_compileoption_used("MAX_LENGTH=2147483645")) {
        std::cerr << "the program's SQLite is korvid's copy\n";
        return 1;
    }
    sqlite3* own = nullptr;
    if (sqlite3_open(argv[1], &own) != SQLITE_OK) return 1;
    run(own, "CREATE TABLE notes (text TEXT)");
    auto database = Korvid::Database::create(argv[2], "Hello, korvid");
    run(own, "INSERT INTO notes VALUES ('Hello, SQLite')");
    database->close();
    database = Korvid::Database::open(argv[2], true);
    std::cout << database->documentation() << "\n" << firstText(own, "SELECT text FROM notes") << "\n";
    database->close();
    sqlite3_close(own);
}
