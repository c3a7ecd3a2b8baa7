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

    // One member per reply class: expectReturn followed by the reply's name.
    static void expectReturnPong(const std::shared_ptr<RPCPacket>& reply) { return result<RPCPacketReturnPong>(reply); }
    static void expectReturnVoid(const std::shared_ptr<RPCPacket>& reply) { return result<RPCPacketReturnVoid>(reply); }
    static bool expectReturnBool(const std::shared_ptr<RPCPacket>& reply) { return result<RPCPacketReturnBool>(reply); }
    static int64_t expectReturnInt64(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnInt64>(reply);
    }
    static std::string expectReturnString(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnString>(reply);
    }
    static std::optional<std::string> expectReturnOptionalString(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnOptionalString>(reply);
    }
    static std::vector<std::string> expectReturnVectorOfString(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnVectorOfString>(reply);
    }
    static std::set<BlobId> expectReturnSetOfBlobId(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnSetOfBlobId>(reply);
    }
    static std::set<CommitId> expectReturnSetOfCommitId(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnSetOfCommitId>(reply);
    }
    static std::optional<CommitId> expectReturnOptionalCommitId(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnOptionalCommitId>(reply);
    }
    static UUId expectReturnUUId(const std::shared_ptr<RPCPacket>& reply) { return result<RPCPacketReturnUUId>(reply); }
    static std::optional<UUId> expectReturnOptionalUUId(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnOptionalUUId>(reply);
    }
    static std::set<UUId> expectReturnSetOfUUId(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnSetOfUUId>(reply);
    }
    static std::shared_ptr<Definitions> expectReturnDefinitions(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnDefinitions>(reply);
    }
    static std::shared_ptr<BlobStatistics> expectReturnBlobStatistics(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnBlobStatistics>(reply);
    }
    static Blob expectReturnBlob(const std::shared_ptr<RPCPacket>& reply) { return result<RPCPacketReturnBlob>(reply); }
    static std::optional<Blob> expectReturnOptionalBlob(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnOptionalBlob>(reply);
    }
    static std::shared_ptr<BlobInfo> expectReturnBlobInfo(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnBlobInfo>(reply);
    }
    static std::vector<std::shared_ptr<BlobInfo>>
    expectReturnVectorOfBlobInfo(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnVectorOfBlobInfo>(reply);
    }
    static std::vector<std::shared_ptr<BlobData>>
    expectReturnVectorOfBlobData(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnVectorOfBlobData>(reply);
    }
    static std::shared_ptr<CommitHeader> expectReturnCommitHeader(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnCommitHeader>(reply);
    }
    static std::shared_ptr<CommitData> expectReturnCommitData(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnCommitData>(reply);
    }
    static std::vector<std::shared_ptr<CommitData>>
    expectReturnVectorOfCommitData(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnVectorOfCommitData>(reply);
    }
    static std::shared_ptr<CommitSyncData> expectReturnCommitSyncData(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnCommitSyncData>(reply);
    }
    static std::vector<RPCKey> expectReturnVectorOfKey(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnVectorOfKey>(reply);
    }
    static Blob expectReturnValue(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnValue>(reply);
    }
    static DefinitionsExtendInfo expectReturnDefinitionsExtendInfo(const std::shared_ptr<RPCPacket>& reply) {
        return result<RPCPacketReturnDefinitionsExtendInfo>(reply);
    }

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
            if constexpr (IsShared<RPCReplyResult<Reply>>::value)
                return value;
            else
                return std::move(value);
        }
    }

    template <class T>
    struct IsShared : std::false_type {};
    template <class T>
    struct IsShared<std::shared_ptr<T>> : std::true_type {};

    // A null reply (ContainerErrors 0), the carried error, or code 10.
    [[noreturn]] static void refuse(const std::shared_ptr<RPCPacket>& reply, const char* expected);
};

} // namespace Korvid
