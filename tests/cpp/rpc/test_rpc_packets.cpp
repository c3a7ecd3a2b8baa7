// Every packet class: made, encoded (the body checked against the layout
// spelled by hand), decoded by its class's decoder, encoded again, and shown.

#include "Korvid_BlobData.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_DecodeBudget.h"
#include "Korvid_Definitions.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_NameSpace.h"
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
#include "Korvid_ServiceRemoteAttachmentFunctionPool.h"
#include "Korvid_ServiceRemoteFunctionPool.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestWire.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace KORVID_UNITY_ID {

using namespace Korvid;
namespace w = KorvidTest::wire;
using KorvidTest::hexOf;

namespace {

// These ids sort as kA, kI, kC, by their first bytes 00, 10 and c0. The rows that hand over sets
// of ids rely on this: they name the ids in descending order and expect them ascending in the
// body.
const std::string kA = "00112233-4455-6677-8899-aabbccddeeff";
const std::string kI = "10203040-5060-7080-90a0-b0c0d0e0f001";
const std::string kC = "c0ffee00-0000-4000-8000-000000000001";
const std::string kNil = "00000000-0000-0000-0000-000000000000";
// The two blob ids differ only in their first byte, 01 against f1. That byte has its high bit set
// in kB2, so an ordering that compared bytes as signed would put kB2 first and fail the rows that
// carry both.
const std::string kB1 = "0102030405060708090a0b0c0d0e0f1011121314";
const std::string kB2 = "f102030405060708090a0b0c0d0e0f1011121314";
// kK1 begins with aa and kK2 with 0b, so the commit called first here sorts second. Renumbering
// them so that kK1 sorts lower would leave the set rows unable to show that the ids are reordered.
const std::string kK1 = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
const std::string kK2 = "0bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

// Short parsers from the text constants to typed ids. The same constants feed the w:: helpers that
// spell the expected bytes, so value and expectation come from one text but through separate code.
UUId uuid(const std::string& text) { return UUId::parse(text); }
BlobId blobId(const std::string& hex) { return BlobId::parse(hex); }
CommitId commitId(const std::string& hex) { return CommitId::parse(hex); }
// A layout travels as two 8-bit values, the data type and then the component count: Float with 3
// components is 9 and 3. This 9 is the layout's own numbering; the 9 in the function prototypes
// further down is the type code of int64.
const BlobLayout kFloat3(BlobLayout::DataType::Float, 3);
const std::string kFloat3Body = w::u8(9) + w::u8(3);
// The instance id comes first and the runtime id second, the order in which a key is written in a
// body. In the shown text they become k.Id={kI} and k.RId={kC}, so swapping them breaks both the
// bytes and the representation.
RPCKey key() { return RPCKey{uuid(kI), uuid(kC)}; }
// Constants at namespace scope are initialised in the order they are defined in a file, so this
// one has to stay below kI and kC; moved above them it would read strings not yet constructed.
const std::string kKeyBody = w::uuid(kI) + w::uuid(kC);
// The common start of the text shown by the attachment requests that carry a key. Each row adds
// its own tail, such as ", tb=1, vb=2", and the closing parenthesis.
const std::string kAttachmentKey = "a.RId={" + kA + "}, k.Id={" + kI + "}, k.RId={" + kC + "}";

// A registry with one structure, as a service's or a database's definitions.
std::shared_ptr<Definitions> registry() {
    // The static local is built on the first call and shared afterwards, so each caller sees the
    // same Definitions object. The prototype's Point, the packets' registry and the expected
    // runtime id therefore agree; building a new registry per call would loosen that tie.
    static const auto definitions = [] {
        auto made = Definitions::make();
        auto point = TypeStructureDescriptor::make("Point", "");
        point->addField("x", TypeDouble::instance(), "");
        // The namespace id is fixed rather than generated, which keeps the structure's
        // surroundings the same from run to run.
        made->createStructure(NameSpace(UUId::parse("4b6f7276-6964-4265-8e63-680000000022"), "wire"), point);
        return made;
    }();
    // Callers receive another owner of the one shared registry, so a test that changed it would
    // change it for the tests after it too.
    return definitions;
}
// Takes the registry's first structure, which is Point as long as it is the only one created.
// front() needs a structure to be there, and a second one added ahead of it would silently change
// which type the prototypes use.
std::shared_ptr<TypeStructure> pointType() { return registry()->structures().front(); }
// The definitions layout is the registry's own; the packets only frame it.
std::string registryBody() { return hexOf(Definitions::encode(registry(), StreamTokenBinaryCodec::instance())); }

// The last argument is negative on purpose of coverage: it must travel in a signed 64-bit field,
// and the expected body below writes it with i64 while the 12 goes through u64.
std::shared_ptr<BlobInfo> info() { return BlobInfo::make(blobId(kB1), kFloat3, 12, true, -3); }
// The first boolean is a presence flag, not a member of the record. A null BlobInfo is that flag
// as false and nothing after it, which the rows with nullptr check.
const std::string kInfoBody =
    w::boolean(true) + w::blobId(kB1) + kFloat3Body + w::u64(12) + w::boolean(true) + w::i64(-3);
// The two bytes are carried as given beside a float-3 layout, so the record does not hold the size
// of the content to the layout when it is made or encoded.
std::shared_ptr<BlobData> data() { return BlobData::make(blobId(kB1), kFloat3, Blob{7, 8}); }
const std::string kDataBody = w::boolean(true) + w::blobId(kB1) + kFloat3Body + w::blob({7, 8});

// The order of the arguments is not the order on the wire. The real 12.5 is the last argument but
// comes straight after the two leading commit ids in the body, ahead of the text, the type and the
// closing commit id. A new field has to be placed in both orders.
std::shared_ptr<CommitHeader> header() {
    // The commit type is cast from a plain 7, so the row checks that the number itself goes
    // through, whatever the enumeration calls it.
    return CommitHeader::make(commitId(kK1), commitId(kK2), "first", static_cast<CommitType>(7), CommitId::Invalid(),
                              12.5);
}
// The commit type in 32 bits: 7 travels as 7.
const std::string kHeaderBody = w::boolean(true) + w::commitId(kK1) + w::commitId(kK2) + w::real(12.5) +
                                w::text("first") + w::i32(7) + w::commitId(std::string(40, '0'));
// Built on a new header for each call, so rows that use a commit share no record between them.
std::shared_ptr<CommitData> commit() { return CommitData::make(header(), Blob{1, 2, 3}); }
// Two presence flags stand in a row here: the first for the commit data, the second, inside
// kHeaderBody, for its header. They vary separately, as commit data without a header is written as
// true, false and then the blob.
const std::string kCommitBody = w::boolean(true) + kHeaderBody + w::blob({1, 2, 3});

// Fills two of the members and leaves the others empty, so the body shows where each count stands:
// the clubs' count is the second of the six, and the memberships' is the sixth.
DefinitionsExtendInfo extendInfo() {
    DefinitionsExtendInfo made;
    made.clubRuntimeIds = {uuid(kC)};
    // The members are named as kI then kA, and the body expects kA then kI, so the order of
    // insertion does not reach the wire.
    made.memberships[uuid(kC)] = {uuid(kI), uuid(kA)};
    return made;
}
// The memberships come last on the wire, though third in memory.
const std::string kExtendInfoBody = w::u64(0) + w::u64(1) + w::uuid(kC) + w::u64(0) + w::u64(0) + w::u64(0) +
                                    w::u64(1) + w::uuid(kC) + w::u64(2) + w::uuid(kA) + w::uuid(kI);

// One parameter is a builtin type and the other a structure, since the two are written
// differently. The constant below stops after the structure's code; serviceBody adds Point's
// runtime id and then the 9 for the int64 result, because the id has to be asked of the registry.
std::shared_ptr<FunctionPrototype> addPrototype() {
    return FunctionPrototype::make("add", {{"a", TypeInt64::instance()}, {"p", pointType()}}, TypeInt64::instance());
}
// int64 is its code alone; a structure its code and runtime id.
const std::string kAddBody = w::text("add") + w::u64(2) + w::text("a") + w::u8(9) + w::text("p") + w::u8(28);

// One pool of each sort, so both lists of the reply hold an entry. The prototype in the plain pool
// uses Point from the same registry that is passed to the packet; a type from elsewhere could not
// be found again by its runtime id when the reply is decoded.
std::shared_ptr<RPCPacketReturnService> service() {
    auto plain = ServiceRemoteFunctionPool::make(
        uuid(kA), "maths", {ServiceRemoteFunctionPoolFunction::make(addPrototype(), "adds")}, "pool doc");
    // The leading true marks the function as mutating. It is written ahead of the function's
    // documentation, and a decoded function gives it back through isMutable().
    auto stateful = ServiceRemoteAttachmentFunctionPool::make(
        uuid(kC), "docs",
        {ServiceRemoteAttachmentFunctionPoolFunction::make(
            true, FunctionPrototype::make("touch", {}, TypeInt64::instance()), "touches")},
        "");
    // The registry goes first and the pools after it, both here and in the body, so the types are
    // known by the time a prototype refers to one.
    return RPCPacketReturnService::make(registry(), {plain}, {stateful});
}
// Spells the reply for service() by hand. After the registry comes a count of plain pools, then
// each pool's id, name, documentation and function count, and for each function its documentation
// ahead of its prototype. The attachment pools follow in the same shape, with the mutating flag
// added before the documentation.
std::string serviceBody() {
    // The prototype is put together from two parts: kAddBody ends in the structure's code, the
    // runtime id completes that parameter, and the u8(9) after it is the result type. Splitting
    // them otherwise would shift every value that follows.
    return registryBody() + w::u64(1) + w::uuid(kA) + w::text("maths") + w::text("pool doc") + w::u64(1) +
           w::text("adds") + kAddBody + w::uuid(pointType()->runtimeId().encoded()) + w::u8(9) + w::u64(1) +
           w::uuid(kC) + w::text("docs") + w::text("") + w::u64(1) + w::boolean(true) + w::text("touches") +
           w::text("touch") + w::u64(0) + w::u8(9);
}

// The host comes before the process here and on the wire, while the shown text turns them round as
// pid(7)@far-host. The negative code checks that the 32-bit field keeps its sign.
Error remoteError() { return Error("far-host", "pid(7)", "Korvid.Remote", "KeyErrors", -1, "no key"); }

// One packet with all that is expected of it. The expectations are literals or hand-built strings
// rather than values asked of the packet, so that an error made alike in encoding and decoding
// still shows.
struct Row {
    // The name is spelled out because it does not always follow the class:
    // RPCPacketCallHeadCommitIds is called CallCommitHeadIds, and RPCPacketCallCreateCommitData is
    // called CreateCommitData.
    std::string name;
    // The packet's kind as text. Rows for the same class repeat it, since they differ only in
    // their values.
    std::string kind;
    // Held through the base class, so the tests reach the concrete packet by its virtual functions
    // and need no code per class.
    std::shared_ptr<RPCPacket> packet;
    // The decoder of the row's own class. The tests call it directly, with no lookup by kind in
    // between, so a body is read as the class that the row names.
    RPCPacketDecoder decode;
    // The expected body in hex, without the header. It serves twice: as what encoding must give,
    // and as the input for decoding.
    std::string body;
    // The exact text shown for the packet. Contents of blobs appear only as sizes: the blobs {5},
    // {6} and {7, 7} of the insertion row are shown as pb=1, tb=1 and vb=2.
    std::string representation;
};

// The class is deduced from the pointer that make returns, and from it the decoder is chosen, so
// packet and decoder cannot be mismatched. This needs the concrete pointer type: one already
// converted to the base class would select the base's decode instead.
template <class Packet>
Row row(const std::string& name, const std::string& kind, std::shared_ptr<Packet> packet, std::string body,
        std::string representation) {
    // The concrete pointer turns into one to the base class at this point, after Packet has been
    // deduced; nothing later in a row knows the static type.
    return Row{name, kind, std::move(packet), &Packet::decode, std::move(body), std::move(representation)};
}

// Builds the whole table anew on each call, so the tests that walk it share no packets. A class
// has several rows where its encoding branches: present and absent optionals, null records, empty
// sets and enumeration values without a name. A new packet class needs a row here to be covered by
// both table tests.
std::vector<Row> rows() {
    // Bodies of a single id, shared by the many packets that carry one blob id, commit id or UUID
    // as their first or only field.
    const std::string b1 = w::blobId(kB1);
    const std::string k1 = w::commitId(kK1);
    const std::string a = w::uuid(kA);
    // Named in descending order although a set does not keep that order. The set is const, so the
    // rows pass std::set(twoBlobs), which deduces a set of the same element type and copies it,
    // leaving this one unchanged for the next row.
    const std::set<BlobId> twoBlobs{blobId(kB2), blobId(kB1)};
    // A set is its 64-bit element count followed by the elements in ascending order: 2, then the
    // id beginning with 01, then the one beginning with f1.
    const std::string twoBlobsBody = w::u64(2) + w::blobId(kB1) + w::blobId(kB2);
    // Ids given in descending order travel ascending.
    const std::string twoCommitsBody = w::u64(2) + w::commitId(kK2) + k1;
    // A lambda rather than a constant: each call gives a fresh temporary, which a make function
    // may take over without affecting the next row.
    auto twoCommits = [&] { return std::set<CommitId>{commitId(kK1), commitId(kK2)}; };
    // Kept in a local so that the packet row reads as one line; the fields it must show are
    // spelled again by hand in that row.
    const Error error = remoteError();
    return {
        // The shared database operations.
        row("CallBeginTransaction", "41ab4790-010a-440b-98ff-b808a97a2797",
            RPCPacketCallBeginTransaction::make(TransactionMode::Immediate), w::u8(1),
            "CallBeginTransaction(Immediate)"),
        row("CallBeginTransaction", "41ab4790-010a-440b-98ff-b808a97a2797",
            RPCPacketCallBeginTransaction::make(static_cast<TransactionMode>(3)), w::u8(3),
            "CallBeginTransaction(?\?\?)"),
        row("CallCommit", "8481378c-8031-44ec-bfa5-6a5278bc6f04", RPCPacketCallCommit::make(), "", "CallCommit"),
        row("CallRollback", "07643e11-5878-4b71-b315-4aa4c1396cfa", RPCPacketCallRollback::make(), "", "CallRollback"),
        row("CallInTransaction", "48b1072d-7c9e-4c3a-8615-6d02eb06dac4", RPCPacketCallInTransaction::make(), "",
            "CallInTransaction"),
        row("CallDataVersion", "61f9236e-52e5-493c-a0c3-e0d76a492df6", RPCPacketCallDataVersion::make(), "",
            "CallDataVersion"),
        row("CallPath", "370d2c1b-5281-44ef-98ae-8152f62e50c6", RPCPacketCallPath::make(), "", "CallPath"),
        row("CallCodecName", "dca55759-86c3-446a-b4f7-ab88a7dc1c0f", RPCPacketCallCodecName::make(), "",
            "CallCodecName"),
        row("CallUUId", "a85e8540-cd9c-40a6-9b29-a5080107fee9", RPCPacketCallUUId::make(), "", "CallUUId"),
        row("CallDocumentation", "6a82da1c-9ce6-4696-a68f-e5cc53bbdb4c", RPCPacketCallDocumentation::make(), "",
            "CallDocumentation"),
        row("CallDefinitions", "375fab9b-2ef0-4523-8558-41ae720d719c", RPCPacketCallDefinitions::make(), "",
            "CallDefinitions"),
        row("CallExtendDefinitions", "3f969b7e-1a36-4233-9d2a-4b049330f28d",
            RPCPacketCallExtendDefinitions::make(registry()), w::boolean(true) + registryBody(),
            "CallExtendDefinitions"),
        row("CallExtendDefinitions", "3f969b7e-1a36-4233-9d2a-4b049330f28d",
            RPCPacketCallExtendDefinitions::make(nullptr), w::boolean(false), "CallExtendDefinitions"),
        row("CallDefinitionsHexDigest", "22fe6e16-6494-4679-b731-f3241301d49e",
            RPCPacketCallDefinitionsHexDigest::make(), "", "CallDefinitionsHexDigest"),
        row("CallBlobStatistics", "fa3cec40-4267-46bf-bf4d-ec3cdf7623d3", RPCPacketCallBlobStatistics::make(), "",
            "CallBlobStatistics"),
        row("CallBlobIds", "5d5d26d7-3f82-4bbb-9255-b59e93077d65", RPCPacketCallBlobIds::make(), "", "CallBlobIds"),
        row("CallBlobInfo", "9726c7c8-f7a6-4d62-8a57-14a0bd12d241", RPCPacketCallBlobInfo::make(blobId(kB1)), b1,
            "CallBlobInfo(" + kB1 + ")"),
        row("CallBlobInfos", "737a7dd1-9e8a-41ef-8e20-087e70d2aef0", RPCPacketCallBlobInfos::make(std::set(twoBlobs)),
            twoBlobsBody, "CallBlobInfos(count=2)"),
        row("CallBlobInfos", "737a7dd1-9e8a-41ef-8e20-087e70d2aef0", RPCPacketCallBlobInfos::make({}), w::u64(0),
            "CallBlobInfos(count=0)"),
        row("CallBlob", "68422c3c-5687-4613-ba55-858d84db51d7", RPCPacketCallBlob::make(blobId(kB1)), b1,
            "CallBlob(" + kB1 + ")"),
        row("CallBlobRead", "35a21530-bc00-43b0-a838-8dd9c8447d32", RPCPacketCallBlobRead::make(-5, 0),
            w::i64(-5) + w::u64(0), "CallBlobRead(rowId=-5, size=0)"),
        row("CallCreateBlobWithId", "582ad65a-c637-4d28-8583-de843c0105d4",
            RPCPacketCallCreateBlobWithId::make(blobId(kB1), kFloat3, Blob{1, 2, 3}),
            b1 + kFloat3Body + w::blob({1, 2, 3}),
            "CallCreateBlobWithId(blobId=" + kB1 + ", blobLayout=float-3, size=3)"),
        row("CallBlobStreamCreate", "2e082567-667f-4aff-8bf5-acb870ba7fac",
            RPCPacketCallBlobStreamCreate::make(kFloat3, 12), kFloat3Body + w::u64(12),
            "CallBlobStreamCreate(blobLayout=float-3, size=12)"),
        row("CallBlobStreamWrite", "6b2bc841-475f-45f4-8acb-d396eae19be6",
            RPCPacketCallBlobStreamWrite::make(uuid(kA), Blob{1, 2}, 7), a + w::blob({1, 2}) + w::u64(7),
            "CallBlobStreamWrite(streamId={" + kA + "}, size=2, offset=7)"),
        row("CallBlobStreamClose", "b1357c29-31e8-4d97-b375-6964b1d0c9fa",
            RPCPacketCallBlobStreamClose::make(uuid(kA), blobId(kB1)), a + b1,
            "CallBlobStreamClose(streamId={" + kA + "}, blobId=" + kB1 + ")"),
        row("CallBlobStreamDelete", "59846c5f-2689-4283-8f27-6632f5f1398f",
            RPCPacketCallBlobStreamDelete::make(uuid(kA)), a, "CallBlobStreamDelete(streamId={" + kA + "})"),
        row("CallCreateZeroBlob", "cb0e4108-87c8-43a7-9952-0310038a5f68",
            RPCPacketCallCreateZeroBlob::make(blobId(kB1), kFloat3, 12), b1 + kFloat3Body + w::u64(12),
            "CallCreateZeroBlob(blobId=" + kB1 + ", blobLayout=float-3, size=12)"),
        // A layout from a peer that names no data type is carried and shown.
        row("CallCreateZeroBlob", "cb0e4108-87c8-43a7-9952-0310038a5f68",
            RPCPacketCallCreateZeroBlob::make(blobId(kB1), BlobLayout(static_cast<BlobLayout::DataType>(200), 3), 12),
            b1 + w::u8(200) + w::u8(3) + w::u64(12),
            "CallCreateZeroBlob(blobId=" + kB1 + ", blobLayout=?\?\?-3, size=12)"),
        row("CallWriteBlob", "52554730-81dc-486e-954b-44d0794d1717",
            RPCPacketCallWriteBlob::make(blobId(kB1), Blob{}, 5), b1 + w::blob({}) + w::u64(5),
            "CallWriteBlob(blobId=" + kB1 + ", size=0, offset=5)"),
        row("CallFreezeBlob", "8a55f1bc-46c6-4116-a539-95c846518a3d", RPCPacketCallFreezeBlob::make(blobId(kB1)), b1,
            "CallFreezeBlob(blobId=" + kB1 + ")"),
        row("CallReadBlob", "33662ad9-ec6b-4cf1-a480-8af4fd02e77b", RPCPacketCallReadBlob::make(blobId(kB1), 4, 8),
            b1 + w::u64(4) + w::u64(8), "CallReadBlob(blobId=" + kB1 + ", size=4, offset=8)"),
        row("CallDelBlob", "35c18953-7e46-49d7-9412-2497d9ba8c38", RPCPacketCallDelBlob::make(blobId(kB1)), b1,
            "CallDelBlob(" + kB1 + ")"),

        // The commit database operations.
        row("CallUnknownBlobIds", "56f20d5f-bf61-4dea-abf2-398fdac2ed58",
            RPCPacketCallUnknownBlobIds::make(std::set(twoBlobs)), twoBlobsBody, "CallUnknownBlobIds(count=2)"),
        row("CallBlobDatas", "35b34bef-c28d-40c3-9b95-92141e956987", RPCPacketCallBlobDatas::make({blobId(kB1)}),
            w::u64(1) + b1, "CallBlobDatas(count=1)"),
        // A null entry is its flag alone, and is counted.
        row("CallCreateBlobs", "fabdf065-e34e-4481-84c4-db1c89d4a917",
            RPCPacketCallCreateBlobs::make({data(), nullptr}), w::u64(2) + kDataBody + w::boolean(false),
            "CallCreateBlobs(count=2)"),
        row("CallCommitIds", "1eae023a-2386-4ab7-be24-fa9afac3f3a1", RPCPacketCallCommitIds::make(), "",
            "CallCommitIds"),
        row("CallCommitHeadIds", "29bf7ed0-f9d7-4ba9-b099-6d93f424cc22", RPCPacketCallHeadCommitIds::make(), "",
            "CallCommitHeadIds"),
        row("CallChildrenCommitIds", "47778c09-18f5-4e6e-b62d-c0ed01639e81",
            RPCPacketCallChildrenCommitIds::make(commitId(kK1)), k1, "CallChildrenCommitIds(" + kK1 + ")"),
        row("CallNephewCommitIds", "31916f86-d3e3-4b08-b1a6-9b3ed7b5b899",
            RPCPacketCallNephewCommitIds::make(commitId(kK1)), k1, "CallNephewCommitIds(" + kK1 + ")"),
        row("CallFirstCommitId", "9be03670-6a0f-45d3-a21b-508e7ce17292", RPCPacketCallFirstCommitId::make(), "",
            "CallFirstCommitId"),
        row("CallLastCommitId", "695d8da5-7eb2-4c23-92f1-9a4259eb8cb1", RPCPacketCallLastCommitId::make(), "",
            "CallLastCommitId"),
        row("CallCommitExists", "534724df-b006-4173-815f-f0e1369bcbfe", RPCPacketCallCommitExists::make(commitId(kK1)),
            k1, "CallCommitExists(" + kK1 + ")"),
        row("CallCommitHeader", "4490628e-bf12-41da-bf6d-8e0ea8ed931f", RPCPacketCallCommitHeader::make(commitId(kK1)),
            k1, "CallCommitHeader(" + kK1 + ")"),
        row("CreateCommitData", "b41eda68-c925-4169-a938-a53af51837d2", RPCPacketCallCreateCommitData::make(commit()),
            kCommitBody, "CreateCommitData(" + kK1 + ", first,...)"),
        // Absent records from a hostile peer show the name alone.
        row("CreateCommitData", "b41eda68-c925-4169-a938-a53af51837d2", RPCPacketCallCreateCommitData::make(nullptr),
            w::boolean(false), "CreateCommitData"),
        row("CreateCommitData", "b41eda68-c925-4169-a938-a53af51837d2",
            RPCPacketCallCreateCommitData::make(CommitData::make(nullptr, Blob{})),
            w::boolean(true) + w::boolean(false) + w::blob({}), "CreateCommitData"),
        row("CallCommitData", "d50b10a1-28d1-4461-bdac-61569b5c5e8b", RPCPacketCallCommitData::make(commitId(kK1)), k1,
            "CallCommitData(" + kK1 + ")"),
        row("CallCommitDatas", "51a9841a-ea15-4c9a-921f-e20b8cc037f0", RPCPacketCallCommitDatas::make(twoCommits()),
            twoCommitsBody, "CallCommitDatas(count=2)"),
        row("CallCommitDataAll", "738852e8-e797-4385-9bef-1e0c922180b6", RPCPacketCallCommitDataAll::make(), "",
            "CallCommitDataAll"),
        row("CallDeleteCommit", "2be08c62-343b-478c-b59b-4b6e5c754fc9", RPCPacketCallDeleteCommit::make(commitId(kK1)),
            k1, "CallDeleteCommit(" + kK1 + ")"),
        row("CallResetCommits", "2a1483c7-d624-461b-80e8-b50e8221ecc4", RPCPacketCallResetCommits::make(), "",
            "CallResetCommits"),
        row("CallCommitSyncData", "17add7d7-e22c-4648-a426-1a60ecd59659",
            RPCPacketCallCommitSyncData::make(twoCommits()), twoCommitsBody, "CallCommitSyncData(count=2)"),

        // Documents and connections; keys and documents are never shown.
        row("CallKeysInAttachment", "3c5cb735-928e-4e80-bc46-954dc87cd52b",
            RPCPacketCallKeysInAttachment::make(uuid(kA)), a, "CallKeysInAttachment({" + kA + "})"),
        row("CallHasInAttachment", "c3b724b3-68c9-4a86-90f9-e8ddb5c2ea23",
            RPCPacketCallHasInAttachment::make(uuid(kA), key()), a + kKeyBody, "CallHasInAttachment({" + kA + "})"),
        row("CallGetInAttachment", "192b4990-0908-4ef4-9a82-1671851a07de",
            RPCPacketCallGetInAttachment::make(uuid(kA), key()), a + kKeyBody, "CallGetInAttachment({" + kA + "})"),
        row("CallSetInAttachment", "65d59112-2473-43d2-869e-4425d55bfed8",
            RPCPacketCallSetInAttachment::make(uuid(kA), key(), Blob{9}), a + kKeyBody + w::blob({9}),
            "CallSetInAttachment({" + kA + "})"),
        row("CallDelInAttachment", "59bfaf69-26c7-496a-aac7-18829818a668",
            RPCPacketCallDelInAttachment::make(uuid(kA), key()), a + kKeyBody, "CallDelInAttachment({" + kA + "})"),
        row("CallDatabases", "6f9c1c93-4c7c-417a-a71c-9ea13cad530f", RPCPacketCallDatabases::make(), "",
            "CallDatabases"),
        row("CallSetDatabase", "f1a042e0-bbbd-47be-ab91-c8ed70ccc9fe", RPCPacketCallSetDatabase::make("main"),
            w::text("main"), "CallSetDatabase(main)"),
        row("CallSetDatabase", "f1a042e0-bbbd-47be-ab91-c8ed70ccc9fe", RPCPacketCallSetDatabase::make(""), w::text(""),
            "CallSetDatabase()"),
        row("CallPing", "4699f1b4-1efb-4163-a5fb-3b8bd69aafcc", RPCPacketCallPing::make(), "", "CallPing"),
        row("CallUploadData", "612d3514-b175-489a-91a8-d82c6ce9ed13", RPCPacketCallUploadData::make(3),
            w::blob({0, 0, 0}), "CallUploadData(size=3)"),
        row("CallUploadData", "612d3514-b175-489a-91a8-d82c6ce9ed13", RPCPacketCallUploadData::make(0), w::blob({}),
            "CallUploadData(size=0)"),
        row("CallDownloadData", "20d3e400-612d-48bf-a929-a1d3c24d6f2c", RPCPacketCallDownloadData::make(3), w::u64(3),
            "CallDownloadData(size=3)"),

        // The error packet.
        row("ThrowError", "896e5f57-3c80-4778-b57b-d7e5b1347644", RPCPacketThrowError::make(error),
            w::text("far-host") + w::text("pid(7)") + w::text("Korvid.Remote") + w::text("KeyErrors") + w::i32(-1) +
                w::text("no key"),
            "ThrowError([pid(7)@far-host]:Korvid.Remote:KeyErrors:-1:no key)"),

        // The replies.
        row("ReturnBlob", "64656673-ea6e-4273-9f2b-1b698302b8b6", RPCPacketReturnBlob::make(Blob{1, 2, 3}),
            w::blob({1, 2, 3}), "ReturnBlob(size=3)"),
        row("ReturnBlobInfo", "9ae34674-7127-4dc3-9de1-d3ad9f5a3945", RPCPacketReturnBlobInfo::make(info()), kInfoBody,
            "ReturnBlobInfo"),
        row("ReturnBlobInfo", "9ae34674-7127-4dc3-9de1-d3ad9f5a3945", RPCPacketReturnBlobInfo::make(nullptr),
            w::boolean(false), "ReturnBlobInfo"),
        row("ReturnBlobStatistics", "0601d135-c3d8-485c-9db9-83a588286b49",
            RPCPacketReturnBlobStatistics::make(BlobStatistics::make(2, 30, 10, 20)),
            w::boolean(true) + w::u64(2) + w::u64(30) + w::u64(10) + w::u64(20), "ReturnBlobStatistics"),
        row("ReturnBool", "b0a14f40-b9b6-47ee-a08a-ebbe0333c688", RPCPacketReturnBool::make(true), w::boolean(true),
            "ReturnBool(true)"),
        row("ReturnBool", "b0a14f40-b9b6-47ee-a08a-ebbe0333c688", RPCPacketReturnBool::make(false), w::boolean(false),
            "ReturnBool(false)"),
        row("ReturnCommitData", "49fab78b-29d4-424e-bbb3-b0dbcf89efd2", RPCPacketReturnCommitData::make(commit()),
            kCommitBody, "ReturnCommitData"),
        row("ReturnCommitHeader", "3cbf3294-6bb9-4265-8172-fc7af62f1d09", RPCPacketReturnCommitHeader::make(header()),
            kHeaderBody, "ReturnCommitHeader"),
        row("ReturnCommitSyncData", "a5118032-425a-4f13-b7a6-43d7fa991e00",
            RPCPacketReturnCommitSyncData::make(CommitSyncData::make("StreamBinary", "d1", {commit(), nullptr})),
            w::boolean(true) + w::text("StreamBinary") + w::text("d1") + w::u64(2) + kCommitBody + w::boolean(false),
            "ReturnCommitSyncData"),
        row("ReturnDefinitions", "c094c109-47a8-4829-81d4-3d54c8355f3a", RPCPacketReturnDefinitions::make(registry()),
            w::boolean(true) + registryBody(), "ReturnDefinitions"),
        row("ReturnDefinitionsExtendInfo", "a440a17e-bac4-4d92-917a-7b234b7a9514",
            RPCPacketReturnDefinitionsExtendInfo::make(extendInfo()), kExtendInfoBody, "ReturnDefinitionsExtendInfo"),
        row("ReturnDefinitionsExtendInfo", "a440a17e-bac4-4d92-917a-7b234b7a9514",
            RPCPacketReturnDefinitionsExtendInfo::make(DefinitionsExtendInfo()),
            w::u64(0) + w::u64(0) + w::u64(0) + w::u64(0) + w::u64(0) + w::u64(0), "ReturnDefinitionsExtendInfo"),
        row("ReturnInt64", "62ae3b93-a530-43cc-a63d-aeaa528ad52d", RPCPacketReturnInt64::make(-5), w::i64(-5),
            "ReturnInt64(-5)"),
        row("ReturnOptionalBlob", "e4d771f5-7227-45fb-9e8e-10aa0822052d", RPCPacketReturnOptionalBlob::make(Blob{}),
            w::boolean(true) + w::blob({}), "ReturnOptionalBlob(size=0)"),
        row("ReturnOptionalBlob", "e4d771f5-7227-45fb-9e8e-10aa0822052d",
            RPCPacketReturnOptionalBlob::make(std::nullopt), w::boolean(false), "ReturnOptionalBlob(nil)"),
        row("ReturnOptionalCommitId", "b34c6b42-b9c4-4154-999a-8bd19312fba4",
            RPCPacketReturnOptionalCommitId::make(commitId(kK1)), w::boolean(true) + k1,
            "ReturnOptionalCommitId(" + kK1 + ")"),
        row("ReturnOptionalCommitId", "b34c6b42-b9c4-4154-999a-8bd19312fba4",
            RPCPacketReturnOptionalCommitId::make(std::nullopt), w::boolean(false), "ReturnOptionalCommitId(nil)"),
        row("ReturnOptionalString", "c05107e7-2503-4f37-aa1e-02d8061b8d64",
            RPCPacketReturnOptionalString::make(std::string("x")), w::boolean(true) + w::text("x"),
            "ReturnOptionalString(x)"),
        row("ReturnOptionalString", "c05107e7-2503-4f37-aa1e-02d8061b8d64",
            RPCPacketReturnOptionalString::make(std::nullopt), w::boolean(false), "ReturnOptionalString(nil)"),
        row("ReturnOptionalUUId", "802c0876-571a-4844-aa47-5344d808b9ce", RPCPacketReturnOptionalUUId::make(uuid(kA)),
            w::boolean(true) + a, "ReturnOptionalUUId({" + kA + "})"),
        row("ReturnOptionalUUId", "802c0876-571a-4844-aa47-5344d808b9ce",
            RPCPacketReturnOptionalUUId::make(std::nullopt), w::boolean(false), "ReturnOptionalUUId(nil)"),
        row("ReturnPong", "94a13ea5-0ba1-4baa-8d40-c7b35d9eedcf", RPCPacketReturnPong::make(), "", "ReturnPong"),
        row("ReturnService", "270c8bed-be84-40f1-b977-b2969f94c28b", service(), serviceBody(), "ReturnService"),
        row("ReturnService", "270c8bed-be84-40f1-b977-b2969f94c28b", RPCPacketReturnService::make(registry(), {}, {}),
            registryBody() + w::u64(0) + w::u64(0), "ReturnService"),
        row("ReturnSetOfBlobId", "c0d3592d-6602-4d2c-ab4c-d26ebd79ced6",
            RPCPacketReturnSetOfBlobId::make(std::set(twoBlobs)), twoBlobsBody, "ReturnSetOfBlobId(count=2)"),
        row("ReturnSetOfBlobId", "c0d3592d-6602-4d2c-ab4c-d26ebd79ced6", RPCPacketReturnSetOfBlobId::make({}),
            w::u64(0), "ReturnSetOfBlobId(count=0)"),
        row("ReturnSetOfCommitId", "6beb8e29-308b-484d-9306-237e1b405ee7",
            RPCPacketReturnSetOfCommitId::make(twoCommits()), twoCommitsBody, "ReturnSetOfCommitId(count=2)"),
        row("ReturnSetOfUUId", "3285d794-8e0b-4d35-92b0-abbf63d3c1db",
            RPCPacketReturnSetOfUUId::make({uuid(kC), uuid(kA)}), w::u64(2) + a + w::uuid(kC),
            "ReturnSetOfUUId(count=2)"),
        row("ReturnString", "a0af999c-566a-4e99-9530-fc27172eaaee", RPCPacketReturnString::make(""), w::text(""),
            "ReturnString()"),
        row("ReturnUUId", "eaf77e55-8613-4495-968d-c52ee5d2ee62", RPCPacketReturnUUId::make(uuid(kNil)), w::uuid(kNil),
            "ReturnUUId({" + kNil + "})"),
        row("ReturnValue", "95b9d325-600b-4955-8318-8e9434de16ac", RPCPacketReturnValue::make(Blob{4, 5}),
            w::blob({4, 5}), "ReturnValue(size=2)"),
        row("ReturnVectorOfBlobData", "5097682e-8a87-4410-9c63-1893abba8e96",
            RPCPacketReturnVectorOfBlobData::make({nullptr, data()}), w::u64(2) + w::boolean(false) + kDataBody,
            "ReturnVectorOfBlobData(count=2)"),
        row("ReturnVectorOfBlobInfo", "447db0b9-3307-4c93-b4fd-954e176f7a06",
            RPCPacketReturnVectorOfBlobInfo::make({info(), nullptr, info()}),
            w::u64(3) + kInfoBody + w::boolean(false) + kInfoBody, "ReturnVectorOfBlobInfo(count=3)"),
        row("ReturnVectorOfCommitData", "61848ea0-be00-421e-a0d0-555554cb13fe",
            RPCPacketReturnVectorOfCommitData::make({commit()}), w::u64(1) + kCommitBody,
            "ReturnVectorOfCommitData(count=1)"),
        row("ReturnVectorOfKey", "512304cd-5a9e-4fcd-84ff-959182206c7f", RPCPacketReturnVectorOfKey::make({key()}),
            w::u64(1) + kKeyBody, "ReturnVectorOfKey(count=1)"),
        row("ReturnVectorOfString", "667205eb-1a75-4a6d-bb6e-c0065c42af94",
            RPCPacketReturnVectorOfString::make({"b", "a"}), w::u64(2) + w::text("b") + w::text("a"),
            "ReturnVectorOfString(count=2)"),
        row("ReturnVoid", "2849cd83-ba8d-4619-9bd5-0100ed1d52f7", RPCPacketReturnVoid::make(), "", "ReturnVoid"),

        // The attachment requests of a service call.
        row("CallAttachmentGettingKeys", "691e5c6e-6bf9-4152-845b-71cef28afb3b",
            RPCPacketCallAttachmentGettingKeys::make(uuid(kA)), a, "CallAttachmentGettingKeys(a.RId={" + kA + "})"),
        row("CallAttachmentGettingHas", "5877564d-131e-42dc-b2e2-2fdc51f37739",
            RPCPacketCallAttachmentGettingHas::make(uuid(kA), key()), a + kKeyBody,
            "CallAttachmentGettingHas(" + kAttachmentKey + ")"),
        row("CallAttachmentGettingGet", "8b310ffe-54c8-4653-aebd-1e7f8c724a60",
            RPCPacketCallAttachmentGettingGet::make(uuid(kA), key()), a + kKeyBody,
            "CallAttachmentGettingGet(" + kAttachmentKey + ", cID={" + kC + "})"),
        row("CallAttachmentMutatingSet", "2c1caa68-5055-4f3c-9a7a-2ac5dbb11d50",
            RPCPacketCallAttachmentMutatingSet::make(uuid(kA), key(), Blob{1}, Blob{2, 3}),
            a + kKeyBody + w::blob({1}) + w::blob({2, 3}),
            "CallAttachmentMutatingSet(" + kAttachmentKey + ", tb=1, vb=2)"),
        row("CallAttachmentMutatingDiff", "4fcd2558-3051-47fa-965d-9b57535a03c2",
            RPCPacketCallAttachmentMutatingDiff::make(uuid(kA), key(), Blob{}, Blob{}, false),
            a + kKeyBody + w::blob({}) + w::blob({}) + w::boolean(false),
            "CallAttachmentMutatingDiff(" + kAttachmentKey + ", tb=0, vb=0, rec=0)"),
        row("CallAttachmentMutatingDiff", "4fcd2558-3051-47fa-965d-9b57535a03c2",
            RPCPacketCallAttachmentMutatingDiff::make(uuid(kA), key(), Blob{1}, Blob{1}, true),
            a + kKeyBody + w::blob({1}) + w::blob({1}) + w::boolean(true),
            "CallAttachmentMutatingDiff(" + kAttachmentKey + ", tb=1, vb=1, rec=1)"),
        row("CallAttachmentMutatingUpdate", "9cf2e99b-134d-41b5-9277-3dd8720458fe",
            RPCPacketAttachmentMutatingUpdate::make(uuid(kA), key(), Blob{}, Blob{1}, Blob{2, 2}),
            a + kKeyBody + w::blob({}) + w::blob({1}) + w::blob({2, 2}),
            "CallAttachmentMutatingUpdate(" + kAttachmentKey + ", pb=0, tb=1, vb=2)"),
        row("CallAttachmentMutatingUnionInSet", "b44f139b-a893-4e19-9cc9-7e126818bcd2",
            RPCPacketCallAttachmentMutatingUnionInSet::make(uuid(kA), key(), Blob{5}, Blob{}, Blob{}),
            a + kKeyBody + w::blob({5}) + w::blob({}) + w::blob({}),
            "CallAttachmentMutatingUnionInSet(" + kAttachmentKey + ", pb=1, tb=0, vb=0)"),
        row("CallAttachmentMutatingSubtractInSet", "de9b4573-952b-400e-a611-a47e15ef0f58",
            RPCPacketCallAttachmentMutatingSubtractInSet::make(uuid(kA), key(), Blob{5}, Blob{}, Blob{}),
            a + kKeyBody + w::blob({5}) + w::blob({}) + w::blob({}),
            "CallAttachmentMutatingSubtractInSet(" + kAttachmentKey + ", pb=1, tb=0, vb=0)"),
        row("CallAttachmentMutatingUnionInMap", "9af9664c-668b-4c85-a530-dc2ed84c3482",
            RPCPacketCallAttachmentMutatingUnionInMap::make(uuid(kA), key(), Blob{5}, Blob{}, Blob{}),
            a + kKeyBody + w::blob({5}) + w::blob({}) + w::blob({}),
            "CallAttachmentMutatingUnionInMap(" + kAttachmentKey + ", pb=1, tb=0, vb=0)"),
        row("CallAttachmentMutatingSubtractInMap", "bf1f16fd-7f5f-4aba-979c-73f954e607b8",
            RPCPacketCallAttachmentMutatingSubtractInMap::make(uuid(kA), key(), Blob{5}, Blob{}, Blob{}),
            a + kKeyBody + w::blob({5}) + w::blob({}) + w::blob({}),
            "CallAttachmentMutatingSubtractInMap(" + kAttachmentKey + ", pb=1, tb=0, vb=0)"),
        row("CallAttachmentMutatingUpdateInMap", "1abfb778-b6d0-47cf-8a26-5741b4d13513",
            RPCPacketCallAttachmentMutatingUpdateInMap::make(uuid(kA), key(), Blob{5}, Blob{}, Blob{}),
            a + kKeyBody + w::blob({5}) + w::blob({}) + w::blob({}),
            "CallAttachmentMutatingUpdateInMap(" + kAttachmentKey + ", pb=1, tb=0, vb=0)"),
        row("CallAttachmentMutatingInsertInXArray", "37e5f831-7e8c-4f35-ac9e-db596cd699f8",
            RPCPacketCallAttachmentMutatingInsertInXArray::make(uuid(kA), key(), Blob{5}, UUId::Invalid(), uuid(kC),
                                                                Blob{6}, Blob{7, 7}),
            a + kKeyBody + w::blob({5}) + w::uuid(kNil) + w::uuid(kC) + w::blob({6}) + w::blob({7, 7}),
            "CallAttachmentMutatingInsertInXArray(" + kAttachmentKey + ", pb=1, bp={" + kNil + "}, np={" + kC +
                "}, tb=1, vb=2)"),
        row("CallAttachmentMutatingUpdateInXArray", "c75fdc8e-395d-4ce5-bb7c-6952979cdb28",
            RPCPacketCallAttachmentMutatingUpdateInXArray::make(uuid(kA), key(), Blob{5}, uuid(kC), Blob{6},
                                                                Blob{7, 7}),
            a + kKeyBody + w::blob({5}) + w::uuid(kC) + w::blob({6}) + w::blob({7, 7}),
            "CallAttachmentMutatingUpdateInXArray(" + kAttachmentKey + ", pb=1, po={" + kC + "}, tb=1, vb=2)"),
        row("CallAttachmentMutatingRemoveInXArray", "b58e58c1-9591-46a6-be03-fac6063862ad",
            RPCPacketCallAttachmentMutatingRemoveInXArray::make(uuid(kA), key(), Blob{}, uuid(kC)),
            a + kKeyBody + w::blob({}) + w::uuid(kC),
            "CallAttachmentMutatingRemoveInXArray(" + kAttachmentKey + ", pb=0, po={" + kC + "})"),
        row("CallAttachmentFunction", "e3c6b1ea-c35c-4d4e-8554-fc9ff2711abf",
            RPCPacketCallAttachmentFunction::make(uuid(kA), "", Blob{1, 2}), a + w::text("") + w::blob({1, 2}),
            "CallAttachmentFunction"),

        // Functions and services.
        row("CallFunction", "29edfd8a-390f-44d2-aa66-552a560bd2ba",
            RPCPacketCallFunction::make(uuid(kA), "add", Blob{3}), a + w::text("add") + w::blob({3}), "CallFunction"),
        row("CallGetDatabase", "f32fae45-e777-41c9-bead-5472b3f85fbc", RPCPacketCallGetDatabase::make(), "",
            "CallGetDatabase"),
        // The definitions of a service packet have no presence flag.
        row("CallService", "7604dd0d-2460-461b-b98c-0816b80324d7", RPCPacketCallService::make(registry()),
            registryBody(), "CallService"),
    };
}

// What `encode` writes for the packet, as hex.
std::string bodyOf(const RPCPacket& packet) {
    // Encodes the body alone, so the kind never shows up in these bytes and is compared
    // separately. Comparing hex strings rather than blobs makes a mismatch readable in the test
    // output.
    return hexOf(encodePacketBody(StreamTokenBinaryCodec::instance(), packet));
}

// Each call makes its own decoder, so one attempt leaves no read position behind for the next. The
// row's function pointer decides the class; the bytes themselves do not say which packet they
// hold.
std::shared_ptr<RPCPacket> decoded(const Row& r, const Blob& body) {
    return r.decode(StreamTokenBinaryCodec::instance()->createDecoder(body));
}

} // namespace

// Each row goes both ways: the made packet is encoded and compared with the handwritten body, then
// that body is decoded and the result compared again. A plain round trip would pass if writer and
// reader had the same wrong order; the handwritten bytes in the middle rule that out.
TEST(RPCPackets, EveryClassEncodesDecodesAndShowsAsWritten) {
    for (const Row& r : rows()) {
        // All rows run in one test, so the trace names the row in a failure message. The
        // representation is used rather than the name because it also tells apart most rows of the
        // same class.
        SCOPED_TRACE(r.representation);
        EXPECT_EQ(r.packet->name(), r.name);
        // The kind is compared as text with the table, so an id changed by accident in a packet
        // class fails here even though both directions would still agree with each other.
        EXPECT_EQ(r.packet->kind().encoded(), r.kind);
        EXPECT_EQ(bodyOf(*r.packet), r.body);
        EXPECT_EQ(r.packet->representation(), r.representation);

        // Decoding starts from the table's bytes and not from what the encoder just produced, so a
        // fault in the encoder cannot hide or cause one in the decoder.
        const Blob body = w::bytesOfHex(r.body);
        const auto back = decoded(r, body);
        // The lines below dereference the result, so a null must end the test here; an EXPECT
        // would go on into a null pointer. Rows after this one are then not run.
        ASSERT_NE(back, nullptr);
        // typeid of the dereferenced pointers gives the dynamic classes. The bytes cannot settle
        // this: CallBlobInfo and CallFreezeBlob both have a body of just one blob id, so a decoder
        // that built the wrong class could still give the same body.
        EXPECT_EQ(typeid(*back), typeid(*r.packet));
        EXPECT_EQ(back->kind(), r.packet->kind());
        EXPECT_EQ(back->name(), r.name);
        // Encoding the decoded packet shows that each field on the wire was kept, including those
        // that the representation leaves out, such as keys and blob contents.
        EXPECT_EQ(bodyOf(*back), r.body);
        EXPECT_EQ(back->representation(), r.representation);

        // Bytes after the last field are not looked at.
        Blob longer = body;
        // One extra byte goes after a complete body. The decoded packet must encode to the
        // original body again, so the byte is neither an error nor taken into a field.
        longer.push_back(0x2a);
        EXPECT_EQ(bodyOf(*decoded(r, longer)), r.body);
    }
}

// Runs the damaged forms of each row's body through the same decoders: first every truncation,
// then a wrong type at the front. A decoder that skips a read or supplies a default for a missing
// value would be caught by the first part.
TEST(RPCPackets, TruncatedOrMistypedBodiesFailWithTheStreamsErrors) {
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.representation);
        // Starting from the complete, valid body means that the one change made below is the only
        // reason left for a failure.
        const Blob body = w::bytesOfHex(r.body);
        // Every shorter prefix ends in an Error, never in a packet read from
        // bytes that are not there.
        for (std::size_t size = 0; size < body.size(); ++size) {
            // A body of n bytes gives n prefixes, from 0 to n - 1 bytes; the full length is left
            // out because it decodes. Each prefix is a copy in a blob of its own, so the missing
            // bytes are not lying behind it where an overlong read could find them.
            const Blob prefix(body.begin(), body.begin() + size);
            // Only the type Error is asked for here, with no domain or code. The length is added
            // to the message, since the row's trace alone would not tell which cut failed.
            EXPECT_THROW(decoded(r, prefix), Error) << size;
        }
        // A packet without fields has no prefix and no first byte. The loop above has then done
        // nothing, and body[0] below would be out of range.
        if (body.empty())
            continue;
        // A first value of another type than the first field: code 11.
        Blob mistyped = body;
        // The first byte is the type code of the first value. It becomes 0x0e, or 0x0f where it
        // already was 0x0e, so it differs from the right code in every row. The length and the
        // other bytes stay as they were, which leaves the type as the cause of the error.
        mistyped[0] = mistyped[0] == 0x0e ? 0x0f : 0x0e;
        // The lambda drops the decoded packet, as only the error matters here; unlike the
        // prefixes, this case checks what the error says.
        const Error e = KorvidTest::caught([&] { decoded(r, mistyped); });
        EXPECT_EQ(e.domain(), "StreamErrors");
        EXPECT_EQ(e.code(), 11);
    }
}

// Making such a packet with null definitions works; the refusal comes when it is encoded. The
// contrast is CallExtendDefinitions, where null is a legal value written as a false flag. A
// service body has no such flag, so a null there would have no encoding.
TEST(RPCPackets, AbsentDefinitionsOfAServicePacketAreRefusedWhenEncoding) {
    // The base class as element type lets the two classes share one loop. They are the two packets
    // in the table whose definitions are written without a flag.
    const std::vector<std::shared_ptr<RPCPacket>> packets{RPCPacketCallService::make(nullptr),
                                                          RPCPacketReturnService::make(nullptr, {}, {})};
    for (const auto& packet : packets) {
        // Encoding is what has to throw here, so the hex that bodyOf would return is not used.
        const Error e = KorvidTest::caught([&] { bodyOf(*packet); });
        // The expected component is built from the packet's name: Korvid.RPCPacketCallService for
        // the first and Korvid.RPCPacketReturnService for the second. The code is handed back as
        // its own expectation and so stays open, while domain and message are fixed.
        KorvidTest::expectError(e, "Korvid.RPCPacket" + packet->name(), "ContainerErrors", e.code(),
                                "Unexpected null value [encode].");
    }
}

// Checks the objects behind the reply, which the table test sees only through their bytes: that
// names and texts land in the right members, and that a type in a prototype is linked to the
// packet's registry.
TEST(RPCPackets, ServiceDescriptionsResolveTheirTypesInTheirOwnDefinitions) {
    // The handwritten body is used again, so the expectations below can be read off service() and
    // serviceBody() side by side.
    const Blob body = w::bytesOfHex(serviceBody());
    const auto back = std::dynamic_pointer_cast<RPCPacketReturnService>(
        RPCPacketReturnService::decode(StreamTokenBinaryCodec::instance()->createDecoder(body)));
    // The cast gives null for a packet of any other class, and everything below goes through this
    // pointer.
    ASSERT_NE(back, nullptr);
    const auto& pools = back->functionPools();
    // The count has to be asserted before pools[0] is used, as indexing an empty vector is
    // undefined.
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools[0]->uuid(), uuid(kA));
    EXPECT_EQ(pools[0]->name(), "maths");
    EXPECT_EQ(pools[0]->documentation(), "pool doc");
    // Functions are looked up by name within their pool, and the result is used at once.
    const auto add = pools[0]->check("add");
    EXPECT_EQ(add->documentation(), "adds");
    // The structure named in the prototype is the one of the packet's registry.
    const auto parameter = add->prototype()->parameters()[1].second;
    // The decoded registry is a separate object from the one registry() returns, so the structures
    // of the two can only be compared by runtime id.
    EXPECT_EQ(parameter->runtimeId(), pointType()->runtimeId());
    // Here the pointers themselves are compared: the parameter must be the very object held by the
    // decoded definitions, not an equal copy. This is why the definitions stand first in the body,
    // as a prototype can only be linked to types already read.
    EXPECT_EQ(parameter, back->definitions()->structures().front());
    const auto& stateful = back->attachmentFunctionPools();
    // The attachment pools form a list of their own, filled by the second count in the body, and
    // need the same guard before indexing.
    ASSERT_EQ(stateful.size(), 1u);
    // This is the flag that service() sets to true and that is written just before the function's
    // documentation.
    EXPECT_TRUE(stateful[0]->check("touch")->isMutable());
    // The prototype on the wire has no parameters, yet the text shows one. The attachmentMutating
    // parameter is supplied for display of a mutating function and is not part of the encoded
    // prototype.
    EXPECT_EQ(stateful[0]->check("touch")->representation(), "touch(attachmentMutating: attachmentMutating) -> int64");

    // A prototype naming one parameter twice does not decode.
    const std::string twice = registryBody() + w::u64(1) + w::uuid(kA) + w::text("p") + w::text("") + w::u64(1) +
                              w::text("") + w::text("f") + w::u64(2) + w::text("x") + w::u8(9) + w::text("x") +
                              w::u8(9) + w::u8(9) + w::u64(0);
    // The body is complete: one pool, one function f with two int64 parameters both called x, an
    // int64 result and no attachment pools. As its types and counts are all in order, the repeated
    // name is what makes decoding fail.
    const Error e = KorvidTest::caught([&] {
        RPCPacketReturnService::decode(StreamTokenBinaryCodec::instance()->createDecoder(w::bytesOfHex(twice)));
    });
    // The domain is that of functions and not of the stream, which shows that the bytes were
    // readable and the prototype was refused for its content.
    EXPECT_EQ(e.domain(), "FunctionErrors");
}

// A function of a pool costs 30 bytes (a text without documentation, a name
// of one character, no parameter, int64), and builds the function, its
// prototype and its entry in the pool's index: more than four times its
// bytes, so a limit of four times the body refuses a pool of them.
TEST(RPCPackets, WhatAServiceDescriptionBuildsCountsAgainstTheMemoryLimit) {
    // At 30 bytes each, 2000 functions come to 60,000 bytes, so the definitions and the pool's own
    // fields hardly count in the ratio of memory to body size.
    const uint64_t functions = 2000;
    // The body is put together as hex, two digits to a byte, so all sizes used below come from the
    // converted blob and not from this string.
    std::string pool = registryBody() + w::u64(1) + w::uuid(kA) + w::text("p") + w::text("") + w::u64(functions);
    // Every entry is the same function, name included. The pool still has to report all 2000, so
    // entries of one name are not merged in its list.
    for (uint64_t i = 0; i < functions; ++i)
        pool += w::text("") + w::text("f") + w::u64(0) + w::u8(9);
    // The last count closes the reply with no attachment pools; without it the body would be
    // truncated and fail for that reason instead of the limit.
    const Blob body = w::bytesOfHex(pool + w::u64(0));
    // One lambda serves both runs, and each call makes a new decoder, so the two differ only in
    // the budget scope that is active. The scope is not passed in: the decode finds it by itself.
    const auto decode = [&] {
        return RPCPacketReturnService::decode(StreamTokenBinaryCodec::instance()->createDecoder(body));
    };
    {
        // Without a second argument no memory limit is given. The scope lasts until the closing
        // brace, so it has ended before the limited one begins. It needs a name, since an unnamed
        // temporary would be gone before the decode.
        const DecodeBudget::Scope unlimited(body.size());
        // This run is the control: the same bytes decode in full, so the failure below comes from
        // the limit and not from the body.
        EXPECT_EQ(std::dynamic_pointer_cast<RPCPacketReturnService>(decode())->functionPools()[0]->functions().size(),
                  functions);
    }
    // With more than 60,000 bytes of body the limit is above 240,000. It must stay above what the
    // body's size alone would reach and below what the built objects are counted as; leaner
    // objects or a lower charge for them would need another factor.
    const DecodeBudget::Scope limited(body.size(), 4 * body.size());
    // The scope above is still open here and stays so to the end of the test, so the decode runs
    // under the limit.
    const Error e = KorvidTest::caught(decode);
    // The message is given as its own expectation, which leaves it to the check below; this line
    // fixes the component, the domain and the code 0.
    KorvidTest::expectError(e, "Korvid.StreamReadingHelper", "GeneralErrors", 0, e.message());
    // The text names both the size of the body and the limit, computed from the blob, so a change
    // in the registry's encoding does not break the test. It stops at the opening bracket because
    // what follows is not fixed here.
    const std::string refused = "the memory a decode of " + std::to_string(body.size()) +
                                " bytes builds exceeds its limit of " + std::to_string(4 * body.size()) + " bytes [";
    // Only the start of the message is compared, cut to the length of the expected text. If the
    // message is shorter, substr returns all of it and the comparison fails without an exception.
    EXPECT_EQ(e.message().substr(0, refused.size()), refused);
}

} // namespace KORVID_UNITY_ID
