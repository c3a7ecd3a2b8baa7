// The commit engine's interface as a program written against it sees it:
// each member's type is pinned, so a refactor that moves or re-types one
// fails to compile here.
#include "Korvid_Commit.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_KTLHelper.h"

#include "test_member_pin_support.h"
#include "test_storage_operation_pins.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

// The SQLite commit database declares each shared storage operation itself.
static_assert(declaresStorageOperations<CommitDatabaseSQLite>());

// The facade's remote factories, declared here and built by the remote layer.
KORVID_PIN(std::shared_ptr<CommitDatabase> (*)(const std::string&, const std::string&), &CommitDatabase::connect);
KORVID_PIN(std::shared_ptr<CommitDatabase> (*)(const std::string&), &CommitDatabase::connectLocal);

// The KTL front end's commit database factory, built by this layer.
KORVID_PIN(std::shared_ptr<CommitDatabase> (*)(const std::string&, const std::shared_ptr<KTLDefinitions>&, const std::string&),
           &KTLHelper::createCommitDatabase);

// The commit records: the clock stands alone, and a stored commit's id is
// recomputed from the record as the storages share it.
KORVID_PIN(double (*)(), &nowInSeconds);
KORVID_PIN(CommitId (*)(const std::shared_ptr<CommitData>&, const std::shared_ptr<StreamCodecInstancing>&),
           &Commit::commitId);

// The members built by other layers are defined in what a program links.
TEST(CommitsInterface, TheFactoriesBuiltElsewhereAreLinked) {
    const std::vector<const void*> members = {
        reinterpret_cast<const void*>(&CommitDatabase::connect),
        reinterpret_cast<const void*>(&CommitDatabase::connectLocal),
        reinterpret_cast<const void*>(&KTLHelper::createCommitDatabase),
    };
    for (const void* member : members)
        EXPECT_NE(member, nullptr);
}

} // namespace KORVID_UNITY_ID
