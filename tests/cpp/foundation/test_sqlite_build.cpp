#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>

namespace KORVID_UNITY_ID {

// The bundled SQLite must be the pinned release with the raised length limit:
// the blob table stores rows up to 2147483645 bytes.
TEST(SqliteBuild, IsThePinnedReleaseWithRaisedLimits) {
    EXPECT_EQ(std::string(sqlite3_libversion()), "3.52.0");
    EXPECT_EQ(sqlite3_compileoption_used("MAX_LENGTH=2147483645"), 1);
    EXPECT_EQ(sqlite3_threadsafe(), 1);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1), 2147483645);
    sqlite3_close(db);
}

} // namespace KORVID_UNITY_ID
