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

// One row of the table. The string is the class name that refusals quote, the reply is a packet of
// that class, and expect calls the member under test with its result dropped, so members with
// different result types fit in one vector.
struct Expectation {
    std::string expected;
    std::shared_ptr<RPCPacket> reply;
    std::function<void(const std::shared_ptr<RPCPacket>&)> expect;
};

// The member of a reply class, its value dropped.
template <class Result>
std::function<void(const std::shared_ptr<RPCPacket>&)> take(Result (*member)(const std::shared_ptr<RPCPacket>&)) {
    // The function pointer is captured by value, so the wrapper outlives the call to take. Result
    // is deduced from the member, and calling it as a bare statement also works where Result is
    // void.
    return [member](const std::shared_ptr<RPCPacket>& reply) { member(reply); };
}

// Each reply class with a reply of its own; what it gives is checked apart.
std::vector<Expectation> expectations() {
    // Many payloads are null, empty or nullopt on purpose: such a payload is still a valid reply,
    // unlike a null packet. The packets are made anew on each call, so a payload moved out of one
    // table never shows in another.
    return {
        {"ReturnPong", RPCPacketReturnPong::make(), take(&C::expectReturnPong)},
        {"ReturnVoid", RPCPacketReturnVoid::make(), take(&C::expectReturnVoid)},
        {"ReturnBool", RPCPacketReturnBool::make(true), take(&C::expectReturnBool)},
        {"ReturnInt64", RPCPacketReturnInt64::make(1), take(&C::expectReturnInt64)},
        {"ReturnString", RPCPacketReturnString::make("s"), take(&C::expectReturnString)},
        {"ReturnOptionalString", RPCPacketReturnOptionalString::make(std::nullopt),
         take(&C::expectReturnOptionalString)},
        {"ReturnVectorOfString", RPCPacketReturnVectorOfString::make({}), take(&C::expectReturnVectorOfString)},
        {"ReturnSetOfBlobId", RPCPacketReturnSetOfBlobId::make({}), take(&C::expectReturnSetOfBlobId)},
        {"ReturnSetOfCommitId", RPCPacketReturnSetOfCommitId::make({}), take(&C::expectReturnSetOfCommitId)},
        {"ReturnOptionalCommitId", RPCPacketReturnOptionalCommitId::make(std::nullopt),
         take(&C::expectReturnOptionalCommitId)},
        {"ReturnUUId", RPCPacketReturnUUId::make(UUId::Invalid()), take(&C::expectReturnUUId)},
        {"ReturnOptionalUUId", RPCPacketReturnOptionalUUId::make(std::nullopt), take(&C::expectReturnOptionalUUId)},
        {"ReturnSetOfUUId", RPCPacketReturnSetOfUUId::make({}), take(&C::expectReturnSetOfUUId)},
        {"ReturnDefinitions", RPCPacketReturnDefinitions::make(nullptr), take(&C::expectReturnDefinitions)},
        {"ReturnBlobStatistics", RPCPacketReturnBlobStatistics::make(nullptr), take(&C::expectReturnBlobStatistics)},
        {"ReturnBlob", RPCPacketReturnBlob::make({}), take(&C::expectReturnBlob)},
        {"ReturnOptionalBlob", RPCPacketReturnOptionalBlob::make(std::nullopt), take(&C::expectReturnOptionalBlob)},
        {"ReturnBlobInfo", RPCPacketReturnBlobInfo::make(nullptr), take(&C::expectReturnBlobInfo)},
        {"ReturnVectorOfBlobInfo", RPCPacketReturnVectorOfBlobInfo::make({}), take(&C::expectReturnVectorOfBlobInfo)},
        {"ReturnVectorOfBlobData", RPCPacketReturnVectorOfBlobData::make({}), take(&C::expectReturnVectorOfBlobData)},
        {"ReturnCommitHeader", RPCPacketReturnCommitHeader::make(nullptr), take(&C::expectReturnCommitHeader)},
        {"ReturnCommitData", RPCPacketReturnCommitData::make(nullptr), take(&C::expectReturnCommitData)},
        {"ReturnVectorOfCommitData", RPCPacketReturnVectorOfCommitData::make({}),
         take(&C::expectReturnVectorOfCommitData)},
        {"ReturnCommitSyncData", RPCPacketReturnCommitSyncData::make(nullptr), take(&C::expectReturnCommitSyncData)},
        {"ReturnVectorOfKey", RPCPacketReturnVectorOfKey::make({}), take(&C::expectReturnVectorOfKey)},
        {"ReturnValue", RPCPacketReturnValue::make({}), take(&C::expectReturnValue)},
        {"ReturnDefinitionsExtendInfo", RPCPacketReturnDefinitionsExtendInfo::make({}),
         take(&C::expectReturnDefinitionsExtendInfo)},
    };
}

} // namespace

TEST(RPCSideClientCall, EachReplyClassTakesItsOwnReplyRethrowsErrorsAndRefusesTheRest) {
    // The host, process and component are made-up values, so an error rebuilt on this side instead
    // of passed on would show in the checks below.
    const Error remote("far", "pid(9)", "Korvid.Remote", "KeyErrors", -1, "no key");
    for (const auto& e : expectations()) {
        SCOPED_TRACE(e.expected);
        // This runs outside caught, so an exception here fails the test. The row's reply is not
        // used again afterwards, so it does not matter if its payload is moved out.
        e.expect(e.reply);
        // A remote error reaches the caller as the error it was.
        const Error thrown = caught([&] { e.expect(RPCPacketThrowError::make(remote)); });
        // expectError is handed only the component, domain, code and message, so the host and
        // process names need checks of their own.
        EXPECT_EQ(thrown.hostname(), "far");
        EXPECT_EQ(thrown.processName(), "pid(9)");
        expectError(thrown, "Korvid.Remote", "KeyErrors", -1, "no key");
        // A reply of another class: the class is looked at, not the kind.
        const auto other = e.expected == "ReturnVoid" ? std::shared_ptr<RPCPacket>(RPCPacketReturnPong::make())
                                                      : std::shared_ptr<RPCPacket>(RPCPacketReturnVoid::make());
        // A void reply is the wrong class for each row but its own, where a pong takes its place.
        // In the ReturnPong row the text names ReturnPong as expected, followed by the void
        // packet's name.
        expectError(caught([&] { e.expect(other); }), "Korvid.RPCSideClientCall", "RPCProtocolErrors", 10,
                    "Expected return packet " + e.expected + ", got packet " + other->name() + ".");
        // A null packet is told apart from a wrong one: ContainerErrors with code 0 here,
        // RPCProtocolErrors with code 10 above.
        expectError(caught([&] { e.expect(nullptr); }), "Korvid.RPCSideClientCall", "ContainerErrors", 0,
                    "Unexpected null value [" + e.expected + "].");
    }
    // Pins the table's size, because a row lost by accident would only make the loop shorter.
    // Adding a row means raising this number.
    EXPECT_EQ(expectations().size(), 27u);
}

// Who owns a payload after the call depends on its type: a string leaves the reply, a header is
// shared with it, and the extension report exists twice.
TEST(RPCSideClientCall, PayloadsAreMovedOutSharedOrCopied) {
    const auto text = RPCPacketReturnString::make("payload");
    EXPECT_EQ(C::expectReturnString(text), "payload");
    // The packet survives but its text is gone, so a second expectReturnString on the same packet
    // would give an empty string.
    EXPECT_EQ(text->value(), "");

    const auto header =
        CommitHeader::make(CommitId::Invalid(), CommitId::Invalid(), "h", CommitType::Merge, CommitId::Invalid(), 0);
    // Makes a second owner for the packet and leaves the local pointer set. The comparisons below
    // are between pointers, so they prove it is the same object and not an equal copy.
    const auto reply = RPCPacketReturnCommitHeader::make(std::shared_ptr(header));
    EXPECT_EQ(C::expectReturnCommitHeader(reply), header);
    EXPECT_EQ(reply->value(), header);

    // The extension report is copied whole: the reply keeps its sets and maps.
    DefinitionsExtendInfo added;
    added.conceptRuntimeIds.insert(UUId::create());
    added.memberships[UUId::create()].insert(UUId::create());
    // The packet gets its own copy, so added stays unchanged as the reference for both the result
    // and what the reply still holds.
    const auto extended = RPCPacketReturnDefinitionsExtendInfo::make(DefinitionsExtendInfo(added));
    const DefinitionsExtendInfo got = C::expectReturnDefinitionsExtendInfo(extended);
    EXPECT_EQ(got.conceptRuntimeIds, added.conceptRuntimeIds);
    EXPECT_EQ(got.memberships, added.memberships);
    EXPECT_EQ(extended->value().conceptRuntimeIds, added.conceptRuntimeIds);
    EXPECT_EQ(extended->value().memberships, added.memberships);

    // A null record inside a reply is passed on as null; only a null packet raises.
    EXPECT_EQ(C::expectReturnBlobInfo(RPCPacketReturnBlobInfo::make(nullptr)), nullptr);
    EXPECT_EQ(C::expectReturnInt64(RPCPacketReturnInt64::make(-7)), -7);
    EXPECT_TRUE(C::expectReturnSetOfBlobId(RPCPacketReturnSetOfBlobId::make({})).empty());
    // Asking a reply that is no error for its error gives null and does not raise, so a caller can
    // test for an error first.
    EXPECT_EQ(C::asThrowError(RPCPacketReturnVoid::make()), nullptr);
}

} // namespace KORVID_UNITY_ID
