// The commit engine's interface as a program written against it sees it:
// each member's type is pinned, so a refactor that moves or re-types one
// fails to compile here.
#include "Korvid_CommitDatabase.h"
#include "Korvid_KTLHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

// The facade's remote factories, declared here and built by the remote layer.
static_assert(std::is_same_v<decltype(&CommitDatabase::connect),
                             std::shared_ptr<CommitDatabase> (*)(const std::string&, const std::string&)>);
static_assert(
    std::is_same_v<decltype(&CommitDatabase::connectLocal), std::shared_ptr<CommitDatabase> (*)(const std::string&)>);

// The KTL front end's commit database factory, built by this layer.
static_assert(std::is_same_v<decltype(&KTLHelper::createCommitDatabase),
                             std::shared_ptr<CommitDatabase> (*)(
                                 const std::string&, const std::shared_ptr<KTLDefinitions>&, const std::string&)>);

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
