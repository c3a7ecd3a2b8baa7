// The stream-taking signatures of the registry layout, pinned at compile
// time: the writer and the reader take their streams as shared pointers. The
// one test runs those forms once.
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsReader.h"
#include "Korvid_DefinitionsWriter.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamDecoding.h"
#include "Korvid_StreamEncoding.h"
#include "test_member_pin_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

KORVID_PIN(void (*)(const std::shared_ptr<Definitions>&, const std::shared_ptr<StreamWriting>&),
           &DefinitionsWriter::write);
KORVID_PIN(std::shared_ptr<Definitions> (*)(const std::shared_ptr<StreamReading>&), &DefinitionsReader::read);

} // namespace

TEST(DefinitionsInterface, TheSharedStreamFormsWriteAndReadTheLayout) {
    const auto definitions = Definitions::make();
    const auto codec = StreamBinaryCodec::instance();
    const std::shared_ptr<StreamEncoding> encoder = codec->createEncoder();
    DefinitionsWriter::write(definitions, encoder);
    const Blob blob = encoder->endEncoding();
    const std::shared_ptr<StreamDecoding> decoder = codec->createDecoder(blob);
    EXPECT_TRUE(DefinitionsReader::read(decoder)->isEqual(definitions));
    EXPECT_FALSE(decoder->hasMore());
}

} // namespace KORVID_UNITY_ID
