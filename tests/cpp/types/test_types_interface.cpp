// The stream-taking signatures of the type layout, pinned at compile time:
// the writer and the reader take their streams as shared pointers. The one
// test runs those forms once.
#include "Korvid_Definitions.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamDecoding.h"
#include "Korvid_StreamEncoding.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeReader.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeWriter.h"
#include "test_member_pin_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

KORVID_PIN(void (*)(const std::shared_ptr<Type>&, const std::shared_ptr<StreamWriting>&), &TypeWriter::write);
KORVID_PIN(std::shared_ptr<Type> (*)(const std::shared_ptr<StreamReading>&, const std::shared_ptr<Definitions>&),
           &TypeReader::read);

} // namespace

TEST(TypesInterface, TheSharedStreamFormsWriteAndReadTheLayout) {
    const std::shared_ptr<Type> type = TypeMap::make(TypeString::instance(), TypeUInt16::instance());
    const auto codec = StreamBinaryCodec::instance();
    const std::shared_ptr<StreamEncoding> encoder = codec->createEncoder();
    TypeWriter::write(type, encoder);
    const Blob blob = encoder->endEncoding();
    const std::shared_ptr<StreamDecoding> decoder = codec->createDecoder(blob);
    EXPECT_EQ(TypeReader::read(decoder, Definitions::make())->runtimeId(), type->runtimeId());
    EXPECT_FALSE(decoder->hasMore());
}

} // namespace KORVID_UNITY_ID
