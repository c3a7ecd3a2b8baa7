// Test doubles of remote peers for the Python tests: a repository server of flat databases, a service host.
#include "korvid_pytest_peers.h"

#include "P_Korvid.h"

#include "Korvid_Codec.h"
#include "Korvid_Commit.h"
#include "Korvid_DatabaseSQLite.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_Path.h"
#include "Korvid_PathEncoder.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPacketCommitCalls.h"
#include "Korvid_RPCPacketReturnBool.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_ServiceRemoteAttachmentFunctionPoolFunction.h"
#include "Korvid_ServiceRemoteFunctionPoolFunction.h"
#include "Korvid_TypeEncoder.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeString.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"

#include "Korvid_TestKTLSource.h"
#include "remote/support/Korvid_TestRepositoryServer.h"
#include "remote/support/Korvid_TestServiceHost.h"

#include <chrono>
#include <exception>
#include <sys/socket.h>

#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace KorvidTestingPeers {

namespace {

using namespace Korvid;
using Host = KorvidTest::TestServiceHost;

const char* const kCapsule = "korvid_testing.peer";

// The service's registry: one concept and one attachment of a structure.
const std::string kStoreKTL = "namespace Store {6b6f7276-6964-0000-0000-0000000000a1} {\n"
                              "    concept Item;\n"
                              "    struct Stock { string label; int64 count; };\n"
                              "    attachment<Item, Stock> stock;\n"
                              "};\n";
const UUId kMaths = UUId::parse("6b6f7276-6964-0000-0000-0000000000b1");
const UUId kStockPool = UUId::parse("6b6f7276-6964-0000-0000-0000000000b2");

struct Peer {
    virtual ~Peer() = default;
    virtual std::vector<std::string> received() = 0;
};

struct Repository final : Peer {
    explicit Repository(std::shared_ptr<Socket> socket, std::map<std::string, std::shared_ptr<Databasing>> databases)
        : server(std::move(socket), true, std::move(databases)) {}
    std::vector<std::string> received() override { return server.requests(); }
    KorvidTest::TestRepositoryServer server;
};

struct Service final : Peer {
    template <class... Arguments>
    explicit Service(Arguments&&... arguments) : host(std::forward<Arguments>(arguments)...) {}
    std::vector<std::string> received() override { return host.received(); }
    Host host;
};

Blob encoded(const std::shared_ptr<Value>& value) { return ValueEncoder::encode(value, StreamTokenBinaryCodec::instance()); }
Blob encoded(const std::shared_ptr<Type>& type) { return TypeEncoder::encode(type, StreamTokenBinaryCodec::instance()); }
Blob encoded(const std::shared_ptr<Path>& path) { return PathEncoder::encode(path, StreamTokenBinaryCodec::instance()); }

std::shared_ptr<FunctionPrototype> prototype(const std::string& name, FunctionPrototype::Parameters parameters) {
    return FunctionPrototype::make(name, std::move(parameters), TypeInt64::instance());
}

PyObject* handle(Peer* peer) {
    return PyCapsule_New(peer, kCapsule, [](PyObject* capsule) {
        delete static_cast<Peer*>(PyCapsule_GetPointer(capsule, kCapsule));
    });
}

template <class F>
PyObject* guarded(F&& body) {
    try {
        return body();
    } catch (const std::exception& exception) {
        PyErr_SetString(PyExc_RuntimeError, exception.what());
        return nullptr;
    }
}

// The key the caller makes with instance id 00000000-0000-0000-0000-0000000000NN.
RPCKey keyRecord(const std::shared_ptr<Definitions>& definitions, uint8_t n) {
    UUId::Bytes bytes{};
    bytes[15] = n;
    return {UUId(bytes), definitions->concepts().at(0)->runtimeId()};
}

// How a host misbehaves: "stalling" (add answers only once the host stops,
// 10 seconds at most), "late" (the description comes after 2 seconds;
// stopped before, the host hangs up), "stray" (a packet of no call as each
// call comes), "unknown" (the same, of a kind no protocol table holds),
// "slow" (add answers after 300 ms), "asks N" (count asks its question N
// times before it answers; "chatty": 10^5 times), "twice" (each call's reply comes with a
// second one in the same send: ReturnValue 100n+1 and 100n+2 for the nth
// call), "twice later" (the second one 100 ms after the first).
Service* makeService(const std::string& path, const std::string& mode) {
    const bool stalling = mode == "stalling";
    const bool slow = mode == "slow";
    const int asked = mode == "chatty" ? 100000 : mode.rfind("asks ", 0) == 0 ? std::stoi(mode.substr(5)) : 1;
    auto definitions = Definitions::make();
    definitions->extend(Korvid::Test::parseKTL(kStoreKTL).definitions);
    const auto stock = definitions->attachments().at(0)->runtimeId();
    auto maths = ServiceRemoteFunctionPool::make(
        kMaths, "maths",
        {ServiceRemoteFunctionPoolFunction::make(
             prototype("add", {{"a", TypeInt64::instance()}, {"b", TypeInt64::instance()}}), "adds"),
         ServiceRemoteFunctionPoolFunction::make(prototype("fail", {}), ""),
         ServiceRemoteFunctionPoolFunction::make(prototype("length", {{"text", TypeString::instance()}}),
                                                 "counts the bytes")},
        "sums");
    auto stockPool = ServiceRemoteAttachmentFunctionPool::make(
        kStockPool, "stock",
        {ServiceRemoteAttachmentFunctionPoolFunction::make(false, prototype("count", {}), "reads"),
         ServiceRemoteAttachmentFunctionPoolFunction::make(true, prototype("edit", {{"n", TypeInt64::instance()}}),
                                                           "writes"),
         ServiceRemoteAttachmentFunctionPoolFunction::make(false, prototype("sneak", {}), ""),
         ServiceRemoteAttachmentFunctionPoolFunction::make(false, prototype("vanish", {}), "")},
        "documents");
    auto* service = new Service(Socket::createPassiveLocal(path), true, definitions,
                                std::vector<std::shared_ptr<ServiceRemoteFunctionPool>>{maths},
                                std::vector<std::shared_ptr<ServiceRemoteAttachmentFunctionPool>>{stockPool});
    Host& host = service->host;
    if (mode == "late")
        host.onService([&host] {
            for (int i = 0; i < 200; ++i) {
                // Stopped meanwhile, it hangs up without a description.
                if (host.server().stopping())
                    throw std::runtime_error("stopped before describing itself");
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return host.description();
        });
    if (mode == "stray")
        host.onStray([] { return std::vector<Host::Packet>{RPCPacketReturnBool::make(true)}; });
    if (mode == "unknown")
        host.onStray([] { return std::vector<Host::Packet>{Host::unknownPacket()}; });
    if (mode == "twice" || mode == "twice later") {
        auto calls = std::make_shared<int64_t>(0);
        const auto value = [calls](int64_t second) {
            return RPCPacketReturnValue::make(encoded(ValueInt64::make(100 * *calls + second)));
        };
        host.onTwice(
            [calls, value] {
                ++*calls;
                return std::make_pair(value(1), value(2));
            },
            mode == "twice later" ? 100 : 0);
    }
    host.onFunction("add", [&host, stalling, slow](const Host::Arguments& arguments) -> Host::Packet {
        // A stalling host answers nothing until it stops (10 seconds at most).
        for (int i = 0; stalling && i < 1000 && !host.server().stopping(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (slow)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return RPCPacketReturnValue::make(encoded(ValueInt64::make(ValueInt64::cast(arguments.at(0))->value() +
                                                                  ValueInt64::cast(arguments.at(1))->value())));
    });
    host.onFunction("fail", [](const Host::Arguments&) -> Host::Packet {
        return RPCPacketThrowError::make(Error::make("Host.Maths", "KeyErrors", -1, "no such thing"));
    });
    host.onFunction("length", [](const Host::Arguments& arguments) -> Host::Packet {
        return RPCPacketReturnValue::make(
            encoded(ValueInt64::make(static_cast<int64_t>(ValueString::cast(arguments.at(0))->string().size()))));
    });
    // 1 when the caller's state holds the document of key 1.
    host.onAttachmentFunction("count", [=](const Host::Arguments&, Host::Exchange& exchange) -> Host::Packet {
        bool has = false;
        for (int i = 0; i < asked; ++i) {
            const auto answer = exchange.ask(RPCPacketCallAttachmentGettingHas::make(stock, keyRecord(definitions, 1)));
            has = answer && answer->kind() == RPCPacketReturnBool::packetKind &&
                  static_cast<const RPCPacketReturnBool&>(*answer).value();
        }
        return RPCPacketReturnValue::make(encoded(ValueInt64::make(has ? 1 : 0)));
    });
    // Sets the count of key 1 to n; answers 1 when the state took it.
    host.onAttachmentFunction("edit", [=](const Host::Arguments& arguments, Host::Exchange& exchange) -> Host::Packet {
        const auto answer = exchange.ask(RPCPacketAttachmentMutatingUpdate::make(
            stock, keyRecord(definitions, 1), encoded(Path::fromField("count")), encoded(TypeInt64::instance()),
            encoded(arguments.at(0))));
        const bool took = answer && answer->kind() != RPCPacketThrowError::packetKind;
        return RPCPacketReturnValue::make(encoded(ValueInt64::make(took ? 1 : 0)));
    });
    // A reading function that tries to write anyway: 1 when refused.
    host.onAttachmentFunction("sneak", [=](const Host::Arguments&, Host::Exchange& exchange) -> Host::Packet {
        const auto answer = exchange.ask(RPCPacketAttachmentMutatingUpdate::make(
            stock, keyRecord(definitions, 1), encoded(Path::fromField("count")), encoded(TypeInt64::instance()),
            encoded(ValueInt64::make(-1))));
        const bool refused = answer && answer->kind() == RPCPacketThrowError::packetKind;
        return RPCPacketReturnValue::make(encoded(ValueInt64::make(refused ? 1 : 0)));
    });
    host.onAttachmentFunction("vanish", [=](const Host::Arguments&, Host::Exchange& exchange) -> Host::Packet {
        exchange.ask(RPCPacketCallAttachmentGettingKeys::make(stock));
        return nullptr;
    });
    return service;
}

// The peer a handle argument names; null with the Python error set.
Peer* peerArgument(PyObject* args) {
    PyObject* capsule = nullptr;
    if (!PyArg_ParseTuple(args, "O", &capsule))
        return nullptr;
    return static_cast<Peer*>(PyCapsule_GetPointer(capsule, kCapsule));
}

} // namespace

// repository_server(socket_path, names): in-memory flat databases under the names.
PyObject* repositoryServer(PyObject*, PyObject* args) {
    const char* path = nullptr;
    PyObject* names = nullptr;
    if (!PyArg_ParseTuple(args, "sO!", &path, &PyList_Type, &names))
        return nullptr;
    std::map<std::string, std::shared_ptr<Databasing>> databases;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(names); ++i) {
        const char* name = PyUnicode_AsUTF8(PyList_GET_ITEM(names, i));
        if (name == nullptr)
            return nullptr;
        databases[name] = DatabaseSQLite::createInMemory();
    }
    return guarded([&] { return handle(new Repository(Socket::createPassiveLocal(path), std::move(databases))); });
}

// service_host(socket_path, mode=""): pools maths (add, fail, length) and stock
// (count, edit, sneak, vanish), misbehaving as the mode says (makeService).
PyObject* serviceHost(PyObject*, PyObject* args) {
    const char* path = nullptr;
    const char* mode = "";
    if (!PyArg_ParseTuple(args, "s|s", &path, &mode))
        return nullptr;
    return guarded([&] { return handle(makeService(path, mode)); });
}

// The names of the requests the peer received, in order.
PyObject* received(PyObject*, PyObject* args) {
    Peer* peer = peerArgument(args);
    if (peer == nullptr)
        return nullptr;
    return guarded([&]() -> PyObject* {
        const auto names = peer->received();
        P_KorvidRef list(PyList_New(static_cast<Py_ssize_t>(names.size())));
        if (!list)
            return static_cast<PyObject*>(nullptr);
        for (std::size_t i = 0; i < names.size(); ++i) {
            PyObject* text = PyUnicode_FromString(names[i].c_str());
            if (text == nullptr)
                return static_cast<PyObject*>(nullptr);
            PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), text);
        }
        return list.release();
    });
}

// Stops the peer now (its sessions end; clients see the closed socket).
PyObject* stop(PyObject*, PyObject* args) {
    Peer* peer = peerArgument(args);
    if (peer == nullptr)
        return nullptr;
    Py_BEGIN_ALLOW_THREADS
    if (auto* repository = dynamic_cast<Repository*>(peer))
        repository->server.server().stop();
    else if (auto* service = dynamic_cast<Service*>(peer))
        service->host.server().stop();
    Py_END_ALLOW_THREADS
    Py_RETURN_NONE;
}

// offer_commit(socket_path, codec_name, parent, timestamp, label, commit_type, target, data): a peer
// that speaks the framing offers the commit server at the path one commit
// under the id its content gives in the codec (parent and target as hex
// texts, the type as its number, label and data as bytes): the server's
// answer, or the KorvidError it replied with.
PyObject* offerCommit(PyObject*, PyObject* args) {
    const char *path = nullptr, *codecName = nullptr, *parent = nullptr, *target = nullptr;
    double timestamp = 0;
    int type = 0;
    Py_buffer label{}, data{};
    if (!PyArg_ParseTuple(args, "sssdy*isy*", &path, &codecName, &parent, &timestamp, &label, &type, &target, &data))
        return nullptr;
    std::string labelText(static_cast<const char*>(label.buf), static_cast<std::size_t>(label.len));
    Blob bytes(static_cast<const uint8_t*>(data.buf), static_cast<const uint8_t*>(data.buf) + data.len);
    PyBuffer_Release(&label);
    PyBuffer_Release(&data);
    return P_KorvidCall([&]() -> PyObject* {
        std::shared_ptr<RPCPacket> reply;
        {
            const P_KorvidUnlocked unlocked;
            const auto codec = Codec::check(codecName);
            const CommitId parentId = CommitId::parse(parent), targetId = CommitId::parse(target);
            const auto commitType = static_cast<CommitType>(type);
            const CommitId id(Commit::encodeIdentity(parentId, commitType, targetId, bytes, codec));
            auto header = CommitHeader::make(id, parentId, labelText, commitType, targetId, timestamp);
            const auto socket = Socket::connectLocal(path);
            const timeval limit{10, 0};
            ::setsockopt(socket->descriptor(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            const auto connection = RPCConnection::make(socket, RPCProtocol::makeRemoteCommitDatabasing());
            reply = connection->call("Korvid.TestPeer", RPCPacketCallCreateCommitData::make(
                                                            CommitData::make(std::move(header), std::move(bytes))));
        }
        if (reply->kind() == RPCPacketThrowError::packetKind)
            throw static_cast<const RPCPacketThrowError&>(*reply).error();
        if (reply->kind() != RPCPacketReturnBool::packetKind)
            throw std::runtime_error("unexpected reply " + reply->representation());
        return PyBool_FromLong(static_cast<const RPCPacketReturnBool&>(*reply).value());
    });
}

} // namespace KorvidTestingPeers
