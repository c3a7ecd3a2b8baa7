// The stream-taking signatures of the KTL definitions layout, pinned at
// compile time: the writer and the reader take their streams as shared
// pointers. The one test runs those forms once.
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLDefinitionsReader.h"
#include "Korvid_KTLDefinitionsWriter.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamDecoding.h"
#include "Korvid_StreamEncoding.h"
#include "test_member_pin_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

KORVID_PIN(void (*)(const std::shared_ptr<KTLDefinitions>&, const std::shared_ptr<StreamWriting>&),
           &KTLDefinitionsWriter::write);
KORVID_PIN(std::shared_ptr<KTLDefinitions> (*)(const std::shared_ptr<StreamReading>&), &KTLDefinitionsReader::read);

} // namespace

TEST(KTLStreamSignatures, TheSharedStreamFormsWriteAndReadTheLayout) {
    const auto codec = StreamBinaryCodec::instance();
    const std::shared_ptr<StreamEncoding> encoder = codec->createEncoder();
    KTLDefinitionsWriter::write(KTLDefinitions::make(), encoder);
    const Blob blob = encoder->endEncoding();
    const std::shared_ptr<StreamDecoding> decoder = codec->createDecoder(blob);
    const auto back = KTLDefinitionsReader::read(decoder);
    EXPECT_TRUE(back->concepts.empty() && back->structures.empty() && back->attachments.empty());
    EXPECT_FALSE(decoder->hasMore());
}

} // namespace KORVID_UNITY_ID
