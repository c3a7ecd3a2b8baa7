// The wire's interface as a program written against it sees it: each
// member's type is pinned, so a refactor that moves or re-types one fails to
// compile here.
#include "Korvid_RPCConnection.h"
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

// The header's bytes do not depend on the codec passed.
TEST(RPCInterface, TheHeaderIsTheSameForEveryCodec) {
    const UUId kind = UUId::parse("4699f1b4-1efb-4163-a5fb-3b8bd69aafcc");
    EXPECT_EQ(encodePacketHeader(nullptr, kind, 7), encodePacketHeader(StreamTokenBinaryCodec::instance(), kind, 7));
    EXPECT_EQ(encodePacketHeader(nullptr, kind, 7).size(), 26u);
}

} // namespace KORVID_UNITY_ID
