#pragma once

#include "Korvid_Blob.h"
#include "Korvid_UUId.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Korvid {

class RPCPacket;
class StreamCodecInstancing;
class StreamReading;

// Rebuilds one packet from the reader positioned at the start of its body.
using RPCPacketDecoder = std::function<std::shared_ptr<RPCPacket>(const std::shared_ptr<StreamReading>&)>;
// Answers one request, of the class its kind decodes to, with its reply.
using RPCPacketHandler = std::function<std::shared_ptr<RPCPacket>(const RPCPacket&)>;

// The reply of class Reply holding what `call` returns (nothing, for a reply
// without a value).
template <class Reply, class Call>
std::shared_ptr<RPCPacket> makeReplyOf(Call&& call) {
    if constexpr (std::is_void_v<std::invoke_result_t<Call&>>) {
        call();
        return Reply::make();
    } else
        return Reply::make(call());
}

// A named table from packet kind to the decoder of its class. Both ends of a
// connection decode through the same table, so it holds the requests and the
// replies of its peer, and a server sends back only kinds its table holds.
// A server adds the handler of each request it answers, which captures what
// it answers from. Filled right after make, then only read, by the one thread
// of its connection: the tables are built per connection, never at load time.
class RPCProtocol {
public:
    explicit RPCProtocol(std::string name);

    static std::shared_ptr<RPCProtocol> make(std::string name);

    // A kind already present raises packetIdAlreadyRegistered (code 0,
    // "Korvid.RPCProtocol") and leaves the table as it was.
    void add(const UUId& kind, RPCPacketDecoder decoder);
    template <class Packet>
    void add() {
        add(Packet::packetKind, &Packet::decode);
    }
    bool has(const UUId& kind) const;
    // A reply of the kind, registered already, may also be sent as it is
    // read (RPCPacketReturnStreamed); a kind not in the table raises
    // unknownPacketId (operation "addStreamed"). The three tables mark the
    // rows of the table of packet classes that say so.
    void addStreamed(const UUId& kind);
    // How a reply of the kind leaves: not at all (not in the table), whole,
    // or, when the reply is one made as it is read, a piece at a time.
    enum class Sending { Unknown, Whole, Streamed };
    Sending sending(const UUId& kind) const;

    // The handler of a kind already registered; a kind that has one already
    // raises packetIdAlreadyRegistered, a kind not in the table
    // unknownPacketId (operation "on"), both leaving the table as it was.
    void on(const UUId& kind, RPCPacketHandler handler);
    // `handler(const Packet&)` returns what Packet::Reply holds (nothing,
    // for a reply without a value); its result becomes that reply.
    template <class Packet, class Handler>
    void on(Handler handler) {
        on(Packet::packetKind, [handler = std::move(handler)](const RPCPacket& request) {
            return makeReplyOf<typename Packet::Reply>([&] { return handler(static_cast<const Packet&>(request)); });
        });
    }
    // `handler(const Packet&)` returns the whole reply packet, for a server
    // that guards or picks its replies itself.
    template <class Packet, class Handler>
    void onAnswer(Handler handler) {
        on(Packet::packetKind, [handler = std::move(handler)](const RPCPacket& request) {
            return handler(static_cast<const Packet&>(request));
        });
    }
    // The reply of the request kind's handler; null for a kind without one.
    // What the handler throws passes through.
    std::shared_ptr<RPCPacket> handle(const RPCPacket& request) const;

    // The packet the kind's decoder makes of the body, under the decode
    // budget of the body's size, building at most 16 times its bytes (16 MiB
    // at least) and RPCMessage::maximumSize bytes in memory
    // (DecodeBudget::memoryLimit); an unknown kind is not thrown but returned
    // as an RPCPacketThrowError of unknownPacketId (code 1, operation
    // "decode", the caller's component). A malformed body raises the stream's
    // errors.
    std::shared_ptr<RPCPacket> decode(const std::string& component, const UUId& kind, const Blob& body,
                                      const std::shared_ptr<StreamCodecInstancing>& codec) const;
    // The same from a reader at the start of a body that holds nothing after
    // it (the body read in place, where the message lies).
    std::shared_ptr<RPCPacket> decodeBody(const std::string& component, const UUId& kind,
                                          const std::shared_ptr<StreamReading>& body) const;

    const std::string& name() const { return _name; }
    // The kinds in the order they were registered.
    const std::vector<UUId>& kinds() const { return _kinds; }

    // "RemoteCommitDatabasing" (72 kinds), "RemoteDatabasing" (54) and
    // "RemoteService" (22), each made anew on every call.
    static std::shared_ptr<RPCProtocol> makeRemoteCommitDatabasing();
    static std::shared_ptr<RPCProtocol> makeRemoteDatabasing();
    static std::shared_ptr<RPCProtocol> makeRemoteService();

private:
    struct Entry {
        RPCPacketDecoder decoder;
        RPCPacketHandler handler;
        bool streamed;
    };

    std::string _name;
    std::unordered_map<UUId, Entry> _entries;
    std::vector<UUId> _kinds;
};

} // namespace Korvid
