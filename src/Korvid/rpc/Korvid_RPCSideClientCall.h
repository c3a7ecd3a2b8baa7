#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace Korvid {

class RPCPacket;
class RPCPacketThrowError;

// What a reply of class Reply gives its caller: the type of its `value`, or
// nothing for a reply without one.
template <class Reply>
struct RPCReplyResultOf {
    using type = void;
};
template <class Reply>
requires requires(Reply& reply) { reply.value(); }
struct RPCReplyResultOf<Reply> {
    using type = std::remove_cvref_t<decltype(std::declval<Reply&>().value())>;
};
template <class Reply>
using RPCReplyResult = typename RPCReplyResultOf<Reply>::type;

// Turns a received reply into the operation's result: the reply of the
// expected class (by its dynamic class, not its kind) gives its payload; an
// RPCPacketThrowError throws a copy of the error it carries, so a remote code
// -1 or -2 reaches the caller as a local one would; any other reply raises
// RPCProtocolErrors 10 under "Korvid.RPCSideClientCall", naming both packets.
// A shared record is shared with the reply; every other payload is moved out,
// leaving the reply empty.
class RPCSideClientCall {
public:
    // Null unless the reply is an error packet.
    static std::shared_ptr<RPCPacketThrowError> asThrowError(const std::shared_ptr<RPCPacket>& reply);

    template <class Reply>
    static RPCReplyResult<Reply> result(const std::shared_ptr<RPCPacket>& reply) {
        auto* packet = reply ? dynamic_cast<Reply*>(reply.get()) : nullptr;
        if (!packet)
            refuse(reply, Reply::packetName);
        if constexpr (!std::is_void_v<RPCReplyResult<Reply>>) {
            auto& value = packet->value();
            if constexpr (IsShared<RPCReplyResult<Reply>>::value)
                return value;
            else
                return std::move(value);
        }
    }

private:
    template <class T>
    struct IsShared : std::false_type {};
    template <class T>
    struct IsShared<std::shared_ptr<T>> : std::true_type {};

    // A null reply (ContainerErrors 0), the carried error, or code 10.
    [[noreturn]] static void refuse(const std::shared_ptr<RPCPacket>& reply, const char* expected);
};

} // namespace Korvid
