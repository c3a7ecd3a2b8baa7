#pragma once

// A test double of a service host: "RemoteService" on a passive socket,
// answering CallService with its description and each call with what the
// test's handler makes. An attachment function's handler talks back to the
// client through the exchange (one request, one answer at a time); a handler
// that returns null closes the connection in mid-call.

#include "Korvid_Definitions.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCMessage.h"
#include "Korvid_RPCPacketAttachmentCalls.h"
#include "Korvid_RPCPacketCallFunction.h"
#include "Korvid_RPCPacketCallService.h"
#include "Korvid_RPCPacketReturnService.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_RPCProtocolErrors.h"
#include "Korvid_ServiceRemoteAttachmentFunctionPool.h"
#include "Korvid_ServiceRemoteFunctionPool.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueVector.h"

#include "remote/support/Korvid_TestRPCServer.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace KorvidTest {

class TestServiceHost {
public:
    static inline const std::string component = "Korvid.TestServiceHost";
    using Packet = std::shared_ptr<Korvid::RPCPacket>;
    using Arguments = std::vector<std::shared_ptr<Korvid::Value>>;

    // The host's side of one attachment-function call.
    class Exchange {
    public:
        Exchange(Korvid::RPCConnection& connection, TestRPCServer& server) : _connection(connection), _server(server) {}
        // Sends a request and returns the client's answer; null when none came.
        Packet ask(const Packet& request) {
            _connection.sendPacket(request);
            if (!_server.nextRequest(_connection))
                return nullptr;
            uint64_t size = 0;
            return _connection.receivePacket(component, size);
        }

    private:
        Korvid::RPCConnection& _connection;
        TestRPCServer& _server;
    };

    using Function = std::function<Packet(const Arguments&)>;
    using AttachmentFunction = std::function<Packet(const Arguments&, Exchange&)>;

    TestServiceHost(std::shared_ptr<Korvid::Socket> listening, bool local, std::shared_ptr<Korvid::Definitions> definitions,
                    std::vector<std::shared_ptr<Korvid::ServiceRemoteFunctionPool>> functionPools,
                    std::vector<std::shared_ptr<Korvid::ServiceRemoteAttachmentFunctionPool>> attachmentPools)
        : _definitions(std::move(definitions)), _functionPools(std::move(functionPools)),
          _attachmentPools(std::move(attachmentPools)),
          _server(std::move(listening), local, &Korvid::RPCProtocol::makeRemoteService,
                  [this](Korvid::RPCConnection& connection) { serve(connection); }) {}

    void onFunction(const std::string& name, Function function) { _functions[name] = std::move(function); }
    void onAttachmentFunction(const std::string& name, AttachmentFunction function) {
        _attachmentFunctions[name] = std::move(function);
    }
    // Replaces the answer to CallService.
    void onService(std::function<Packet()> answer) { _serviceAnswer = std::move(answer); }
    // Packets of no call, sent as each call (CallFunction, CallAttachmentFunction) comes.
    void onStray(std::function<std::vector<Packet>()> stray) { _stray = std::move(stray); }
    // Each call's reply replaced by the two packets `replies` makes, the
    // second one of no call: in the same send when `laterMilliseconds` is 0,
    // else that long after the first.
    void onTwice(std::function<std::pair<Packet, Packet>()> replies, int laterMilliseconds) {
        _twice = std::move(replies);
        _twiceLater = laterMilliseconds;
    }
    // A packet of a kind no protocol table holds, as a newer or broken peer may send.
    static inline const Korvid::UUId unknownKind = Korvid::UUId::parse("6b6f7276-6964-0000-0000-00000000f00d");
    static Packet unknownPacket() { return std::make_shared<Korvid::RPCPacket>(unknownKind, "Unknown"); }
    // The description the host gives unless onService replaced it.
    Packet description() const {
        return Korvid::RPCPacketReturnService::make(_definitions, decltype(_functionPools)(_functionPools),
                                                    decltype(_attachmentPools)(_attachmentPools));
    }

    TestRPCServer& server() { return _server; }
    // The names of the packets the host received, in order, over all connections.
    std::vector<std::string> received() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _received;
    }
    // The definitions the last client sent with CallService.
    std::shared_ptr<Korvid::Definitions> clientDefinitions() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _clientDefinitions;
    }

    // The arguments blob of a call: one vector<any>, unwrapped.
    Arguments decodeArguments(const Korvid::Blob& blob) const {
        using namespace Korvid;
        const auto list = ValueVector::cast(ValueDecoder::decode(blob, StreamTokenBinaryCodec::instance(),
                                                                 TypeVector::vectorOfAny(), _definitions, false));
        Arguments arguments;
        for (uint64_t i = 0; i < list->size(); ++i) {
            const auto any = ValueAny::cast(list->at(i));
            arguments.push_back(any->isNil() ? nullptr : any->unwrap());
        }
        return arguments;
    }

private:
    void sendTwice(Korvid::RPCConnection& connection) {
        using namespace Korvid;
        const auto [first, second] = _twice();
        if (_twiceLater > 0) {
            connection.sendPacket(first);
            std::this_thread::sleep_for(std::chrono::milliseconds(_twiceLater));
            connection.sendPacket(second);
            return;
        }
        // Both messages framed as the connection frames one, in one send.
        const auto codec = StreamTokenBinaryCodec::instance();
        const Blob bodies[] = {encodePacketBody(codec, *first), encodePacketBody(codec, *second)};
        const Blob headers[] = {encodePacketHeader(codec, first->kind(), bodies[0].size()),
                                encodePacketHeader(codec, second->kind(), bodies[1].size())};
        uint8_t prefixes[2][RPCMessage::prefixSize];
        std::vector<Socket::Part> parts;
        for (int i = 0; i < 2; ++i) {
            RPCMessage::writePrefix(prefixes[i], headers[i].size() + bodies[i].size());
            parts.push_back({prefixes[i], RPCMessage::prefixSize});
            parts.push_back({headers[i].data(), headers[i].size()});
            parts.push_back({bodies[i].data(), bodies[i].size()});
        }
        connection.socket()->sendParts(parts.data(), parts.size());
    }

    void sendStray(Korvid::RPCConnection& connection) {
        if (_stray)
            for (const auto& packet : _stray())
                connection.sendPacket(packet);
    }

    void serve(Korvid::RPCConnection& connection) {
        using namespace Korvid;
        // Set by an attachment function's handler that returned null.
        bool hangUp = false;
        auto& protocol = *connection.protocol();
        protocol.onAnswer<RPCPacketCallService>([this](const RPCPacketCallService& call) -> Packet {
            {
                std::lock_guard<std::mutex> lock(_mutex);
                _clientDefinitions = call.definitions();
            }
            return _serviceAnswer ? _serviceAnswer() : description();
        });
        protocol.onAnswer<RPCPacketCallFunction>([this, &connection](const RPCPacketCallFunction& call) {
            sendStray(connection);
            return _functions.at(call.functionName())(decodeArguments(call.argumentsBlob()));
        });
        protocol.onAnswer<RPCPacketCallAttachmentFunction>(
            [this, &connection, &hangUp](const RPCPacketCallAttachmentFunction& call) {
                sendStray(connection);
                Exchange exchange(connection, _server);
                auto reply = _attachmentFunctions.at(call.functionName())(decodeArguments(call.argumentsBlob()), exchange);
                hangUp = !reply;
                return reply;
            });
        while (_server.nextRequest(connection)) {
            uint64_t size = 0;
            const auto request = connection.receivePacket(component, size);
            {
                std::lock_guard<std::mutex> lock(_mutex);
                _received.push_back(request->name());
            }
            Packet reply = protocol.handle(*request);
            if (hangUp)
                return;
            if (_twice && request->kind() != RPCPacketCallService::packetKind) {
                sendTwice(connection);
                continue;
            }
            if (!reply)
                reply = RPCPacketThrowError::make(RPCProtocolErrors::unknownPacketId(component, "serve", request->kind()));
            connection.sendPacket(reply);
        }
    }

    std::shared_ptr<Korvid::Definitions> _definitions;
    std::vector<std::shared_ptr<Korvid::ServiceRemoteFunctionPool>> _functionPools;
    std::vector<std::shared_ptr<Korvid::ServiceRemoteAttachmentFunctionPool>> _attachmentPools;
    std::map<std::string, Function> _functions;
    std::map<std::string, AttachmentFunction> _attachmentFunctions;
    std::function<Packet()> _serviceAnswer;
    std::function<std::vector<Packet>()> _stray;
    std::function<std::pair<Packet, Packet>()> _twice;
    int _twiceLater = 0;
    std::mutex _mutex;
    std::vector<std::string> _received;
    std::shared_ptr<Korvid::Definitions> _clientDefinitions;
    TestRPCServer _server;
};

} // namespace KorvidTest
