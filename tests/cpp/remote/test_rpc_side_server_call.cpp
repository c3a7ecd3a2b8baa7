// Tests of RPCSideServerCall: a result wrapped in the reply of its kind, a failure in the error reply.
#include "Korvid_GeneralErrors.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_RPCSideServerCall.h"

#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::expectError;

namespace {

Error carried(const std::shared_ptr<RPCPacket>& reply) {
    EXPECT_EQ(reply->kind(), RPCPacketThrowError::packetKind);
    return static_cast<const RPCPacketThrowError&>(*reply).error();
}

// What a server answers for a handler: its result as the reply of class
// Reply, under the guard.
template <class Reply, class Call>
std::shared_ptr<RPCPacket> answered(Call call) {
    return RPCSideServerCall::guarded([&] { return makeReplyOf<Reply>(call); });
}

} // namespace

TEST(RPCSideServerCall, AResultIsWrappedInTheReplyOfItsKind) {
    struct Case {
        std::shared_ptr<RPCPacket> reply;
        std::string representation;
    };
    const BlobId id(BlobLayout(), Blob{1, 2});
    const std::vector<Case> cases = {
        {answered<RPCPacketReturnVoid>([] {}), "ReturnVoid"},
        {answered<RPCPacketReturnBool>([] { return false; }), "ReturnBool(false)"},
        {answered<RPCPacketReturnInt64>([] { return int64_t(-5); }), "ReturnInt64(-5)"},
        {answered<RPCPacketReturnString>([] { return std::string(); }), "ReturnString()"},
        {answered<RPCPacketReturnOptionalString>([] { return std::optional<std::string>(); }),
         "ReturnOptionalString(nil)"},
        {answered<RPCPacketReturnSetOfBlobId>([] { return std::set<BlobId>(); }), "ReturnSetOfBlobId(count=0)"},
        {answered<RPCPacketReturnOptionalCommitId>([] { return std::optional<CommitId>(); }),
         "ReturnOptionalCommitId(nil)"},
        {answered<RPCPacketReturnOptionalBlob>([] { return std::optional<Blob>(Blob()); }),
         "ReturnOptionalBlob(size=0)"},
        {answered<RPCPacketReturnBlob>([] { return Blob(3); }), "ReturnBlob(size=3)"},
        {answered<RPCPacketReturnBlobInfo>([] { return std::shared_ptr<BlobInfo>(); }), "ReturnBlobInfo"},
        {answered<RPCPacketReturnVectorOfString>([] {
             return std::vector<std::string>{"a", "b"};
         }),
         "ReturnVectorOfString(count=2)"},
        {answered<RPCPacketReturnSetOfBlobId>([&] { return std::set<BlobId>{id}; }), "ReturnSetOfBlobId(count=1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.reply->representation(), c.representation);
}

TEST(RPCSideServerCall, FailuresBecomeTheErrorReply) {
    const Error raised = Error::make("Korvid.Somewhere", "ContainerErrors", -1, "key not found [get].");
    const Error copy = carried(answered<RPCPacketReturnBool>([&]() -> bool { throw raised; }));
    expectError(copy, raised.component(), raised.domain(), -1, raised.message());
    EXPECT_EQ(copy.hostname(), raised.hostname());
    EXPECT_EQ(copy.processName(), raised.processName());
    EXPECT_STREQ(copy.what(), raised.what());

    expectError(carried(answered<RPCPacketReturnBlob>([]() -> Blob { throw std::bad_alloc(); })),
                "Korvid.RPCSideServerCall", "GeneralErrors", 0, std::bad_alloc().what());
    expectError(carried(answered<RPCPacketReturnVoid>([] { throw std::length_error("too long"); })),
                "Korvid.RPCSideServerCall", "GeneralErrors", 0, "too long");
    EXPECT_THROW(answered<RPCPacketReturnVoid>([] { throw 7; }), int);
}

} // namespace KORVID_UNITY_ID
