// Tests of the KTL helper that creates a commit database holding the given definitions.
#include "Korvid_CommitDatabase.h"
#include "Korvid_DatabaseErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_KTLHelper.h"

#include "Korvid_TestKTLSource.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::TempFolder;

TEST(CommitKTLHelper, CreatesACommitDatabaseHoldingTheDefinitions) {
    // Declares a single attachment, which is the count expected of the reopened database below.
    const auto parsed = Korvid::Test::parseKTL("namespace shop {00000000-0000-0000-0000-000000000001} {\n"
                                       "    concept Customer;\n"
                                       "    attachment<Customer, string> name;\n"
                                       "};\n");
    // Stops the test here, as the definitions passed on below come from this parse.
    ASSERT_TRUE(parsed.ok);
    TempFolder folder;
    const auto database =
        KTLHelper::createCommitDatabase((folder / "shop.db").native(), parsed.ktlDefinitions, "shop");
    EXPECT_EQ(database->documentation(), "shop");
    // The helper was given the KTL form of the definitions, so the digest is checked against the
    // parser's other result to show that both describe the same thing.
    EXPECT_EQ(database->definitionsHexDigest(), parsed.definitions->hexDigest());
    // Opened again by path, so the definitions are read from what was stored and not from the
    // object the helper returned.
    EXPECT_EQ(CommitDatabase::open(folder / "shop.db", true)->definitions()->attachments().size(), 1u);
    EXPECT_TRUE(database->commitIds().empty());
    // The file's errors pass unchanged.
    const Error e = caught([&] {
        // The path already holds the database created above, so creating it a second time has to
        // fail.
        KTLHelper::createCommitDatabase((folder / "shop.db").native(), parsed.ktlDefinitions, "");
    });
    EXPECT_EQ(e.domain(), "DatabaseErrors");
    EXPECT_EQ(e.code(), 0);
}

} // namespace KORVID_UNITY_ID
