#pragma once

#include "Korvid_RPCPacketReturns.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace Korvid {

class RPCPacket;
class RPCPacketThrowError;
template <class Interface>
class RPCSideClientStorage;

// Turns a received reply into the operation's result: the reply of the
// expected class (by its dynamic class, not its kind) gives its payload; an
// RPCPacketThrowError throws a copy of the error it carries, so a remote code
// -1 or -2 reaches the caller as a local one would; any other reply raises
// RPCProtocolErrors 10 under "Korvid.RPCSideClientCall", naming both packets.
// A shared record is shared with the reply, and a definitions extension
// report copied from it; every other payload is moved out, leaving the reply
// empty.
class RPCSideClientCall {
public:
    // Null unless the reply is an error packet.
    static std::shared_ptr<RPCPacketThrowError> asThrowError(const std::shared_ptr<RPCPacket>& reply);

    // One member per reply of the table of packet classes:
    // expectReturn<Result>(reply) gives what RPCPacketReturn<Result> holds
    // (RPCReplyResult), such as bool expectReturnBool(reply).
#define KORVID_RPC_REPLY(Result, CommitDatabasing, Databasing, Service)                                                \
    static RPCReplyResult<RPCPacketReturn##Result> expectReturn##Result(const std::shared_ptr<RPCPacket>& reply) {     \
        return result<RPCPacketReturn##Result>(reply);                                                                 \
    }
#include "Korvid_RPCPackets.def"

private:
    // The storage clients reach the member of a request's reply through
    // the reply class the request names.
    template <class Interface>
    friend class RPCSideClientStorage;

    template <class Reply>
    static RPCReplyResult<Reply> result(const std::shared_ptr<RPCPacket>& reply) {
        auto* packet = reply ? dynamic_cast<Reply*>(reply.get()) : nullptr;
        if (!packet)
            refuse(reply, Reply::packetName);
        if constexpr (!std::is_void_v<RPCReplyResult<Reply>>) {
            auto& value = packet->value();
            if constexpr (IsShared<RPCReplyResult<Reply>>::value || IsCopied<RPCReplyResult<Reply>>::value)
                return value;
            else
                return std::move(value);
        }
    }

    template <class T>
    struct IsShared : std::false_type {};
    template <class T>
    struct IsShared<std::shared_ptr<T>> : std::true_type {};
    // The one record a reply keeps: its sets and maps are copied out.
    template <class T>
    struct IsCopied : std::is_same<T, DefinitionsExtendInfo> {};

    // A null reply (ContainerErrors 0), the carried error, or code 10.
    [[noreturn]] static void refuse(const std::shared_ptr<RPCPacket>& reply, const char* expected);
};

} // namespace Korvid
