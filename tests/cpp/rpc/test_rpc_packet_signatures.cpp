// The stream-taking signatures of the packets and of the records they carry,
// pinned at compile time: every packet encodes onto and decodes from a shared
// stream (each class is pinned by the unit made from
// test_rpc_packet_shapes.cpp.in), and every record writer and reader takes
// the shared stream by constant reference, the writer its value by constant
// reference too. The one test runs those forms once.
#include "Korvid_Error.h"
#include "Korvid_RPCPacket.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_StreamDecoding.h"
#include "Korvid_StreamEncoding.h"
#include "Korvid_StreamReadingHelper.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_StreamWritingHelper.h"
#include "test_member_pin_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

using WritingPtr = const std::shared_ptr<StreamWriting>&;
using ReadingPtr = const std::shared_ptr<StreamReading>&;

KORVID_PIN(void (RPCPacket::*)(WritingPtr) const, &RPCPacket::encode);

// A record's writer and reader, over the value it carries in memory.
#define KORVID_PIN_RECORD(Record, Value)                                                                               \
    KORVID_PIN(void (*)(const Value&, WritingPtr), &StreamWritingHelper::write##Record);                               \
    KORVID_PIN(Value (*)(ReadingPtr), &StreamReadingHelper::read##Record)
using Memberships = StreamWritingHelper::Memberships;
static_assert(std::is_same_v<Memberships, StreamReadingHelper::Memberships>);
KORVID_PIN_RECORD(Error, Error);
KORVID_PIN_RECORD(OptionalString, std::optional<std::string>);
KORVID_PIN_RECORD(OptionalCommitId, std::optional<CommitId>);
KORVID_PIN_RECORD(OptionalUUId, std::optional<UUId>);
KORVID_PIN_RECORD(OptionalInt64, std::optional<int64_t>);
KORVID_PIN_RECORD(OptionalBlob, std::optional<Blob>);
KORVID_PIN_RECORD(TransactionMode, TransactionMode);
KORVID_PIN_RECORD(BlobLayout, BlobLayout);
KORVID_PIN_RECORD(Key, RPCKey);
KORVID_PIN_RECORD(SetOfBlobId, std::set<BlobId>);
KORVID_PIN_RECORD(SetOfCommitId, std::set<CommitId>);
KORVID_PIN_RECORD(SetOfUUId, std::set<UUId>);
KORVID_PIN_RECORD(VectorOfUUId, std::vector<UUId>);
KORVID_PIN_RECORD(VectorOfString, std::vector<std::string>);
KORVID_PIN_RECORD(VectorOfKey, std::vector<RPCKey>);
KORVID_PIN_RECORD(Memberships, Memberships);
KORVID_PIN_RECORD(BlobStatistics, std::shared_ptr<BlobStatistics>);
KORVID_PIN_RECORD(BlobInfo, std::shared_ptr<BlobInfo>);
KORVID_PIN_RECORD(VectorOfBlobInfo, std::vector<std::shared_ptr<BlobInfo>>);
KORVID_PIN_RECORD(BlobData, std::shared_ptr<BlobData>);
KORVID_PIN_RECORD(VectorOfBlobData, std::vector<std::shared_ptr<BlobData>>);
KORVID_PIN_RECORD(Definitions, std::shared_ptr<Definitions>);
KORVID_PIN_RECORD(DefinitionsExtendInfo, DefinitionsExtendInfo);
KORVID_PIN_RECORD(CommitHeader, std::shared_ptr<CommitHeader>);
KORVID_PIN_RECORD(CommitData, std::shared_ptr<CommitData>);
KORVID_PIN_RECORD(VectorOfCommitData, std::vector<std::shared_ptr<CommitData>>);
KORVID_PIN_RECORD(CommitSyncData, std::shared_ptr<CommitSyncData>);
#undef KORVID_PIN_RECORD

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
