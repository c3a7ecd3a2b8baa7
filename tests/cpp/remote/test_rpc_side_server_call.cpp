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

// The static_cast checks nothing at run time, so the kind is compared first. The error comes back
// by value because the tests pass a temporary reply, which is gone at the end of the caller's
// statement.
Error carried(const std::shared_ptr<RPCPacket>& reply) {
    EXPECT_EQ(reply->kind(), RPCPacketThrowError::packetKind);
    return static_cast<const RPCPacketThrowError&>(*reply).error();
}

} // namespace

TEST(RPCSideServerCall, AResultIsWrappedInTheReplyOfItsKind) {
    // Each reply is built while the table is initialised, so every wrapped function has run before
    // the first comparison.
    struct Case {
        std::shared_ptr<RPCPacket> reply;
        std::string representation;
    };
    const BlobId id(BlobLayout(), Blob{1, 2});
    const std::vector<Case> cases = {
        {RPCSideServerCall::returnVoid([] {}), "ReturnVoid"},
        {RPCSideServerCall::returnBool([] { return false; }), "ReturnBool(false)"},
        {RPCSideServerCall::returnInt64([] { return int64_t(-5); }), "ReturnInt64(-5)"},
        {RPCSideServerCall::returnString([] { return std::string(); }), "ReturnString()"},
        {RPCSideServerCall::returnOptionalString([] { return std::optional<std::string>(); }),
         "ReturnOptionalString(nil)"},
        {RPCSideServerCall::returnSetOfBlobId([] { return std::set<BlobId>(); }), "ReturnSetOfBlobId(count=0)"},
        {RPCSideServerCall::returnOptionalCommitId([] { return std::optional<CommitId>(); }),
         "ReturnOptionalCommitId(nil)"},
        {RPCSideServerCall::returnOptionalBlob([] { return std::optional<Blob>(Blob()); }),
         "ReturnOptionalBlob(size=0)"},
        {RPCSideServerCall::returnBlob([] { return Blob(3); }), "ReturnBlob(size=3)"},
        {RPCSideServerCall::returnBlobInfo([] { return std::shared_ptr<BlobInfo>(); }), "ReturnBlobInfo"},
        {RPCSideServerCall::returnVectorOfString([] {
             return std::vector<std::string>{"a", "b"};
         }),
         "ReturnVectorOfString(count=2)"},
        {RPCSideServerCall::returnSetOfBlobId([&] { return std::set<BlobId>{id}; }), "ReturnSetOfBlobId(count=1)"},
    };
    // Comparing the representation pins the carried value as well as the reply class: an optional
    // holding an empty blob reads size=0 where an empty optional reads nil. A null BlobInfo is
    // wrapped like any other result, not turned into an error.
    for (const auto& c : cases)
        EXPECT_EQ(c.reply->representation(), c.representation);
}

TEST(RPCSideServerCall, FailuresBecomeTheErrorReply) {
    // Component, domain and code all differ from what the builder gives a standard exception, so a
    // rewrapped error would show in the comparisons below.
    const Error raised = Error::make("Korvid.Somewhere", "ContainerErrors", -1, "key not found [get].");
    const Error copy = carried(RPCSideServerCall::returnBool([&]() -> bool { throw raised; }));
    expectError(copy, raised.component(), raised.domain(), -1, raised.message());
    EXPECT_EQ(copy.hostname(), raised.hostname());
    EXPECT_EQ(copy.processName(), raised.processName());
    EXPECT_STREQ(copy.what(), raised.what());

    // The text of bad_alloc belongs to the standard library, so the expected message is taken from
    // what() and not spelled out.
    expectError(carried(RPCSideServerCall::returnBlob([]() -> Blob { throw std::bad_alloc(); })),
                "Korvid.RPCSideServerCall", "GeneralErrors", 0, std::bad_alloc().what());
    expectError(carried(RPCSideServerCall::returnVoid([] { throw std::length_error("too long"); })),
                "Korvid.RPCSideServerCall", "GeneralErrors", 0, "too long");
    // An int is neither an Error nor a standard exception: it leaves the builder as thrown, and no
    // reply is made.
    EXPECT_THROW(RPCSideServerCall::returnVoid([] { throw 7; }), int);
}

} // namespace KORVID_UNITY_ID
