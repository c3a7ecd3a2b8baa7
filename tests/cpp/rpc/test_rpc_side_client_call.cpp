#include "Korvid_BlobInfo.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCSideClientCall.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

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

// Each function with a reply of its class; what it returns is checked apart.
std::vector<Expectation> expectations() {
    auto none = [](auto function) { return [function](const std::shared_ptr<RPCPacket>& r) { function(r); }; };
    return {
        {"ReturnPong", RPCPacketReturnPong::make(), none(C::expectReturnPong)},
        {"ReturnVoid", RPCPacketReturnVoid::make(), none(C::expectReturnVoid)},
        {"ReturnBool", RPCPacketReturnBool::make(true), none(C::expectReturnBool)},
        {"ReturnInt64", RPCPacketReturnInt64::make(1), none(C::expectReturnInt64)},
        {"ReturnString", RPCPacketReturnString::make("s"), none(C::expectReturnString)},
        {"ReturnOptionalString", RPCPacketReturnOptionalString::make(std::nullopt),
         none(C::expectReturnOptionalString)},
        {"ReturnVectorOfString", RPCPacketReturnVectorOfString::make({}), none(C::expectReturnVectorOfString)},
        {"ReturnSetOfBlobId", RPCPacketReturnSetOfBlobId::make({}), none(C::expectReturnSetOfBlobId)},
        {"ReturnSetOfCommitId", RPCPacketReturnSetOfCommitId::make({}), none(C::expectReturnSetOfCommitId)},
        {"ReturnOptionalCommitId", RPCPacketReturnOptionalCommitId::make(std::nullopt),
         none(C::expectReturnOptionalCommitId)},
        {"ReturnUUId", RPCPacketReturnUUId::make(UUId::Invalid()), none(C::expectReturnUUId)},
        {"ReturnOptionalUUId", RPCPacketReturnOptionalUUId::make(std::nullopt), none(C::expectReturnOptionalUUId)},
        {"ReturnSetOfUUId", RPCPacketReturnSetOfUUId::make({}), none(C::expectReturnSetOfUUId)},
        {"ReturnDefinitions", RPCPacketReturnDefinitions::make(nullptr), none(C::expectReturnDefinitions)},
        {"ReturnBlobStatistics", RPCPacketReturnBlobStatistics::make(nullptr), none(C::expectReturnBlobStatistics)},
        {"ReturnBlob", RPCPacketReturnBlob::make({}), none(C::expectReturnBlob)},
        {"ReturnOptionalBlob", RPCPacketReturnOptionalBlob::make(std::nullopt), none(C::expectReturnOptionalBlob)},
        {"ReturnBlobInfo", RPCPacketReturnBlobInfo::make(nullptr), none(C::expectReturnBlobInfo)},
        {"ReturnVectorOfBlobInfo", RPCPacketReturnVectorOfBlobInfo::make({}), none(C::expectReturnVectorOfBlobInfo)},
        {"ReturnVectorOfBlobData", RPCPacketReturnVectorOfBlobData::make({}), none(C::expectReturnVectorOfBlobData)},
        {"ReturnCommitHeader", RPCPacketReturnCommitHeader::make(nullptr), none(C::expectReturnCommitHeader)},
        {"ReturnCommitData", RPCPacketReturnCommitData::make(nullptr), none(C::expectReturnCommitData)},
        {"ReturnVectorOfCommitData", RPCPacketReturnVectorOfCommitData::make({}),
         none(C::expectReturnVectorOfCommitData)},
        {"ReturnCommitSyncData", RPCPacketReturnCommitSyncData::make(nullptr), none(C::expectReturnCommitSyncData)},
        {"ReturnVectorOfKey", RPCPacketReturnVectorOfKey::make({}), none(C::expectReturnVectorOfKey)},
        {"ReturnValue", RPCPacketReturnValue::make({}), none(C::expectReturnValue)},
        {"ReturnDefinitionsExtendInfo", RPCPacketReturnDefinitionsExtendInfo::make({}),
         none(C::expectReturnDefinitionsExtendInfo)},
    };
}

} // namespace

TEST(RPCSideClientCall, EachFunctionTakesItsOwnReplyRethrowsErrorsAndRefusesTheRest) {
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
    EXPECT_EQ(C::expectReturnString(text), "payload");
    EXPECT_EQ(text->value(), "");

    const auto header =
        CommitHeader::make(CommitId::Invalid(), CommitId::Invalid(), "h", CommitType::Merge, CommitId::Invalid(), 0);
    const auto reply = RPCPacketReturnCommitHeader::make(std::shared_ptr(header));
    EXPECT_EQ(C::expectReturnCommitHeader(reply), header);
    EXPECT_EQ(reply->value(), header);

    EXPECT_EQ(C::expectReturnBlobInfo(RPCPacketReturnBlobInfo::make(nullptr)), nullptr);
    EXPECT_EQ(C::expectReturnInt64(RPCPacketReturnInt64::make(-7)), -7);
    EXPECT_TRUE(C::expectReturnSetOfBlobId(RPCPacketReturnSetOfBlobId::make({})).empty());
    EXPECT_EQ(C::asThrowError(RPCPacketReturnVoid::make()), nullptr);
}
