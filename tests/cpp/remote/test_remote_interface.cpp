// The remote layer's interface as a program written against it sees it:
// each member's type is pinned, so a refactor that moves or re-types one
// fails to compile here.
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCSideServerCall.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace KORVID_UNITY_ID {

using namespace Korvid;

using S = RPCSideServerCall;
using Reply = std::shared_ptr<RPCPacket>;

// A server-side call's result in its reply, one builder per reply class.
static_assert(std::is_same_v<decltype(&S::returnVoid), Reply (*)(const std::function<void()>&)>);
static_assert(std::is_same_v<decltype(&S::returnBool), Reply (*)(const std::function<bool()>&)>);
static_assert(std::is_same_v<decltype(&S::returnInt64), Reply (*)(const std::function<int64_t()>&)>);
static_assert(std::is_same_v<decltype(&S::returnString), Reply (*)(const std::function<std::string()>&)>);
static_assert(
    std::is_same_v<decltype(&S::returnOptionalString), Reply (*)(const std::function<std::optional<std::string>()>&)>);
static_assert(
    std::is_same_v<decltype(&S::returnVectorOfString), Reply (*)(const std::function<std::vector<std::string>()>&)>);
static_assert(std::is_same_v<decltype(&S::returnSetOfBlobId), Reply (*)(const std::function<std::set<BlobId>()>&)>);
static_assert(
    std::is_same_v<decltype(&S::returnOptionalCommitId), Reply (*)(const std::function<std::optional<CommitId>()>&)>);
static_assert(std::is_same_v<decltype(&S::returnSetOfCommitId), Reply (*)(const std::function<std::set<CommitId>()>&)>);
static_assert(std::is_same_v<decltype(&S::returnUUId), Reply (*)(const std::function<UUId()>&)>);
static_assert(std::is_same_v<decltype(&S::returnSetOfUUId), Reply (*)(const std::function<std::set<UUId>()>&)>);
static_assert(std::is_same_v<decltype(&S::returnBlob), Reply (*)(const std::function<Blob()>&)>);
static_assert(std::is_same_v<decltype(&S::returnOptionalBlob), Reply (*)(const std::function<std::optional<Blob>()>&)>);
static_assert(std::is_same_v<decltype(&S::returnDefinitionsExtendInfo),
                             Reply (*)(const std::function<DefinitionsExtendInfo()>&)>);
static_assert(std::is_same_v<decltype(&S::returnVectorOfKey), Reply (*)(const std::function<std::vector<RPCKey>()>&)>);
static_assert(std::is_same_v<decltype(&S::returnBlobStatistics),
                             Reply (*)(const std::function<std::shared_ptr<BlobStatistics>()>&)>);
static_assert(
    std::is_same_v<decltype(&S::returnBlobInfo), Reply (*)(const std::function<std::shared_ptr<BlobInfo>()>&)>);
static_assert(
    std::is_same_v<decltype(&S::returnDefinitions), Reply (*)(const std::function<std::shared_ptr<Definitions>()>&)>);
static_assert(
    std::is_same_v<decltype(&S::returnCommitHeader), Reply (*)(const std::function<std::shared_ptr<CommitHeader>()>&)>);
static_assert(
    std::is_same_v<decltype(&S::returnCommitData), Reply (*)(const std::function<std::shared_ptr<CommitData>()>&)>);
static_assert(std::is_same_v<decltype(&S::returnCommitSyncData),
                             Reply (*)(const std::function<std::shared_ptr<CommitSyncData>()>&)>);
static_assert(std::is_same_v<decltype(&S::returnVectorOfBlobInfo),
                             Reply (*)(const std::function<std::vector<std::shared_ptr<BlobInfo>>()>&)>);
static_assert(std::is_same_v<decltype(&S::returnVectorOfBlobData),
                             Reply (*)(const std::function<std::vector<std::shared_ptr<BlobData>>()>&)>);
static_assert(std::is_same_v<decltype(&S::returnVectorOfCommitData),
                             Reply (*)(const std::function<std::vector<std::shared_ptr<CommitData>>()>&)>);

// A builder answers with the reply class its name gives.
TEST(RemoteInterface, EachBuilderAnswersWithItsReplyClass) {
    EXPECT_EQ(S::returnVoid([] {})->name(), "ReturnVoid");
    EXPECT_EQ(S::returnVectorOfKey([] { return std::vector<RPCKey>(); })->name(), "ReturnVectorOfKey");
    EXPECT_EQ(S::returnVectorOfCommitData([] { return std::vector<std::shared_ptr<CommitData>>(); })->name(),
              "ReturnVectorOfCommitData");
}

} // namespace KORVID_UNITY_ID
