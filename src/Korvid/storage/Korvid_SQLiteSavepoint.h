#pragma once

#include "Korvid_SQLite.h"

#include <string>
#include <type_traits>

namespace Korvid {

// Runs a row insert and the writes of its payload as one unit, so that a
// failure between them leaves no zero-filled row behind (and brings back a
// row that an INSERT OR REPLACE had replaced). Inside the caller's
// transaction the savepoint nests; outside one it is the call's own
// transaction. On failure it rolls back to the savepoint, releases it,
// ignores failures of that cleanup and rethrows the first error.
class SQLiteSavepoint {
public:
    template <class F>
    static auto run(SQLite& connection, F&& body) -> decltype(body()) {
        connection.exec("SAVEPOINT s");
        try {
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                connection.exec("RELEASE s");
            } else {
                auto result = body();
                connection.exec("RELEASE s");
                return result;
            }
        } catch (...) {
            undo(connection);
            throw;
        }
    }

    // Called by the tables right after their insert: the one place where a
    // test can make the write that follows fail. Throws once after
    // failNextAfterInsert, else does nothing.
    static void afterInsert(const std::string& component);
    // Test hook: the next afterInsert raises SQLiteErrors::functionFailed
    // ("write", "injected failure").
    static void failNextAfterInsert();

private:
    static void undo(SQLite& connection) noexcept;
};

} // namespace Korvid
