// The stream-taking signatures of the packets, pinned at compile time: every
// packet encodes onto and decodes from a shared stream. The packets built on
// the field templates share one signature, so one of each template stands for
// them; the hand-written packets are pinned each. The one test runs those
// forms once.
#include "Korvid_Error.h"
#include "Korvid_RPCPacket.h"
#include "Korvid_RPCPacketCallUploadData.h"
#include "Korvid_RPCPacketDocumentCalls.h"
#include "Korvid_RPCPacketReturnService.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCPacketServiceCalls.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_StreamDecoding.h"
#include "Korvid_StreamEncoding.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "test_member_pin_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

using WritingPtr = const std::shared_ptr<StreamWriting>&;
using Decode = std::shared_ptr<RPCPacket> (*)(const std::shared_ptr<StreamReading>&);

KORVID_PIN(void (RPCPacket::*)(WritingPtr) const, &RPCPacket::encode);
#define KORVID_PIN_PACKET(Packet)                                  \
    KORVID_PIN(void (Packet::*)(WritingPtr) const, &Packet::encode); \
    KORVID_PIN(Decode, &Packet::decode)
KORVID_PIN_PACKET(RPCPacketThrowError);
KORVID_PIN_PACKET(RPCPacketCallPing);
KORVID_PIN_PACKET(RPCPacketReturnBool);
KORVID_PIN_PACKET(RPCPacketCallUploadData);
KORVID_PIN_PACKET(RPCPacketCallService);
KORVID_PIN_PACKET(RPCPacketReturnService);
#undef KORVID_PIN_PACKET

} // namespace

TEST(RPCPacketSignatures, TheSharedStreamFormsEncodeAndDecodeABody) {
    const Error sent("host", "server", "Korvid.Remote", "KeyErrors", 3, "no such key [get].");
    const auto codec = StreamTokenBinaryCodec::instance();
    const std::shared_ptr<StreamEncoding> encoder = codec->createEncoder();
    RPCPacketThrowError::make(sent)->encode(encoder);
    const Blob blob = encoder->endEncoding();
    const std::shared_ptr<StreamDecoding> decoder = codec->createDecoder(blob);
    const auto back = std::dynamic_pointer_cast<RPCPacketThrowError>(RPCPacketThrowError::decode(decoder));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->error().message(), sent.message());
    EXPECT_EQ(back->error().code(), 3);
    EXPECT_FALSE(decoder->hasMore());
}

} // namespace KORVID_UNITY_ID
