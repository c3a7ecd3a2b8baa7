// The wire's interface as a program written against it sees it: each
// member's type is pinned, so a refactor that moves or re-types one fails to
// compile here.
#include "Korvid_RPCCallTrace.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPollResult.h"
#include "Korvid_RPCSideClientCall.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "test_member_pin_support.h"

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
KORVID_PIN(Blob (*)(const Codec&, const RPCPacket&), &encodePacketBody);
// The header is built from a packet's kind and one 64-bit number, with no packet passed in. The
// codec has to stay a shared pointer, because the test at the end of this file passes nullptr for
// it.
KORVID_PIN(Blob (*)(const Codec&, const UUId&, uint64_t), &encodePacketHeader);
// The whole message takes an encoder beside the codec, where the body and the header above take
// the codec alone.
KORVID_PIN(Blob (*)(const std::shared_ptr<StreamEncoding>&, const Codec&, const RPCPacket&), &encodePacketMessage);

// These member pointer types carry no const, so marking one of these functions const changes its
// type as surely as changing a parameter does.
KORVID_PIN(bool (RPCConnection::*)(), &RPCConnection::receiveMessage);
KORVID_PIN(RPCPollResult (RPCConnection::*)(int32_t), &RPCConnection::pollMessage);
KORVID_PIN(uint64_t (RPCConnection::*)(const Packet&), &RPCConnection::sendPacket);
// decodePacket and receivePacket share one type, so these two pins cannot tell a swap of their
// roles; only their names and signatures are held.
KORVID_PIN(Packet (RPCConnection::*)(const std::string&, uint64_t&), &RPCConnection::decodePacket);
KORVID_PIN(Packet (RPCConnection::*)(const std::string&, uint64_t&), &RPCConnection::receivePacket);
// The trace is a raw pointer beside shared packets, so the signature hands over no ownership of
// it.
KORVID_PIN(Packet (RPCConnection::*)(const std::string&, const Packet&, RPCCallTrace*), &RPCConnection::call);
KORVID_PIN(uint64_t (RPCConnection::*)(const Packet&), &RPCConnection::sendReturn);
// This is the one connection member pinned as const: it formats two packets, each followed by its
// own 64-bit number, and may not change the connection's plain members.
KORVID_PIN(std::string (RPCConnection::*)(const Packet&, uint64_t, const Packet&, uint64_t) const,
           &RPCConnection::traceLine);
KORVID_PIN(Blob (RPCConnection::*)(), &RPCConnection::takeMessage);
KORVID_PIN(uint64_t (RPCConnection::*)(const Blob&), &RPCConnection::sendMessage);

// A reply turned into its result, one member per reply class.
using C = RPCSideClientCall;
// These are plain function pointer types, which only static members match. Dropping static from
// one would give a pointer to member instead, and the pin would no longer fit.
KORVID_PIN(std::shared_ptr<RPCPacketThrowError> (*)(const Packet&), &C::asThrowError);
// Pong and Void give nothing back, so a caller learns the outcome only from whether the call
// returns or throws.
KORVID_PIN(void (*)(const Packet&), &C::expectReturnPong);
KORVID_PIN(void (*)(const Packet&), &C::expectReturnVoid);
KORVID_PIN(bool (*)(const Packet&), &C::expectReturnBool);
KORVID_PIN(int64_t (*)(const Packet&), &C::expectReturnInt64);
KORVID_PIN(std::string (*)(const Packet&), &C::expectReturnString);
// The optional keeps an absent string apart from a present one without characters, which a bare
// std::string could not do.
KORVID_PIN(std::optional<std::string> (*)(const Packet&), &C::expectReturnOptionalString);
KORVID_PIN(std::vector<std::string> (*)(const Packet&), &C::expectReturnVectorOfString);
KORVID_PIN(std::set<BlobId> (*)(const Packet&), &C::expectReturnSetOfBlobId);
KORVID_PIN(std::set<CommitId> (*)(const Packet&), &C::expectReturnSetOfCommitId);
KORVID_PIN(std::optional<CommitId> (*)(const Packet&), &C::expectReturnOptionalCommitId);
KORVID_PIN(UUId (*)(const Packet&), &C::expectReturnUUId);
KORVID_PIN(std::optional<UUId> (*)(const Packet&), &C::expectReturnOptionalUUId);
KORVID_PIN(std::set<UUId> (*)(const Packet&), &C::expectReturnSetOfUUId);
KORVID_PIN(std::shared_ptr<Definitions> (*)(const Packet&), &C::expectReturnDefinitions);
KORVID_PIN(std::shared_ptr<BlobStatistics> (*)(const Packet&), &C::expectReturnBlobStatistics);
KORVID_PIN(Blob (*)(const Packet&), &C::expectReturnBlob);
KORVID_PIN(std::optional<Blob> (*)(const Packet&), &C::expectReturnOptionalBlob);
KORVID_PIN(std::shared_ptr<BlobInfo> (*)(const Packet&), &C::expectReturnBlobInfo);
KORVID_PIN(std::vector<std::shared_ptr<BlobInfo>> (*)(const Packet&), &C::expectReturnVectorOfBlobInfo);
KORVID_PIN(std::vector<std::shared_ptr<BlobData>> (*)(const Packet&), &C::expectReturnVectorOfBlobData);
KORVID_PIN(std::shared_ptr<CommitHeader> (*)(const Packet&), &C::expectReturnCommitHeader);
KORVID_PIN(std::shared_ptr<CommitData> (*)(const Packet&), &C::expectReturnCommitData);
KORVID_PIN(std::vector<std::shared_ptr<CommitData>> (*)(const Packet&), &C::expectReturnVectorOfCommitData);
KORVID_PIN(std::shared_ptr<CommitSyncData> (*)(const Packet&), &C::expectReturnCommitSyncData);
KORVID_PIN(std::vector<RPCKey> (*)(const Packet&), &C::expectReturnVectorOfKey);
// This has the same type as expectReturnBlob, yet the two replies are separate packet classes with
// different kinds, so one cannot stand in for the other.
KORVID_PIN(Blob (*)(const Packet&), &C::expectReturnValue);
KORVID_PIN(DefinitionsExtendInfo (*)(const Packet&), &C::expectReturnDefinitionsExtendInfo);

// The header's bytes do not depend on the codec passed.
TEST(RPCInterface, TheHeaderIsTheSameForEveryCodec) {
    // This is the kind of CallPing in the packet table, used here as a plain id.
    const UUId kind = UUId::parse("4699f1b4-1efb-4163-a5fb-3b8bd69aafcc");
    // Passing a null codec and a real one shows that the header can be written before any codec is
    // at hand.
    EXPECT_EQ(encodePacketHeader(nullptr, kind, 7), encodePacketHeader(StreamTokenBinaryCodec::instance(), kind, 7));
    // The id's 16 bytes and the number's 8 make 24, so the encoded header holds two bytes more
    // than the raw values.
    EXPECT_EQ(encodePacketHeader(nullptr, kind, 7).size(), 26u);
}

} // namespace KORVID_UNITY_ID
