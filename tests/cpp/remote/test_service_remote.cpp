// Tests of remote services: connecting learns the pools, function calls, and attachment functions.
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_PathEncoder.h"
#include "Korvid_ServiceRemote.h"
#include "Korvid_ServiceRemoteAttachmentFunctionPoolFunction.h"
#include "Korvid_ServiceRemoteFunctionPoolFunction.h"
#include "Korvid_ServiceRemoteRPCSideClient.h"
#include "Korvid_Socket.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEncoder.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"

#include "Korvid_TestDatabase.h"
#include "Korvid_TestKTLSource.h"
#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"
#include "remote/support/Korvid_TestDocumentRecorder.h"
#include "remote/support/Korvid_TestServiceHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace KORVID_UNITY_ID {


using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
using Host = KorvidTest::TestServiceHost;

namespace {

// The component of errors raised by the client itself; an error the host threw keeps the host's
// own component, such as Host.Maths.
const std::string kClient = "Korvid.ServiceRemoteRPCSideClient";
const UUId kMaths = UUId::parse("6b6f7276-6964-0000-0000-0000000000b1");
const UUId kStockPool = UUId::parse("6b6f7276-6964-0000-0000-0000000000b2");
// One concept, one structure and one attachment, so the fixture can pick each with at(0). The
// fields give the mutation requests their paths: count for a plain value, tags for a set, prices
// for a map.
const std::string kStoreKTL = "namespace Store {6b6f7276-6964-0000-0000-0000000000a1} {\n"
                              "    concept Item;\n"
                              "    struct Stock { string label; int64 count; set<string> tags; map<string, int64> prices; };\n"
                              "    attachment<Item, Stock> stock;\n"
                              "};\n";

// Parses the source into a new registry, so the host's definitions share no registry object with
// the caller's.
std::shared_ptr<Definitions> storeDefinitions() {
    auto definitions = Definitions::make();
    definitions->extend(Korvid::Test::parseKTL(kStoreKTL).definitions);
    return definitions;
}

std::shared_ptr<FunctionPrototype> prototype(const std::string& name, FunctionPrototype::Parameters parameters,
                                             std::shared_ptr<Type> returnType) {
    return FunctionPrototype::make(name, std::move(parameters), std::move(returnType));
}

// Values, types and paths travel inside packets as blobs. The three overloads use one binary
// codec, which has to be the one the receiving side decodes with.
Blob encoded(const std::shared_ptr<Value>& value) { return ValueEncoder::encode(value, StreamTokenBinaryCodec::instance()); }
Blob encoded(const std::shared_ptr<Type>& type) { return TypeEncoder::encode(type, StreamTokenBinaryCodec::instance()); }
Blob encoded(const std::shared_ptr<Path>& path) { return PathEncoder::encode(path, StreamTokenBinaryCodec::instance()); }

class ServiceRemoteTest : public ::testing::Test {
protected:
    // The pools only declare signatures; what a function does is the handler registered on the
    // host under the same name. Handlers for the maths functions are set here, those for the stock
    // functions by the tests that call them, before the call.
    void SetUp() override {
        hostDefinitions = storeDefinitions();
        stock = hostDefinitions->attachments().at(0);
        item = hostDefinitions->concepts().at(0);
        // The declared prototypes are what the client checks arguments against before it sends a
        // call.
        auto maths = ServiceRemoteFunctionPool::make(
            kMaths, "maths",
            {ServiceRemoteFunctionPoolFunction::make(
                 prototype("add", {{"a", TypeInt64::instance()}, {"b", TypeInt64::instance()}}, TypeInt64::instance()),
                 "adds"),
             ServiceRemoteFunctionPoolFunction::make(prototype("fail", {}, TypeInt64::instance()), ""),
             ServiceRemoteFunctionPoolFunction::make(prototype("wrong", {}, TypeInt64::instance()), "")},
            "sums");
        // The leading flag says whether the function may change documents. Only edit is declared
        // with true; sneak is declared with false although its handler sends a change, which is
        // how the refusal is provoked.
        auto stockPool = ServiceRemoteAttachmentFunctionPool::make(
            kStockPool, "stock",
            {ServiceRemoteAttachmentFunctionPoolFunction::make(false, prototype("count", {}, TypeInt64::instance()),
                                                               "reads"),
             ServiceRemoteAttachmentFunctionPoolFunction::make(true, prototype("edit", {}, TypeInt64::instance()),
                                                               "writes"),
             ServiceRemoteAttachmentFunctionPoolFunction::make(false, prototype("sneak", {}, TypeInt64::instance()),
                                                               "reads, then tries to write"),
             ServiceRemoteAttachmentFunctionPoolFunction::make(false, prototype("vanish", {}, TypeInt64::instance()),
                                                               "closes in mid-call")},
            "documents");
        // The socket lives in the fixture's temporary folder, so connect() has to name the same
        // file. The host is listening once this is built, before a test connects.
        host = std::make_unique<Host>(Socket::createPassiveLocal(folder.file("service.sock")), true, hostDefinitions,
                                      std::vector<std::shared_ptr<ServiceRemoteFunctionPool>>{maths},
                                      std::vector<std::shared_ptr<ServiceRemoteAttachmentFunctionPool>>{stockPool});
        // Answers with the sum of two int64 values: arguments 2 and 40 give a ReturnValue packet
        // holding the encoded 42.
        host->onFunction("add", [](const Host::Arguments& arguments) -> Host::Packet {
            return RPCPacketReturnValue::make(encoded(ValueInt64::make(ValueInt64::cast(arguments.at(0))->value() +
                                                                      ValueInt64::cast(arguments.at(1))->value())));
        });
        host->onFunction("fail", [](const Host::Arguments&) -> Host::Packet {
            return RPCPacketThrowError::make(Error::make("Host.Maths", "KeyErrors", -1, "no such thing"));
        });
        // A well-formed reply of a kind the client knows, but not one that may answer a function
        // call.
        host->onFunction("wrong", [](const Host::Arguments&) -> Host::Packet { return RPCPacketReturnBool::make(true); });
    }

    // Opens a new connection on every call and hands over the same caller registry, which a
    // successful connection extends.
    std::shared_ptr<ServiceRemote> connect() { return ServiceRemote::connectLocal(folder.file("service.sock"), caller); }

    // Builds a key whose instance id is zero except for its last byte: keyRecord(9) has the
    // instance id 00000000-0000-0000-0000-000000000009. The second half is the concept's runtime
    // id, so SetUp must have filled item.
    RPCKey keyRecord(uint8_t n) const {
        UUId::Bytes bytes{};
        bytes[15] = n;
        return {UUId(bytes), item->runtimeId()};
    }

    // Members are destroyed in reverse order, so the host goes before the definitions it was given
    // and before the folder holding its socket file.
    KorvidTest::TempFolder folder;
    std::shared_ptr<Definitions> hostDefinitions;
    std::shared_ptr<Attachment> stock;
    std::shared_ptr<TypeConcept> item;
    // Starts empty, so whatever it holds later was learned through a connection.
    std::shared_ptr<Definitions> caller = Definitions::make();
    std::unique_ptr<Host> host;
};

} // namespace

TEST_F(ServiceRemoteTest, ConnectingLearnsThePoolsAndExtendsTheCallersRegistry) {
    // Unblocks the signal first, so that finding it blocked two lines below shows that connecting
    // did it.
    Socket::blockSigPipe(false);
    auto service = connect();
    EXPECT_TRUE(Socket::isSigPipeBlocked());
    EXPECT_FALSE(service->isClosed());
    // The service keeps a registry of its own, equal in digest to the host's, while the caller's
    // registry is extended beside it: its attachments go from 0 to 1.
    EXPECT_NE(service->definitions(), caller);
    EXPECT_EQ(service->definitions()->hexDigest(), hostDefinitions->hexDigest());
    EXPECT_EQ(caller->attachments().size(), 1u);
    EXPECT_EQ(service->functionPools().size(), 1u);
    // Both lookups return the same shared pool, not two equal ones.
    EXPECT_EQ(service->queryFunctionPool("maths"), service->queryFunctionPoolById(kMaths));
    // The two kinds of pool are looked up separately: maths exists, but not as an attachment pool.
    // A query answers null for a missing pool where a check throws.
    EXPECT_EQ(service->queryAttachmentFunctionPool("maths"), nullptr);
    EXPECT_EQ(service->checkAttachmentFunctionPool("stock")->uuid(), kStockPool);
    expectError(caught([&] { service->checkFunctionPool("nothing"); }), kClient, "ServiceErrors", 2,
                "the pool named nothing is not registered.");
    // The id is that of a registered function pool, yet it is unknown among the attachment pools.
    // A missing id gives code 3, a missing name code 2.
    expectError(caught([&] { service->checkAttachmentFunctionPoolById(kMaths); }), kClient, "ServiceErrors", 3,
                "the pool with uuid " + kMaths.bracedRepresentation() + " is not registered.");
    EXPECT_TRUE(service->sockname().empty()); // an unbound UNIX client
    EXPECT_FALSE(service->peername().empty());
    // One request brought the pools and the definitions; the lookups above were answered from what
    // the client already held and sent nothing.
    EXPECT_EQ(host->received(), std::vector<std::string>{"CallService"});

    // Converts the connected service back to KTL, which shows that the learned pools and
    // definitions are complete enough to be written out as source definitions.
    const auto ktl = DefinitionsToKTLDefinitionsConverter::convertService(service);
    ASSERT_EQ(ktl->functionPools.size(), 1u);
    ASSERT_EQ(ktl->attachmentFunctionPools.size(), 1u);
    EXPECT_EQ(ktl->attachments.size(), 1u);
    EXPECT_EQ(ktl->structures.size(), 1u);

    // Closing ends the connection only: the learned pools can still be read afterwards.
    service->close();
    EXPECT_TRUE(service->isClosed());
    EXPECT_EQ(service->functionPools().size(), 1u);
}

TEST_F(ServiceRemoteTest, FunctionCallsAndTheirFailures) {
    auto service = connect();
    // The arguments are encoded, added by the host and decoded again: 2 + 40 = 42.
    EXPECT_EQ(ValueInt64::cast(service->call(kMaths, "add", {ValueInt64::make(2), ValueInt64::make(40)}))->value(), 42);

    // An error reply is rethrown with the host's component, domain and code. It leaves the
    // connection usable, since the next call still gets its answer from the host.
    const Error thrown = caught([&] { service->call(kMaths, "fail", {}); });
    expectError(thrown, "Host.Maths", "KeyErrors", -1, "no such thing");
    // ReturnBool can be decoded but answers no function call, hence code 10; a packet that cannot
    // be decoded at all gives code 1.
    expectError(caught([&] { service->call(kMaths, "wrong", {}); }), kClient, "RPCProtocolErrors", 10,
                "Expected return packet RPCPacketReturnValue|RPCPacketThrowError, got packet ReturnBool.");
    // Whatever the host sends next would be read as the next call's reply.
    EXPECT_TRUE(service->isClosed());

    // Refused before anything is sent.
    const auto sent = host->received().size();
    const UUId unknown = UUId::parse("6b6f7276-6964-0000-0000-0000000000ff");
    // The connection is already closed here, yet the errors are those of the lookups and argument
    // checks and not the socket's: the checks come before any use of the connection.
    expectError(caught([&] { service->call(unknown, "add", {}); }), kClient, "ServiceErrors", 3,
                "the pool with uuid " + unknown.bracedRepresentation() + " is not registered.");
    // The pool is found this time, so the refusal comes from the pool and carries its component.
    expectError(caught([&] { service->call(kMaths, "sub", {}); }), "Korvid.ServiceRemoteFunctionPool", "FunctionErrors",
                1, "unregistered function sub.");
    // One argument for two parameters fails on the count, before any type is looked at.
    EXPECT_EQ(caught([&] { service->call(kMaths, "add", {ValueInt64::make(1)}); }).code(), 10);
    const Error mistyped = caught([&] { service->call(kMaths, "add", {ValueInt64::make(1), ValueString::make("x")}); });
    EXPECT_EQ(mistyped.domain(), "TypeErrors");
    // The message locates the fault by function and parameter: the string was passed for b, the
    // second parameter of add.
    EXPECT_NE(mistyped.message().find("checkArguments.add.b"), std::string::npos) << mistyped.message();
    // None of the four refused calls reached the host.
    EXPECT_EQ(host->received().size(), sent);
}

// A kind the client's table lacks is no error the host threw: it may belong
// to no call, and the host's own reply would be read as the next call's.
TEST_F(ServiceRemoteTest, APacketOfAnUnknownKindDuringACallClosesTheConnection) {
    // The unreadable packet either precedes the reply the client is waiting for, or arrives as a
    // request the host makes while an attachment function runs.
    enum class Stray { BeforeTheReply, AsARequest };
    // Atomic because the test body sets it while the host's handlers read it, and the host serves
    // its connections concurrently with the body.
    std::atomic<Stray> stray{Stray::BeforeTheReply};
    // Supplies the packets sent ahead of a reply. In the AsARequest case it supplies none, so the
    // handler's own request is the only unreadable packet.
    host->onStray([&] {
        return stray == Stray::BeforeTheReply ? std::vector<Host::Packet>{Host::unknownPacket()}
                                              : std::vector<Host::Packet>{};
    });
    host->onAttachmentFunction("count", [&](const Host::Arguments&, Host::Exchange& exchange) -> Host::Packet {
        // The client answers no request of a kind it cannot read: it hangs up.
        if (stray == Stray::AsARequest && !exchange.ask(Host::unknownPacket()))
            return nullptr;
        // Reached in the BeforeTheReply case, where the condition above stops at its first half
        // and nothing is asked. The client should have failed on the stray packet before it could
        // take this 1 as its answer.
        return RPCPacketReturnValue::make(encoded(ValueInt64::make(1)));
    });
    auto documents = std::make_shared<KorvidTest::DocumentRecorder>(caller);
    // Function calls and attachment function calls are both covered, because during the latter the
    // client also has to read requests from the host.
    const struct {
        const char* name;
        Stray stray;
        std::function<void(ServiceRemote&)> call;
    } cases[] = {
        {"function, before its reply", Stray::BeforeTheReply,
         [](ServiceRemote& service) { service.call(kMaths, "add", {ValueInt64::make(0), ValueInt64::make(1)}); }},
        {"attachment function, before its reply", Stray::BeforeTheReply,
         [&](ServiceRemote& service) { service.call(documents, kStockPool, "count", {}); }},
        {"attachment function, as the host's request", Stray::AsARequest,
         [&](ServiceRemote& service) { service.call(documents, kStockPool, "count", {}); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Set before connecting, so the host's handlers see the right case from the first packet
        // on. Each case needs its own connection because the one before ended closed.
        stray = each.stray;
        auto service = connect();
        // Whichever way the packet arrives, the client reports its own decoding error with code 1.
        expectError(caught([&] { each.call(*service); }), kClient, "RPCProtocolErrors", 1,
                    "Unknown RPC packet ID " + Host::unknownKind.bracedRepresentation() + " [decode].");
        EXPECT_TRUE(service->isClosed());
        // No answer of the call before: the closed connection refuses.
        const Error refused = caught([&] { service->call(kMaths, "add", {ValueInt64::make(40), ValueInt64::make(2)}); });
        // The calls above would have left a reply of 1 unread, and this call asks for 40 + 2. An
        // error from the socket shows that neither number was taken from the connection.
        EXPECT_EQ(refused.component(), "Korvid.Socket") << refused.what();
    }
}

// A host that answers each call twice: the second reply belongs to no call,
// and is never any call's answer, whether it comes with the first reply or
// just before the next call is sent.
TEST_F(ServiceRemoteTest, AReplyOfNoCallClosesTheConnection) {
    // The 0 is expected nowhere: the replies the test looks for are the pairs given to onTwice
    // below.
    host->onAttachmentFunction("count", [](const Host::Arguments&, Host::Exchange&) -> Host::Packet {
        return RPCPacketReturnValue::make(encoded(ValueInt64::make(0)));
    });
    auto documents = std::make_shared<KorvidTest::DocumentRecorder>(caller);
    const std::function<int64_t(ServiceRemote&)> calls[] = {
        [](ServiceRemote& service) {
            return ValueInt64::cast(service.call(kMaths, "add", {ValueInt64::make(0), ValueInt64::make(1)}))->value();
        },
        [&](ServiceRemote& service) {
            return ValueInt64::cast(service.call(documents, kStockPool, "count", {}))->value();
        },
    };
    // The packet id is that of a perfectly ordinary value reply. It is refused for arriving when
    // no call is waiting for it, not for its kind.
    const std::string expected = "Expected return packet RPCPacketReturnValue|RPCPacketThrowError, got packetId " +
                                 RPCPacketReturnValue::packetKind.bracedRepresentation() + ".";
    // With 0 the second reply comes together with the first; with 50 it follows 50 milliseconds
    // later, after the first call has returned.
    for (const int later : {0, 50}) {
        for (const auto& call : calls) {
            SCOPED_TRACE("second reply after " + std::to_string(later) + " ms");
            // Numbers the calls so that a misplaced reply can be told by its value: the first call
            // is answered with 101 and 102, the second with 201 and 202.
            int64_t n = 0;
            host->onTwice(
                [&n] {
                    ++n;
                    return std::make_pair(RPCPacketReturnValue::make(encoded(ValueInt64::make(100 * n + 1))),
                                          RPCPacketReturnValue::make(encoded(ValueInt64::make(100 * n + 2))));
                },
                later);
            auto service = connect();
            // The late reply cannot spoil the first call, which gets 101. Sleeping four times the
            // delay, 200 ms for 50, lets the 102 arrive before the next call begins.
            if (later > 0) {
                EXPECT_EQ(call(*service), 101);
                std::this_thread::sleep_for(std::chrono::milliseconds(4 * later));
            }
            const auto sent = host->received().size();
            // With no delay this is the first call, and it fails although its own reply was valid,
            // since a second one came with it. With a delay it is the second call, which must not
            // return the leftover 102.
            expectError(caught([&] { call(*service); }), kClient, "RPCProtocolErrors", 11, expected);
            EXPECT_TRUE(service->isClosed());
            // Found with the first call's reply, or before the next call was sent.
            EXPECT_EQ(host->received().size(), later > 0 ? sent : sent + 1);
        }
    }
}

TEST_F(ServiceRemoteTest, AServiceThatAnswersTheDescriptionWithAnErrorCannotBeConnected) {
    // An error in place of the description is not rethrown as the host's error: the client reports
    // a protocol error with code 11 in its own name.
    host->onService([] { return RPCPacketThrowError::make(Error::make("Host", "GeneralErrors", 0, "no")); });
    expectError(caught([&] { connect(); }), kClient, "RPCProtocolErrors", 11,
                "Expected return packet ReturnServiceFunctionPool, got packetId "
                "{896e5f57-3c80-4778-b57b-d7e5b1347644}.");
    // The host would still answer with the error set above, so getting the null error instead
    // shows that the registry is checked before a description is read.
    expectError(caught([&] { ServiceRemote::connectLocal(folder.file("service.sock"), nullptr); }),
                "Korvid.ServiceRemote", "ContainerErrors", 0, "Unexpected null value [connectLocal].");
    // Nothing is expected to listen on the free port, so the failure comes from the socket and not
    // from the service protocol.
    const Error nothing = caught([&] { ServiceRemote::connect("127.0.0.1", KorvidTest::freeLoopbackPort(), caller); });
    EXPECT_EQ(nothing.component(), "Korvid.Socket");
    // An exception thrown by this handler makes the host drop the connection without a reply,
    // which the client reports differently from a wrong reply.
    host->onService([]() -> Host::Packet { throw std::runtime_error("the host hangs up"); });
    expectError(caught([&] { connect(); }), kClient, "GeneralErrors", 0,
                "the service closed the connection before describing itself.");
    // None of the failed attempts added anything to the caller's registry.
    EXPECT_TRUE(caller->attachments().empty());
}

TEST_F(ServiceRemoteTest, AnAttachmentFunctionReadsAndChangesTheCallersDocuments) {
    // Has to come before the lookups in the caller's registry below: that registry is empty until
    // connecting extends it.
    auto service = connect();
    auto documents = std::make_shared<KorvidTest::DocumentRecorder>(caller);
    const auto stockType = hostDefinitions->structures().at(0);
    auto document = ValueStructure::make(stockType);
    document->set("label", ValueString::make("pens"));
    // The host's attachment and concept are found again in the caller's registry by runtime id,
    // which is the same on both sides while the objects are not.
    const auto callerStock = caller->checkAttachment(stock->runtimeId());
    documents->set(callerStock, ValueKey::make(callerStock->typeKey(), caller->checkConcept(item->runtimeId()),
                                               KorvidTest::instance(1)),
                   document);
    // Storing the document was itself recorded as a change. It is dropped so that the final
    // comparison sees only what the host asked for.
    documents->changes.clear();

    std::vector<std::string> answers;
    // Turns each answer into one line of text: none for a closed connection, the domain and code
    // for an error, the packet's representation otherwise. Errors are thus collected in order
    // instead of ending the exchange.
    auto note = [&](const Host::Packet& answer) {
        if (!answer)
            return answers.push_back("none");
        if (answer->kind() == RPCPacketThrowError::packetKind) {
            const Error& error = static_cast<const RPCPacketThrowError&>(*answer).error();
            return answers.push_back("error " + error.domain() + " " + std::to_string(error.code()));
        }
        answers.push_back(answer->representation());
    };
    const auto tags = TypeSet::make(TypeString::instance());
    auto tagSet = ValueSet::make(tags);
    tagSet->add(ValueString::make("red"));
    auto prices = ValueMap::make(TypeMap::make(TypeString::instance(), TypeInt64::instance()));
    prices->set(ValueString::make("eur"), ValueInt64::make(3));
    const UUId unknownAttachment = UUId::parse("6b6f7276-6964-0000-0000-0000000000fe");
    // Runs on the host while the client is inside service->call. Each ask sends a request to the
    // client and waits for its answer, so the answers are noted in the order of the requests.
    host->onAttachmentFunction("edit", [&](const Host::Arguments&, Host::Exchange& exchange) -> Host::Packet {
        const UUId a = stock->runtimeId();
        note(exchange.ask(RPCPacketCallAttachmentGettingKeys::make(a)));
        // An attachment the caller does not know is answered with an error, and the exchange goes
        // on with the next request.
        note(exchange.ask(RPCPacketCallAttachmentGettingKeys::make(unknownAttachment)));
        note(exchange.ask(RPCPacketCallAttachmentGettingHas::make(a, keyRecord(1))));
        // Only record 1 was stored, so this one is answered with false.
        note(exchange.ask(RPCPacketCallAttachmentGettingHas::make(a, keyRecord(2))));
        note(exchange.ask(RPCPacketCallAttachmentGettingGet::make(a, keyRecord(1))));
        note(exchange.ask(RPCPacketAttachmentMutatingUpdate::make(a, keyRecord(1), encoded(Path::fromField("count")),
                                                                  encoded(TypeInt64::instance()),
                                                                  encoded(ValueInt64::make(7)))));
        note(exchange.ask(RPCPacketCallAttachmentMutatingUnionInSet::make(
            a, keyRecord(1), encoded(Path::fromField("tags")), encoded(tags), encoded(tagSet))));
        // Passes the map itself as what to subtract, where a set is wanted. The answer is an error
        // and the following requests are still served.
        note(exchange.ask(RPCPacketCallAttachmentMutatingSubtractInMap::make(
            a, keyRecord(1), encoded(Path::fromField("prices")), encoded(prices->type()), encoded(prices))));
        note(exchange.ask(RPCPacketCallAttachmentMutatingUnionInMap::make(
            a, keyRecord(1), encoded(Path::fromField("prices")), encoded(prices->type()), encoded(prices))));
        // The path leads to a string field, yet the answer is ReturnVoid and the recorder lists
        // the call: this pins which operation is reached, not its effect on a document.
        note(exchange.ask(RPCPacketCallAttachmentMutatingRemoveInXArray::make(a, keyRecord(1),
                                                                              encoded(Path::fromField("label")),
                                                                              keyRecord(9).instanceId)));
        return RPCPacketReturnValue::make(encoded(ValueInt64::make(99)));
    });
    // The final value is the call's result only after the ten requests have been answered over the
    // same connection.
    EXPECT_EQ(ValueInt64::cast(service->call(documents, kStockPool, "edit", {}))->value(), 99);
    // Ten answers for ten requests. The two errors stand second and eighth, for the unknown
    // attachment and for the map given as a set.
    EXPECT_EQ(answers, (std::vector<std::string>{"ReturnValue(size=43)", "error TypeErrors 85", "ReturnBool(true)",
                                                 "ReturnBool(false)", "ReturnValue(size=42)", "ReturnVoid", "ReturnVoid",
                                                 "error TypeErrors 110", "ReturnVoid", "ReturnVoid"}));
    // The map refused as a set changed nothing.
    EXPECT_EQ(documents->changes,
              (std::vector<std::string>{"update .count 7", "unionInSet .tags {'red'}", "unionInMap .prices {'eur': 3}",
                                        "removeInXArray {00000000-0000-0000-0000-000000000009} .label"}));
}

namespace {

// Read access alone, over the recorder.
class GettingOnly : public AttachmentGetting {
public:
    // Forwards reads to the recorder but does not itself offer the mutating interface, so the
    // client cannot change documents through it even though the wrapped object could.
    explicit GettingOnly(std::shared_ptr<AttachmentGetting> inner) : _inner(std::move(inner)) {}
    std::shared_ptr<Definitions> definitions() const override { return _inner->definitions(); }
    std::shared_ptr<ValueSet> keys(const std::shared_ptr<Attachment>& attachment) const override {
        return _inner->keys(attachment);
    }
    bool has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) const override {
        return _inner->has(attachment, key);
    }
    std::shared_ptr<ValueOptional> get(const std::shared_ptr<Attachment>& attachment,
                                       const std::shared_ptr<ValueKey>& key) const override {
        return _inner->get(attachment, key);
    }

private:
    // Shared with the test, so reads through the wrapper see the same documents as the recorder.
    std::shared_ptr<AttachmentGetting> _inner;
};

} // namespace

TEST_F(ServiceRemoteTest, WhatAFunctionMayDoFollowsItsDeclaration) {
    auto service = connect();
    auto documents = std::make_shared<KorvidTest::DocumentRecorder>(caller);
    auto reader = std::make_shared<GettingOnly>(documents);
    // Returns 1 when the client answers with a ReturnBool, whatever the bool: no record is stored
    // here, so has is false and the result is still 1.
    host->onAttachmentFunction("count", [&](const Host::Arguments&, Host::Exchange& exchange) -> Host::Packet {
        const auto answer = exchange.ask(RPCPacketCallAttachmentGettingHas::make(stock->runtimeId(), keyRecord(1)));
        return RPCPacketReturnValue::make(encoded(ValueInt64::make(answer->kind() == RPCPacketReturnBool::packetKind)));
    });
    // A blank value that the sneak handler overwrites during the call; it is read once the call
    // has returned.
    Error refused("", "", "", "", 0, "");
    host->onAttachmentFunction("sneak", [&](const Host::Arguments&, Host::Exchange& exchange) -> Host::Packet {
        const auto answer = exchange.ask(RPCPacketCallAttachmentMutatingSet::make(
            stock->runtimeId(), keyRecord(1), encoded(TypeInt64::instance()), encoded(ValueInt64::make(1))));
        // The refused change reaches the host as an error reply, after which the handler carries
        // on and ends the call normally with 0.
        refused = static_cast<const RPCPacketThrowError&>(*answer).error();
        return RPCPacketReturnValue::make(encoded(ValueInt64::make(0)));
    });
    // Makes one valid request and then returns null, so the connection ends while the client is
    // still waiting for the result.
    host->onAttachmentFunction("vanish", [&](const Host::Arguments&, Host::Exchange& exchange) -> Host::Packet {
        exchange.ask(RPCPacketCallAttachmentGettingKeys::make(stock->runtimeId()));
        return nullptr;
    });

    // Read access is enough for a function declared as reading.
    EXPECT_EQ(ValueInt64::cast(service->call(reader, kStockPool, "count", {}))->value(), 1);
    // The recorder passed here does accept changes, so the refusal can only come from the
    // function's declaration.
    EXPECT_EQ(ValueInt64::cast(service->call(documents, kStockPool, "sneak", {}))->value(), 0);
    expectError(refused, kClient, "GeneralErrors", 0,
                "the attachment function sneak does not change documents: the change is refused.");
    EXPECT_TRUE(documents->changes.empty());

    const auto sent = host->received().size();
    // The opposite mismatch: the function is declared as changing, but the object only reads. This
    // is refused before the host hears of the call.
    expectError(caught([&] { service->call(reader, kStockPool, "edit", {}); }), kClient, "GeneralErrors", 0,
                "the attachment function edit changes documents: it needs an AttachmentMutating.");
    // Here both the argument count and the access are wrong. Code 10 and not 0 shows that the
    // arguments are checked first.
    EXPECT_EQ(caught([&] { service->call(reader, kStockPool, "edit", {ValueInt64::make(1)}); }).code(), 10);
    EXPECT_EQ(host->received().size(), sent);

    // The error names the function that was running, unlike the one for a connection lost before
    // the service described itself.
    expectError(caught([&] { service->call(reader, kStockPool, "vanish", {}); }), kClient, "GeneralErrors", 0,
                "the service closed the connection during the call of vanish.");
}

TEST_F(ServiceRemoteTest, EachChangeReachesItsOwnOperationAndAKindWithoutAnAnswerEndsTheCall) {
    auto service = connect();
    auto documents = std::make_shared<KorvidTest::DocumentRecorder>(caller);
    // The set and the map serve twice: as the operands sent by the host and, printed by the
    // recorder, in the expected changes.
    const auto tags = TypeSet::make(TypeString::instance());
    auto tagSet = ValueSet::make(tags);
    tagSet->add(ValueString::make("red"));
    auto prices = ValueMap::make(TypeMap::make(TypeString::instance(), TypeInt64::instance()));
    prices->set(ValueString::make("eur"), ValueInt64::make(3));
    // The packets take their blobs by value.
    const auto count = [] { return encoded(Path::fromField("count")); };
    const auto int64 = [] { return encoded(TypeInt64::instance()); };
    std::vector<std::string> answers;
    host->onAttachmentFunction("edit", [&](const Host::Arguments&, Host::Exchange& exchange) -> Host::Packet {
        const UUId a = stock->runtimeId();
        // The requests are listed in the order of the expected changes, with a different number in
        // each int64 value so that swapped operations would show. The flag of the two Diff packets
        // is what makes the first one recursive.
        const std::vector<Host::Packet> requests = {
            RPCPacketCallAttachmentMutatingSet::make(a, keyRecord(1), int64(), encoded(ValueInt64::make(1))),
            RPCPacketCallAttachmentMutatingDiff::make(a, keyRecord(1), int64(), encoded(ValueInt64::make(2)), true),
            RPCPacketCallAttachmentMutatingDiff::make(a, keyRecord(1), int64(), encoded(ValueInt64::make(3)), false),
            RPCPacketCallAttachmentMutatingSubtractInSet::make(a, keyRecord(1), encoded(Path::fromField("tags")),
                                                               encoded(tags), encoded(tagSet)),
            RPCPacketCallAttachmentMutatingUpdateInMap::make(a, keyRecord(1), encoded(Path::fromField("prices")),
                                                             encoded(prices->type()), encoded(prices)),
            RPCPacketCallAttachmentMutatingInsertInXArray::make(a, keyRecord(1), count(), keyRecord(7).instanceId,
                                                                keyRecord(8).instanceId, int64(),
                                                                encoded(ValueInt64::make(4))),
            RPCPacketCallAttachmentMutatingUpdateInXArray::make(a, keyRecord(1), count(), keyRecord(8).instanceId, int64(),
                                                                encoded(ValueInt64::make(5))),
        };
        // Collects the names alone, as each of these changes is answered without a value.
        for (const auto& request : requests) {
            const auto answer = exchange.ask(request);
            answers.push_back(answer ? answer->name() : "none");
        }
        // A request the client has no answer to: it sends nothing back and
        // closes the connection. The ask may return only once the test body
        // is over, so it touches nothing of it after.
        exchange.ask(RPCPacketCallFunction::make(kMaths, "add", encoded(ValueInt64::make(0))));
        return nullptr;
    });
    // The client can decode CallFunction, so this is code 10 for a packet out of place and not
    // code 1 for an unknown kind.
    expectError(caught([&] { service->call(documents, kStockPool, "edit", {}); }), kClient, "RPCProtocolErrors", 10,
                "Expected return packet RPCPacketReturnValue|RPCPacketThrowError, got packet CallFunction.");
    EXPECT_TRUE(service->isClosed());
    // One ReturnVoid for each of the seven changes. The request that ended the call adds no entry.
    EXPECT_EQ(answers, std::vector<std::string>(7, "ReturnVoid"));
    // Each line shows the operation reached with its operands in order: the insertion lists the id
    // ending in 7 before the one ending in 8, as the packet gave them.
    EXPECT_EQ(documents->changes,
              (std::vector<std::string>{"set 1", "diff recursive 2", "diff 3", "subtractInSet .tags {'red'}",
                                        "updateInMap .prices {'eur': 3}",
                                        "insertInXArray {00000000-0000-0000-0000-000000000007} "
                                        "{00000000-0000-0000-0000-000000000008} .count 4",
                                        "updateInXArray {00000000-0000-0000-0000-000000000008} .count 5"}));
    // Declared first, the service would be destroyed last, after the locals the host's handler
    // refers to. Releasing it here drops the client's end while they still exist.
    service.reset();
}

} // namespace KORVID_UNITY_ID
