// Tests of RPCProtocol: its kinds and tables, handlers and their replies, unknown kinds, the error packet.
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPacketAttachmentCalls.h"
#include "Korvid_RPCPacketCallUploadData.h"
#include "Korvid_RPCPacketCommitCalls.h"
#include "Korvid_RPCPacketDatabaseCalls.h"
#include "Korvid_RPCPacketDocumentCalls.h"
#include "Korvid_RPCPacketReturnService.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCPacketServiceCalls.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_RPCSideClientCall.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_StreamWritingHelper.h"
#include "Korvid_TestMemoryLimit.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestWire.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

// Every packet class of the protocol, by its class name.
const std::map<std::string, UUId>& kindsByClass() {
// KIND pairs the spelling of a class with the packetKind constant of that same class. The name is
// made from the macro argument, so a row can't carry the name of one class and the kind of
// another, and a row for a class that no longer exists stops the build.
#define KIND(Class)                                                                                                    \
    { #Class, Class::packetKind }
    // Built at the first call and shared by later ones, so callers may hold the returned reference
    // for the whole run. A class listed twice would collapse into one entry without an error here;
    // the count of 103 in the first test is what would show it.
    static const std::map<std::string, UUId> kinds{
        KIND(RPCPacketCallBeginTransaction),
        KIND(RPCPacketCallBlob),
        KIND(RPCPacketCallBlobDatas),
        KIND(RPCPacketCallBlobIds),
        KIND(RPCPacketCallBlobInfo),
        KIND(RPCPacketCallBlobInfos),
        KIND(RPCPacketCallBlobRead),
        KIND(RPCPacketCallBlobStatistics),
        KIND(RPCPacketCallBlobStreamClose),
        KIND(RPCPacketCallBlobStreamCreate),
        KIND(RPCPacketCallBlobStreamDelete),
        KIND(RPCPacketCallBlobStreamWrite),
        KIND(RPCPacketCallChildrenCommitIds),
        KIND(RPCPacketCallCodecName),
        KIND(RPCPacketCallCommit),
        KIND(RPCPacketCallCommitData),
        KIND(RPCPacketCallCommitDataAll),
        KIND(RPCPacketCallCommitDatas),
        KIND(RPCPacketCallCommitExists),
        KIND(RPCPacketCallCommitHeader),
        KIND(RPCPacketCallCommitIds),
        KIND(RPCPacketCallCommitSyncData),
        KIND(RPCPacketCallCreateBlobWithId),
        KIND(RPCPacketCallCreateBlobs),
        KIND(RPCPacketCallCreateCommitData),
        KIND(RPCPacketCallCreateZeroBlob),
        KIND(RPCPacketCallDataVersion),
        KIND(RPCPacketCallDatabases),
        KIND(RPCPacketCallDefinitions),
        KIND(RPCPacketCallDefinitionsHexDigest),
        KIND(RPCPacketCallDelBlob),
        KIND(RPCPacketCallDelInAttachment),
        KIND(RPCPacketCallDeleteCommit),
        KIND(RPCPacketCallDocumentation),
        KIND(RPCPacketCallDownloadData),
        KIND(RPCPacketCallExtendDefinitions),
        KIND(RPCPacketCallFirstCommitId),
        KIND(RPCPacketCallFreezeBlob),
        KIND(RPCPacketCallGetInAttachment),
        KIND(RPCPacketCallHasInAttachment),
        KIND(RPCPacketCallHeadCommitIds),
        KIND(RPCPacketCallInTransaction),
        KIND(RPCPacketCallKeysInAttachment),
        KIND(RPCPacketCallLastCommitId),
        KIND(RPCPacketCallNephewCommitIds),
        KIND(RPCPacketCallPath),
        KIND(RPCPacketCallPing),
        KIND(RPCPacketCallReadBlob),
        KIND(RPCPacketCallResetCommits),
        KIND(RPCPacketCallRollback),
        KIND(RPCPacketCallSetDatabase),
        KIND(RPCPacketCallSetInAttachment),
        KIND(RPCPacketCallUUId),
        KIND(RPCPacketCallUnknownBlobIds),
        KIND(RPCPacketCallUploadData),
        KIND(RPCPacketCallWriteBlob),
        KIND(RPCPacketThrowError),
        KIND(RPCPacketCallAttachmentFunction),
        KIND(RPCPacketCallAttachmentGettingGet),
        KIND(RPCPacketCallAttachmentGettingHas),
        KIND(RPCPacketCallAttachmentGettingKeys),
        KIND(RPCPacketCallAttachmentMutatingDiff),
        KIND(RPCPacketCallAttachmentMutatingInsertInXArray),
        KIND(RPCPacketCallAttachmentMutatingRemoveInXArray),
        KIND(RPCPacketCallAttachmentMutatingSet),
        KIND(RPCPacketCallAttachmentMutatingSubtractInMap),
        KIND(RPCPacketCallAttachmentMutatingSubtractInSet),
        KIND(RPCPacketCallAttachmentMutatingUnionInMap),
        KIND(RPCPacketCallAttachmentMutatingUnionInSet),
        KIND(RPCPacketAttachmentMutatingUpdate),
        KIND(RPCPacketCallAttachmentMutatingUpdateInMap),
        KIND(RPCPacketCallAttachmentMutatingUpdateInXArray),
        KIND(RPCPacketCallFunction),
        KIND(RPCPacketCallGetDatabase),
        KIND(RPCPacketCallService),
        KIND(RPCPacketReturnBlob),
        KIND(RPCPacketReturnBlobInfo),
        KIND(RPCPacketReturnBlobStatistics),
        KIND(RPCPacketReturnBool),
        KIND(RPCPacketReturnCommitData),
        KIND(RPCPacketReturnCommitHeader),
        KIND(RPCPacketReturnCommitSyncData),
        KIND(RPCPacketReturnDefinitions),
        KIND(RPCPacketReturnDefinitionsExtendInfo),
        KIND(RPCPacketReturnInt64),
        KIND(RPCPacketReturnOptionalBlob),
        KIND(RPCPacketReturnOptionalCommitId),
        KIND(RPCPacketReturnOptionalString),
        KIND(RPCPacketReturnOptionalUUId),
        KIND(RPCPacketReturnPong),
        KIND(RPCPacketReturnService),
        KIND(RPCPacketReturnSetOfBlobId),
        KIND(RPCPacketReturnSetOfCommitId),
        KIND(RPCPacketReturnSetOfUUId),
        KIND(RPCPacketReturnString),
        KIND(RPCPacketReturnUUId),
        KIND(RPCPacketReturnValue),
        KIND(RPCPacketReturnVectorOfBlobData),
        KIND(RPCPacketReturnVectorOfBlobInfo),
        KIND(RPCPacketReturnVectorOfCommitData),
        KIND(RPCPacketReturnVectorOfKey),
        KIND(RPCPacketReturnVectorOfString),
        KIND(RPCPacketReturnVoid),
    };
#undef KIND
    return kinds;
}

// Turns a protocol's kinds into class names in the order kinds() yields them, so that a failed
// comparison prints readable names. A kind without a row in kindsByClass() appears as its encoded
// id instead of being dropped, so a packet added to a table but not to the map still makes the
// comparison fail.
std::vector<std::string> classesOf(const RPCProtocol& protocol) {
    // The map turned round, from kind to name. emplace keeps the first name when two classes share
    // a kind, so the lookup below relies on the kinds being distinct, which The103KindsAreDistinct
    // checks separately.
    std::map<UUId, std::string> byKind;
    for (const auto& [name, kind] : kindsByClass())
        byKind.emplace(kind, name);
    std::vector<std::string> names;
    // One name is pushed for each kind, with no sorting and no removal of duplicates, so the
    // result has the length and the order of the table.
    for (const UUId& kind : protocol.kinds())
        names.push_back(byKind.count(kind) ? byKind.at(kind) : kind.encoded());
    return names;
}

} // namespace

// Compares two counts: the classes by name and the set of their kinds. Two classes with the same
// kind would leave 103 names but only 102 kinds. A new packet class needs a row in kindsByClass()
// and a higher number in both checks.
TEST(RPCProtocol, The103KindsAreDistinct) {
    std::set<UUId> kinds;
    for (const auto& [name, kind] : kindsByClass())
        kinds.insert(kind);
    // This count guards the list itself: a row lost or repeated by mistake changes it, even when
    // the remaining kinds are still distinct.
    EXPECT_EQ(kindsByClass().size(), 103u);
    EXPECT_EQ(kinds.size(), 103u);
}

// Pins the full content of each table, order included. Adding, removing or moving a kind in one of
// the make functions has to be matched here at the same position, and a change in the number of
// kinds also in the sizes below.
TEST(RPCProtocol, TheThreeTablesHoldTheirKindsInOrder) {
    // One row for each table: the protocol under test, the name it must report and the class names
    // of its kinds in order.
    struct Case {
        std::shared_ptr<RPCProtocol> protocol;
        std::string name;
        std::vector<std::string> classes;
    };
    const Case cases[] = {
        {RPCProtocol::makeRemoteCommitDatabasing(),
         "RemoteCommitDatabasing",
         {"RPCPacketThrowError",
          "RPCPacketCallDownloadData",
          "RPCPacketCallPing",
          "RPCPacketCallUploadData",
          "RPCPacketReturnPong",
          "RPCPacketReturnBlob",
          "RPCPacketReturnBool",
          "RPCPacketReturnInt64",
          "RPCPacketReturnOptionalBlob",
          "RPCPacketReturnOptionalUUId",
          "RPCPacketReturnSetOfBlobId",
          "RPCPacketReturnSetOfUUId",
          "RPCPacketReturnString",
          "RPCPacketReturnUUId",
          "RPCPacketReturnVoid",
          "RPCPacketCallBeginTransaction",
          "RPCPacketCallCommit",
          "RPCPacketCallRollback",
          "RPCPacketCallInTransaction",
          "RPCPacketCallDataVersion",
          "RPCPacketCallPath",
          "RPCPacketCallCodecName",
          "RPCPacketCallDocumentation",
          "RPCPacketCallUUId",
          "RPCPacketCallDefinitions",
          "RPCPacketCallDefinitionsHexDigest",
          "RPCPacketCallExtendDefinitions",
          "RPCPacketReturnDefinitions",
          "RPCPacketReturnDefinitionsExtendInfo",
          "RPCPacketCallBlob",
          "RPCPacketCallBlobDatas",
          "RPCPacketCallBlobIds",
          "RPCPacketCallBlobInfo",
          "RPCPacketCallBlobInfos",
          "RPCPacketCallBlobRead",
          "RPCPacketCallBlobStatistics",
          "RPCPacketCallBlobStreamClose",
          "RPCPacketCallBlobStreamCreate",
          "RPCPacketCallBlobStreamDelete",
          "RPCPacketCallBlobStreamWrite",
          "RPCPacketCallCreateBlobWithId",
          "RPCPacketCallCreateBlobs",
          "RPCPacketCallCreateZeroBlob",
          "RPCPacketCallFreezeBlob",
          "RPCPacketCallReadBlob",
          "RPCPacketCallUnknownBlobIds",
          "RPCPacketCallWriteBlob",
          "RPCPacketReturnBlobInfo",
          "RPCPacketReturnBlobStatistics",
          "RPCPacketReturnVectorOfBlobData",
          "RPCPacketReturnVectorOfBlobInfo",
          "RPCPacketCallChildrenCommitIds",
          "RPCPacketCallCommitData",
          "RPCPacketCallCommitDataAll",
          "RPCPacketCallCommitDatas",
          "RPCPacketCallCommitExists",
          "RPCPacketCallCommitHeader",
          "RPCPacketCallCommitIds",
          "RPCPacketCallCommitSyncData",
          "RPCPacketCallCreateCommitData",
          "RPCPacketCallDeleteCommit",
          "RPCPacketCallFirstCommitId",
          "RPCPacketCallHeadCommitIds",
          "RPCPacketCallLastCommitId",
          "RPCPacketCallNephewCommitIds",
          "RPCPacketCallResetCommits",
          "RPCPacketReturnCommitData",
          "RPCPacketReturnCommitHeader",
          "RPCPacketReturnCommitSyncData",
          "RPCPacketReturnOptionalCommitId",
          "RPCPacketReturnSetOfCommitId",
          "RPCPacketReturnVectorOfCommitData"}},
        {RPCProtocol::makeRemoteDatabasing(),
         "RemoteDatabasing",
         {"RPCPacketThrowError",
          "RPCPacketReturnBlob",
          "RPCPacketReturnBool",
          "RPCPacketReturnInt64",
          "RPCPacketReturnOptionalBlob",
          "RPCPacketReturnOptionalString",
          "RPCPacketReturnSetOfUUId",
          "RPCPacketReturnString",
          "RPCPacketReturnUUId",
          "RPCPacketReturnVectorOfKey",
          "RPCPacketReturnVectorOfString",
          "RPCPacketReturnVoid",
          "RPCPacketCallDatabases",
          "RPCPacketCallSetDatabase",
          "RPCPacketCallGetDatabase",
          "RPCPacketCallBeginTransaction",
          "RPCPacketCallCommit",
          "RPCPacketCallRollback",
          "RPCPacketCallInTransaction",
          "RPCPacketCallDataVersion",
          "RPCPacketCallPath",
          "RPCPacketCallCodecName",
          "RPCPacketCallDocumentation",
          "RPCPacketCallUUId",
          "RPCPacketCallDefinitions",
          "RPCPacketCallDefinitionsHexDigest",
          "RPCPacketCallExtendDefinitions",
          "RPCPacketReturnDefinitions",
          "RPCPacketReturnDefinitionsExtendInfo",
          "RPCPacketCallBlob",
          "RPCPacketCallBlobIds",
          "RPCPacketCallBlobInfo",
          "RPCPacketCallBlobInfos",
          "RPCPacketCallBlobRead",
          "RPCPacketCallBlobStatistics",
          "RPCPacketCallBlobStreamClose",
          "RPCPacketCallBlobStreamCreate",
          "RPCPacketCallBlobStreamDelete",
          "RPCPacketCallBlobStreamWrite",
          "RPCPacketCallCreateBlobWithId",
          "RPCPacketCallCreateZeroBlob",
          "RPCPacketCallDelBlob",
          "RPCPacketCallFreezeBlob",
          "RPCPacketCallReadBlob",
          "RPCPacketCallWriteBlob",
          "RPCPacketReturnBlobInfo",
          "RPCPacketReturnBlobStatistics",
          "RPCPacketReturnSetOfBlobId",
          "RPCPacketReturnVectorOfBlobInfo",
          "RPCPacketCallDelInAttachment",
          "RPCPacketCallGetInAttachment",
          "RPCPacketCallHasInAttachment",
          "RPCPacketCallKeysInAttachment",
          "RPCPacketCallSetInAttachment"}},
        {RPCProtocol::makeRemoteService(),
         "RemoteService",
         {"RPCPacketThrowError",
          "RPCPacketCallService",
          "RPCPacketReturnService",
          "RPCPacketCallFunction",
          "RPCPacketReturnValue",
          "RPCPacketReturnBool",
          "RPCPacketReturnVoid",
          "RPCPacketCallAttachmentFunction",
          "RPCPacketCallAttachmentGettingGet",
          "RPCPacketCallAttachmentGettingHas",
          "RPCPacketCallAttachmentGettingKeys",
          "RPCPacketCallAttachmentMutatingDiff",
          "RPCPacketCallAttachmentMutatingInsertInXArray",
          "RPCPacketCallAttachmentMutatingRemoveInXArray",
          "RPCPacketCallAttachmentMutatingSet",
          "RPCPacketCallAttachmentMutatingSubtractInMap",
          "RPCPacketCallAttachmentMutatingSubtractInSet",
          "RPCPacketCallAttachmentMutatingUnionInMap",
          "RPCPacketCallAttachmentMutatingUnionInSet",
          "RPCPacketAttachmentMutatingUpdate",
          "RPCPacketCallAttachmentMutatingUpdateInMap",
          "RPCPacketCallAttachmentMutatingUpdateInXArray"}},
    };
    // Sizes of the three expected lists, in the order of the cases. They are checked against the
    // lists written above, not against the protocols, so a line dropped from a list is reported as
    // a wrong length as well as a mismatch.
    const std::size_t sizes[] = {72, 54, 22};
    for (std::size_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        // Adds the protocol's name to failures in this turn of the loop, since the checks below
        // are the same lines for all three tables.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.protocol->name(), c.name);
        EXPECT_EQ(c.classes.size(), sizes[i]);
        // Comparing vectors checks length, order and repetition at once: two neighbouring kinds
        // swapped in the table fail here even though the set of kinds is unchanged.
        EXPECT_EQ(classesOf(*c.protocol), c.classes);
    }
    // Made anew for every connection.
    EXPECT_NE(RPCProtocol::makeRemoteService(), RPCProtocol::makeRemoteService());
}

// Checks membership with has() and the way each kind may leave with sending(). The protocols are
// kept in named variables because a later check tells them apart by pointer.
TEST(RPCProtocol, WhereTheSharedAndTheOwnKindsStand) {
    const auto commit = RPCProtocol::makeRemoteCommitDatabasing();
    const auto database = RPCProtocol::makeRemoteDatabasing();
    const auto service = RPCProtocol::makeRemoteService();
    // A kind can belong to one table alone: the pong is known to the commit database only, and the
    // call that deletes a blob to the flat database but not to the commit database.
    EXPECT_TRUE(commit->has(RPCPacketReturnPong::packetKind));
    EXPECT_FALSE(database->has(RPCPacketReturnPong::packetKind));
    EXPECT_FALSE(service->has(RPCPacketReturnPong::packetKind));
    EXPECT_FALSE(commit->has(RPCPacketCallDelBlob::packetKind));
    EXPECT_TRUE(database->has(RPCPacketCallDelBlob::packetKind));
    // These three kinds are the ones common to all the tables: an error, a bool and an empty reply
    // can be carried by whichever protocol is in use.
    for (const auto& protocol : {commit, database, service}) {
        EXPECT_TRUE(protocol->has(RPCPacketThrowError::packetKind));
        EXPECT_TRUE(protocol->has(RPCPacketReturnBool::packetKind));
        EXPECT_TRUE(protocol->has(RPCPacketReturnVoid::packetKind));
    }
    // The blob replies alone may leave as they are read; a kind not in the
    // table does not leave.
    using Sending = RPCProtocol::Sending;
    // Walks each table and sorts its kinds by what sending() says. Streamed kinds are collected
    // and each remaining one must be Whole, so a kind that is in the table but reported as Unknown
    // fails here.
    for (const auto& protocol : {commit, database, service}) {
        SCOPED_TRACE(protocol->name());
        std::vector<UUId> streamed;
        for (const UUId& kind : protocol->kinds())
            if (protocol->sending(kind) == Sending::Streamed)
                streamed.push_back(kind);
            else
                EXPECT_EQ(protocol->sending(kind), Sending::Whole);
        // Listed in table order, because streamed is filled in the order of kinds(): in both
        // database tables the plain blob reply comes before the optional one.
        const std::vector<UUId> blobReplies{RPCPacketReturnBlob::packetKind, RPCPacketReturnOptionalBlob::packetKind};
        // The loop variable refers to a copy of the shared pointer, which still compares equal to
        // service because both point to the same object. The service table has neither blob reply,
        // so its list must be empty.
        EXPECT_EQ(streamed, protocol == service ? std::vector<UUId>() : blobReplies);
    }
    // Unknown is an answer of sending(), not an exception, for a kind outside the table.
    // addStreamed() is stricter: it throws for such a kind, so a kind has to be in the table
    // before it can be marked as streamed.
    EXPECT_EQ(service->sending(RPCPacketReturnBlob::packetKind), Sending::Unknown);
    expectError(caught([&] { service->addStreamed(RPCPacketReturnBlob::packetKind); }), "Korvid.RPCProtocol",
                "RPCProtocolErrors", 1,
                "Unknown RPC packet ID " + RPCPacketReturnBlob::packetKind.bracedRepresentation() + " [addStreamed].");
}

// Adding a packet class whose kind is already in the table throws, and the table keeps its content
// and order.
TEST(RPCProtocol, AKindIsRegisteredOnce) {
    const auto service = RPCProtocol::makeRemoteService();
    // Taken before the failing call, so that the comparison at the end shows the refused add left
    // nothing behind, neither a second entry nor a changed order.
    const auto before = service->kinds();
    // The id is written out instead of being read from packetKind, so this line also pins the kind
    // of RPCPacketThrowError: a new value for that constant fails the test.
    expectError(caught([&] { service->add<RPCPacketThrowError>(); }), "Korvid.RPCProtocol", "RPCProtocolErrors", 0,
                "packet ID {896e5f57-3c80-4778-b57b-d7e5b1347644} is already registered in protocol RemoteService "
                "[RemoteService].");
    EXPECT_EQ(service->kinds(), before);
}

// handle() finds the handler by the kind of the request, runs it and wraps its result in the reply
// packet. The three handlers return a bool, nothing and a string, and the replies are ReturnBool,
// ReturnVoid and ReturnString.
TEST(RPCProtocol, AHandlersResultBecomesTheReplyItsRequestNames) {
    const auto protocol = RPCProtocol::makeRemoteDatabasing();
    // Filled by the first handler through a captured reference, so requests of that kind must be
    // handled while this vector is alive.
    std::vector<BlobId> asked;
    protocol->on<RPCPacketCallFreezeBlob>([&](const RPCPacketCallFreezeBlob& p) {
        asked.push_back(p.blobId());
        return true;
    });
    // A handler that returns nothing still produces a reply, a ReturnVoid packet, so handle()
    // gives a null pointer only where no handler ran.
    protocol->on<RPCPacketCallCommit>([](const RPCPacketCallCommit&) {});
    protocol->on<RPCPacketCallCodecName>([](const RPCPacketCallCodecName&) { return std::string("Token Binary"); });
    const BlobId id(BlobLayout(), Blob{4, 2});

    struct Case {
        std::shared_ptr<RPCPacket> request;
        std::string reply;
    };
    const Case cases[] = {
        {RPCPacketCallFreezeBlob::make(id), "ReturnBool(true)"},
        {RPCPacketCallCommit::make(), "ReturnVoid"},
        {RPCPacketCallCodecName::make(), "ReturnString(Token Binary)"},
    };
    // The requests are passed as the base class RPCPacket, so the choice of handler has to come
    // from the packet itself at run time. The handler registered above still receives its concrete
    // class and can call blobId().
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request->name());
        const auto reply = protocol->handle(*c.request);
        // An assertion that ends the test, because the next line dereferences the reply.
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->representation(), c.reply);
    }
    // The freeze handler ran exactly once and saw the id carried by the request; a second run or
    // another id would change this vector.
    EXPECT_EQ(asked, std::vector<BlobId>{id});
    // A kind in the table without a handler, and a reply kind, get none.
    EXPECT_EQ(protocol->handle(*RPCPacketCallRollback::make()), nullptr);
    // ReturnVoid is in this table, yet handling it gives a null pointer: being a known kind is not
    // enough, a handler is needed too.
    EXPECT_EQ(protocol->handle(*RPCPacketReturnVoid::make()), nullptr);
    // What a handler throws is its caller's to turn into a reply.
    protocol->on<RPCPacketCallRollback>([](const RPCPacketCallRollback&) { throw std::length_error("no"); });
    // The exception passes through handle() with its type intact and isn't changed into an error
    // packet there. The rollback handler is added only after the check that rollback has none, so
    // these steps can't be swapped.
    EXPECT_THROW(protocol->handle(*RPCPacketCallRollback::make()), std::length_error);
}

// Covers the two refusals of on(): a second handler for the same kind, with code 0, and a kind
// outside the table, with code 1.
TEST(RPCProtocol, AHandlerIsAddedOnceAndOnlyForAKindOfTheTable) {
    const auto protocol = RPCProtocol::makeRemoteDatabasing();
    protocol->on<RPCPacketCallCommit>([](const RPCPacketCallCommit&) {});
    // The refusal has the code and wording of a kind added twice to the table, although here it is
    // the handler that is repeated, not the kind.
    expectError(caught([&] { protocol->on<RPCPacketCallCommit>([](const RPCPacketCallCommit&) {}); }),
                "Korvid.RPCProtocol", "RPCProtocolErrors", 0,
                "packet ID " + RPCPacketCallCommit::packetKind.bracedRepresentation() +
                    " is already registered in protocol RemoteDatabasing [RemoteDatabasing].");
    // The commit database's request is not in the flat database's table.
    expectError(caught([&] {
                    protocol->on<RPCPacketCallCommitIds>(
                        [](const RPCPacketCallCommitIds&) { return std::set<CommitId>(); });
                }),
                "Korvid.RPCProtocol", "RPCProtocolErrors", 1,
                "Unknown RPC packet ID " + RPCPacketCallCommitIds::packetKind.bracedRepresentation() + " [on].");
    // The refused on() did not add the kind to the table as a side effect.
    EXPECT_FALSE(protocol->has(RPCPacketCallCommitIds::packetKind));
    // Commit still gets its reply after both refusals, so a failed registration leaves the
    // protocol able to handle requests.
    EXPECT_EQ(protocol->handle(*RPCPacketCallCommit::make())->kind(), RPCPacketReturnVoid::packetKind);
}

// Separates two failures of decode(): an unknown kind comes back as a packet that holds an error,
// while a bad body of a known kind throws. A caller has to be ready for both.
TEST(RPCProtocol, AnUnknownKindDecodesToAnErrorPacket) {
    const auto protocol = RPCProtocol::makeRemoteDatabasing();
    const UUId kind = UUId::parse("01234567-89ab-cdef-0123-456789abcdef");
    // The two bytes of body play no part in the result: the error speaks of the kind alone.
    const auto packet = protocol->decode("Korvid.Caller", kind, Blob{1, 2}, StreamTokenBinaryCodec::instance());
    const auto error = RPCSideClientCall::asThrowError(packet);
    // Checked first because the pointer is dereferenced next; a null pointer would mean that the
    // packet isn't an error.
    ASSERT_NE(error, nullptr);
    // The component of the error is the name passed as the first argument of decode(), so the
    // error points to the caller and not to the protocol.
    expectError(error->error(), "Korvid.Caller", "RPCProtocolErrors", 1,
                "Unknown RPC packet ID {01234567-89ab-cdef-0123-456789abcdef} [decode].");
    // A known kind with a malformed body raises the stream's error.
    const Error e = caught([&] {
        // The body is empty, so there is no byte from which a bool could be read.
        protocol->decode("Korvid.Caller", RPCPacketReturnBool::packetKind, Blob{}, StreamTokenBinaryCodec::instance());
    });
    EXPECT_EQ(e.domain(), "StreamErrors");
}

// What a packet's decode builds counts against 16 times its bytes: a vector
// of texts reserves its slots (32 bytes each) for every byte left, so 64 MiB
// of body would reserve 2 GiB; it is refused before the room is taken. The
// test hook lowers the limit, so that a field's own bytes count too.
TEST(RPCProtocol, APacketsDecodeBuildsNoMoreThanSixteenTimesItsBytes) {
    const auto codec = StreamTokenBinaryCodec::instance();
    const auto protocol = RPCProtocol::makeRemoteDatabasing();
    // The body opens with 2^40, far more than the bytes that follow, so the room reserved depends
    // on the bytes left and not on this number.
    Blob slots = KorvidTest::wire::bytesOfHex(KorvidTest::wire::u64(uint64_t(1) << 40));
    // Appends 64 MiB of zeros. With 32 bytes for each slot they ask for about 2 GiB, while 16
    // times the body is just over 1 GiB, so the limit is passed by the reservation alone.
    slots.resize(slots.size() + (uint64_t(64) << 20), 0);
    // The message names both the size of the body and the limit of 16 times that size, so the
    // expected text is computed from slots.size(), which includes the leading count.
    expectError(caught([&] {
                    protocol->decode("Korvid.Caller", RPCPacketReturnVectorOfString::packetKind, slots, codec);
                }),
                "Korvid.StreamReadingHelper", "GeneralErrors", 0,
                "the memory a decode of " + std::to_string(slots.size()) + " bytes builds exceeds its limit of " +
                    std::to_string(16 * slots.size()) + " bytes [readVectorOfString].");

    // A text of 100 characters, encoded once and decoded under two limits, so that only the limit
    // differs between the refusal and the success.
    const Blob text = encodePacketBody(codec, *RPCPacketReturnString::make(std::string(100, 't')));
    {
        // The lowered limit lasts as long as this object. The braces around it end the limit of 99
        // before the limit of 100 is set below.
        const KorvidTest::MemoryLimitScope lowered(99);
        expectError(caught([&] { protocol->decode("Korvid.Caller", RPCPacketReturnString::packetKind, text, codec); }),
                    "Korvid.StreamReadingHelper", "GeneralErrors", 0,
                    "the memory a decode of " + std::to_string(text.size()) +
                        " bytes builds exceeds its limit of 99 bytes [readString].");
    }
    // The limit is inclusive: the 100 bytes of the text are refused at 99 and accepted at exactly
    // 100. Together the two decodes show that the characters of the text count, and nothing beyond
    // them.
    const KorvidTest::MemoryLimitScope lowered(100);
    const auto packet = protocol->decode("Korvid.Caller", RPCPacketReturnString::packetKind, text, codec);
    EXPECT_EQ(RPCSideClientCall::expectReturnString(packet), std::string(100, 't'));
}

// Sends an error through a full round trip, encode and then decode, and checks host name, process
// name, component, domain, code and message one by one, then the text composed from them.
TEST(RPCPacketThrowError, AnErrorCrossesWithItsSixValues) {
    const auto codec = StreamTokenBinaryCodec::instance();
    // The code given to the sender and the code expected after decoding; they differ only where
    // the value doesn't fit in 32 bits. The two negative codes show that the sign survives, and
    // 2147483647 is the largest signed value that arrives unchanged.
    struct Case {
        int64_t code;
        int64_t arrives;
    };
    // The code travels in 32 bits: 2^32 + 5 arrives as 5.
    for (const Case& c : {Case{-1, -1}, Case{-2, -2}, Case{2147483647, 2147483647}, Case{4294967301, 5}}) {
        SCOPED_TRACE(c.code);
        const Error sent("far-host", "server", "Korvid.Remote", "KeyErrors", c.code, "no such key [get].");
        // A new encoder for each turn, so the body holds this one packet and nothing from the turn
        // before.
        auto encoder = codec->createEncoder();
        RPCPacketThrowError::make(sent)->encode(encoder);
        // endEncoding() is called after the packet has written itself; its result is the complete
        // body that decode() receives.
        const Blob body = encoder->endEncoding();
        // The kind is handed to decode() beside the body, because the body holds the packet's
        // values and not which packet it is. The service table will do here, since the error kind
        // is in all three.
        const auto packet = RPCProtocol::makeRemoteService()->decode("C", RPCPacketThrowError::packetKind, body, codec);
        // No null check stands before this dereference, so a decode that gave another packet would
        // stop the run instead of failing one check. The packet stays in scope for as long as back
        // is used.
        const Error& back = RPCSideClientCall::asThrowError(packet)->error();
        EXPECT_EQ(back.hostname(), "far-host");
        EXPECT_EQ(back.processName(), "server");
        EXPECT_EQ(back.component(), "Korvid.Remote");
        EXPECT_EQ(back.domain(), "KeyErrors");
        EXPECT_EQ(back.code(), c.arrives);
        EXPECT_EQ(back.message(), "no such key [get].");
        // Built with the code that arrives, not the one that was sent: for 4294967301 the text
        // contains 5, so what() must be composed from the decoded values.
        const std::string what =
            "[server@far-host]:Korvid.Remote:KeyErrors:" + std::to_string(c.arrives) + ":no such key [get].";
        EXPECT_EQ(std::string(back.what()), what);
        // The packet's representation wraps the same text that what() gives, so a change to the
        // format of the error text shows up in both checks.
        EXPECT_EQ(packet->representation(), "ThrowError(" + what + ")");
    }
}

} // namespace KORVID_UNITY_ID
