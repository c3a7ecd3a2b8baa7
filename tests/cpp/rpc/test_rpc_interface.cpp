// The wire's interface as a program written against it sees it: each
// member's type is pinned, so a refactor that moves or re-types one fails to
// compile here.
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCSideClientCall.h"
#include "Korvid_StreamTokenBinaryCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace KORVID_UNITY_ID {

using namespace Korvid;

using Packet = std::shared_ptr<RPCPacket>;
using Codec = std::shared_ptr<StreamCodecInstancing>;

// The encodings beside the connection.
static_assert(std::is_same_v<decltype(&encodePacketBody), Blob (*)(const Codec&, const RPCPacket&)>);
static_assert(std::is_same_v<decltype(&encodePacketHeader), Blob (*)(const Codec&, const UUId&, uint64_t)>);
static_assert(std::is_same_v<decltype(&encodePacketMessage),
                             Blob (*)(const std::shared_ptr<StreamEncoding>&, const Codec&, const RPCPacket&)>);

static_assert(std::is_same_v<decltype(&RPCConnection::receiveMessage), bool (RPCConnection::*)()>);
static_assert(std::is_same_v<decltype(&RPCConnection::pollMessage), RPCPollResult (RPCConnection::*)(int32_t)>);
static_assert(std::is_same_v<decltype(&RPCConnection::sendPacket), uint64_t (RPCConnection::*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&RPCConnection::decodePacket),
                             Packet (RPCConnection::*)(const std::string&, uint64_t&)>);
static_assert(std::is_same_v<decltype(&RPCConnection::receivePacket),
                             Packet (RPCConnection::*)(const std::string&, uint64_t&)>);
static_assert(std::is_same_v<decltype(&RPCConnection::call),
                             Packet (RPCConnection::*)(const std::string&, const Packet&, RPCCallTrace*)>);
static_assert(std::is_same_v<decltype(&RPCConnection::sendReturn), uint64_t (RPCConnection::*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&RPCConnection::traceLine),
                             std::string (RPCConnection::*)(const Packet&, uint64_t, const Packet&, uint64_t) const>);
static_assert(std::is_same_v<decltype(&RPCConnection::takeMessage), Blob (RPCConnection::*)()>);
static_assert(std::is_same_v<decltype(&RPCConnection::sendMessage), uint64_t (RPCConnection::*)(const Blob&)>);

// A reply turned into its result, one member per reply class.
using C = RPCSideClientCall;
static_assert(std::is_same_v<decltype(&C::asThrowError), std::shared_ptr<RPCPacketThrowError> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnPong), void (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnVoid), void (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnBool), bool (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnInt64), int64_t (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnString), std::string (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnOptionalString), std::optional<std::string> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnVectorOfString), std::vector<std::string> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnSetOfBlobId), std::set<BlobId> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnSetOfCommitId), std::set<CommitId> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnOptionalCommitId), std::optional<CommitId> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnUUId), UUId (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnOptionalUUId), std::optional<UUId> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnSetOfUUId), std::set<UUId> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnDefinitions), std::shared_ptr<Definitions> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnBlobStatistics),
                             std::shared_ptr<BlobStatistics> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnBlob), Blob (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnOptionalBlob), std::optional<Blob> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnBlobInfo), std::shared_ptr<BlobInfo> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnVectorOfBlobInfo),
                             std::vector<std::shared_ptr<BlobInfo>> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnVectorOfBlobData),
                             std::vector<std::shared_ptr<BlobData>> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnCommitHeader), std::shared_ptr<CommitHeader> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnCommitData), std::shared_ptr<CommitData> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnVectorOfCommitData),
                             std::vector<std::shared_ptr<CommitData>> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnCommitSyncData),
                             std::shared_ptr<CommitSyncData> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnVectorOfKey), std::vector<RPCKey> (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnValue), Blob (*)(const Packet&)>);
static_assert(std::is_same_v<decltype(&C::expectReturnDefinitionsExtendInfo),
                             DefinitionsExtendInfo (*)(const Packet&)>);

// The header's bytes do not depend on the codec passed.
TEST(RPCInterface, TheHeaderIsTheSameForEveryCodec) {
    const UUId kind = UUId::parse("4699f1b4-1efb-4163-a5fb-3b8bd69aafcc");
    EXPECT_EQ(encodePacketHeader(nullptr, kind, 7), encodePacketHeader(StreamTokenBinaryCodec::instance(), kind, 7));
    EXPECT_EQ(encodePacketHeader(nullptr, kind, 7).size(), 26u);
}

} // namespace KORVID_UNITY_ID
