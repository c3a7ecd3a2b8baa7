// Tests of RPCSideClientCall: each reply class taken, errors rethrown, other replies refused.
#include "Korvid_BlobInfo.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCSideClientCall.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
using C = RPCSideClientCall;

namespace {

struct Expectation {
    std::string expected;
    std::shared_ptr<RPCPacket> reply;
    std::function<void(const std::shared_ptr<RPCPacket>&)> expect;
};

// The result of a reply of the class, its value dropped.
template <class Reply>
std::function<void(const std::shared_ptr<RPCPacket>&)> take() {
    return [](const std::shared_ptr<RPCPacket>& reply) { C::result<Reply>(reply); };
}

// Each reply class with a reply of its own; what it gives is checked apart.
std::vector<Expectation> expectations() {
    return {
        {"ReturnPong", RPCPacketReturnPong::make(), take<RPCPacketReturnPong>()},
        {"ReturnVoid", RPCPacketReturnVoid::make(), take<RPCPacketReturnVoid>()},
        {"ReturnBool", RPCPacketReturnBool::make(true), take<RPCPacketReturnBool>()},
        {"ReturnInt64", RPCPacketReturnInt64::make(1), take<RPCPacketReturnInt64>()},
        {"ReturnString", RPCPacketReturnString::make("s"), take<RPCPacketReturnString>()},
        {"ReturnOptionalString", RPCPacketReturnOptionalString::make(std::nullopt),
         take<RPCPacketReturnOptionalString>()},
        {"ReturnVectorOfString", RPCPacketReturnVectorOfString::make({}), take<RPCPacketReturnVectorOfString>()},
        {"ReturnSetOfBlobId", RPCPacketReturnSetOfBlobId::make({}), take<RPCPacketReturnSetOfBlobId>()},
        {"ReturnSetOfCommitId", RPCPacketReturnSetOfCommitId::make({}), take<RPCPacketReturnSetOfCommitId>()},
        {"ReturnOptionalCommitId", RPCPacketReturnOptionalCommitId::make(std::nullopt),
         take<RPCPacketReturnOptionalCommitId>()},
        {"ReturnUUId", RPCPacketReturnUUId::make(UUId::Invalid()), take<RPCPacketReturnUUId>()},
        {"ReturnOptionalUUId", RPCPacketReturnOptionalUUId::make(std::nullopt), take<RPCPacketReturnOptionalUUId>()},
        {"ReturnSetOfUUId", RPCPacketReturnSetOfUUId::make({}), take<RPCPacketReturnSetOfUUId>()},
        {"ReturnDefinitions", RPCPacketReturnDefinitions::make(nullptr), take<RPCPacketReturnDefinitions>()},
        {"ReturnBlobStatistics", RPCPacketReturnBlobStatistics::make(nullptr), take<RPCPacketReturnBlobStatistics>()},
        {"ReturnBlob", RPCPacketReturnBlob::make({}), take<RPCPacketReturnBlob>()},
        {"ReturnOptionalBlob", RPCPacketReturnOptionalBlob::make(std::nullopt), take<RPCPacketReturnOptionalBlob>()},
        {"ReturnBlobInfo", RPCPacketReturnBlobInfo::make(nullptr), take<RPCPacketReturnBlobInfo>()},
        {"ReturnVectorOfBlobInfo", RPCPacketReturnVectorOfBlobInfo::make({}), take<RPCPacketReturnVectorOfBlobInfo>()},
        {"ReturnVectorOfBlobData", RPCPacketReturnVectorOfBlobData::make({}), take<RPCPacketReturnVectorOfBlobData>()},
        {"ReturnCommitHeader", RPCPacketReturnCommitHeader::make(nullptr), take<RPCPacketReturnCommitHeader>()},
        {"ReturnCommitData", RPCPacketReturnCommitData::make(nullptr), take<RPCPacketReturnCommitData>()},
        {"ReturnVectorOfCommitData", RPCPacketReturnVectorOfCommitData::make({}),
         take<RPCPacketReturnVectorOfCommitData>()},
        {"ReturnCommitSyncData", RPCPacketReturnCommitSyncData::make(nullptr), take<RPCPacketReturnCommitSyncData>()},
        {"ReturnVectorOfKey", RPCPacketReturnVectorOfKey::make({}), take<RPCPacketReturnVectorOfKey>()},
        {"ReturnValue", RPCPacketReturnValue::make({}), take<RPCPacketReturnValue>()},
        {"ReturnDefinitionsExtendInfo", RPCPacketReturnDefinitionsExtendInfo::make({}),
         take<RPCPacketReturnDefinitionsExtendInfo>()},
    };
}

} // namespace

TEST(RPCSideClientCall, EachReplyClassTakesItsOwnReplyRethrowsErrorsAndRefusesTheRest) {
    const Error remote("far", "pid(9)", "Korvid.Remote", "KeyErrors", -1, "no key");
    for (const auto& e : expectations()) {
        SCOPED_TRACE(e.expected);
        e.expect(e.reply);
        // A remote error reaches the caller as the error it was.
        const Error thrown = caught([&] { e.expect(RPCPacketThrowError::make(remote)); });
        EXPECT_EQ(thrown.hostname(), "far");
        EXPECT_EQ(thrown.processName(), "pid(9)");
        expectError(thrown, "Korvid.Remote", "KeyErrors", -1, "no key");
        // A reply of another class: the class is looked at, not the kind.
        const auto other = e.expected == "ReturnVoid" ? std::shared_ptr<RPCPacket>(RPCPacketReturnPong::make())
                                                      : std::shared_ptr<RPCPacket>(RPCPacketReturnVoid::make());
        expectError(caught([&] { e.expect(other); }), "Korvid.RPCSideClientCall", "RPCProtocolErrors", 10,
                    "Expected return packet " + e.expected + ", got packet " + other->name() + ".");
        expectError(caught([&] { e.expect(nullptr); }), "Korvid.RPCSideClientCall", "ContainerErrors", 0,
                    "Unexpected null value [" + e.expected + "].");
    }
    EXPECT_EQ(expectations().size(), 27u);
}

TEST(RPCSideClientCall, PayloadsAreMovedOutOrShared) {
    const auto text = RPCPacketReturnString::make("payload");
    EXPECT_EQ(C::result<RPCPacketReturnString>(text), "payload");
    EXPECT_EQ(text->value(), "");

    const auto header =
        CommitHeader::make(CommitId::Invalid(), CommitId::Invalid(), "h", CommitType::Merge, CommitId::Invalid(), 0);
    const auto reply = RPCPacketReturnCommitHeader::make(std::shared_ptr(header));
    EXPECT_EQ(C::result<RPCPacketReturnCommitHeader>(reply), header);
    EXPECT_EQ(reply->value(), header);

    EXPECT_EQ(C::result<RPCPacketReturnBlobInfo>(RPCPacketReturnBlobInfo::make(nullptr)), nullptr);
    EXPECT_EQ(C::result<RPCPacketReturnInt64>(RPCPacketReturnInt64::make(-7)), -7);
    EXPECT_TRUE(C::result<RPCPacketReturnSetOfBlobId>(RPCPacketReturnSetOfBlobId::make({})).empty());
    EXPECT_EQ(C::asThrowError(RPCPacketReturnVoid::make()), nullptr);
}

} // namespace KORVID_UNITY_ID
