// The stream-taking signatures of paths and opcodes, pinned at compile time:
// each takes its stream as a shared pointer. The one test runs those forms
// once.
#include "Korvid_Definitions.h"
#include "Korvid_Path.h"
#include "Korvid_PathReader.h"
#include "Korvid_PathWriter.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamDecoding.h"
#include "Korvid_StreamEncoding.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueOpcodeDocumentSet.h"
#include "Korvid_ValueOpcodeDocumentUpdate.h"
#include "Korvid_ValueOpcodeMapSubtract.h"
#include "Korvid_ValueOpcodeMapUnion.h"
#include "Korvid_ValueOpcodeMapUpdate.h"
#include "Korvid_ValueOpcodeReader.h"
#include "Korvid_ValueOpcodeSetSubtract.h"
#include "Korvid_ValueOpcodeSetUnion.h"
#include "Korvid_ValueOpcodeWriter.h"
#include "Korvid_ValueOpcodeXArrayInsert.h"
#include "Korvid_ValueOpcodeXArrayRemove.h"
#include "Korvid_ValueOpcodeXArrayUpdate.h"
#include "Korvid_ValueString.h"
#include "test_member_pin_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

using WritingPtr = const std::shared_ptr<StreamWriting>&;
using ReadingPtr = const std::shared_ptr<StreamReading>&;
using DefinitionsPtr = const std::shared_ptr<Definitions>&;
using Opcodes = std::vector<std::shared_ptr<ValueOpcode>>;

// Plain function pointer types: both can be called without an object. Only reading takes
// Definitions as well.
KORVID_PIN(void (*)(const std::shared_ptr<Path>&, WritingPtr), &PathWriter::write);
KORVID_PIN(std::shared_ptr<Path> (*)(ReadingPtr, DefinitionsPtr), &PathReader::read);

// Pointers to const members: writing an opcode or its key must not need a mutable opcode. readKey
// below is a plain function because no opcode exists yet at that point, and it returns the key by
// value.
KORVID_PIN(void (ValueOpcode::*)(WritingPtr) const, &ValueOpcode::write);
KORVID_PIN(void (ValueOpcode::*)(WritingPtr) const, &ValueOpcode::writeKey);
KORVID_PIN(ValueOpcodeKey (*)(ReadingPtr), &ValueOpcode::readKey);
KORVID_PIN(void (*)(const Opcodes&, WritingPtr), &ValueOpcodeWriter::writeOpcodes);
KORVID_PIN(Opcodes (*)(ReadingPtr, DefinitionsPtr), &ValueOpcodeReader::readOpcodes);

// Every kind's write overrides the base one; its read makes the kind.
#define KORVID_PIN_OPCODE(Kind)                                  \
    KORVID_PIN(void (Kind::*)(WritingPtr) const, &Kind::write); \
    KORVID_PIN(std::shared_ptr<Kind> (*)(ReadingPtr, DefinitionsPtr), &Kind::read)
// Each use pins a write and a read. The read returns a pointer to its own kind rather than to
// ValueOpcode, so callers of a given kind need no cast.
KORVID_PIN_OPCODE(ValueOpcodeDocumentSet);
KORVID_PIN_OPCODE(ValueOpcodeDocumentUpdate);
KORVID_PIN_OPCODE(ValueOpcodeSetUnion);
KORVID_PIN_OPCODE(ValueOpcodeSetSubtract);
KORVID_PIN_OPCODE(ValueOpcodeMapUnion);
KORVID_PIN_OPCODE(ValueOpcodeMapSubtract);
KORVID_PIN_OPCODE(ValueOpcodeMapUpdate);
KORVID_PIN_OPCODE(ValueOpcodeXArrayInsert);
KORVID_PIN_OPCODE(ValueOpcodeXArrayUpdate);
KORVID_PIN_OPCODE(ValueOpcodeXArrayRemove);
#undef KORVID_PIN_OPCODE

} // namespace

// Writes a path and then a list of opcodes into one stream and reads both back. The stream has to
// be read in the order it was written.
TEST(DocumentsInterface, TheSharedStreamFormsWriteAndReadTheLayout) {
    const auto path = Path::make()->field("name")->element(3);
    const ValueOpcodeKey key(UUId::create(), UUId::create(), UUId::create());
    const Opcodes opcodes{ValueOpcodeDocumentUpdate::make(key, path, ValueString::make("x"))};

    const auto codec = StreamBinaryCodec::instance();
    // The encoder converts to the shared StreamWriting pointer that both writers take, so they add
    // to the same stream one after the other.
    const std::shared_ptr<StreamEncoding> encoder = codec->createEncoder();
    PathWriter::write(path, encoder);
    ValueOpcodeWriter::writeOpcodes(opcodes, encoder);
    // Closes the stream and yields all the bytes written so far, so it has to follow both writes
    // and precede the decoder.
    const Blob blob = encoder->endEncoding();
    const std::shared_ptr<StreamDecoding> decoder = codec->createDecoder(blob);

    const auto definitions = Definitions::make();
    // Paths are compared by content, as the one read back is a new object. This read also moves
    // the decoder to the start of the opcodes.
    EXPECT_TRUE(PathReader::read(decoder, definitions)->isEqual(path));
    const Opcodes back = ValueOpcodeReader::readOpcodes(decoder, definitions);
    // Stops the test here if the count is wrong, so that back[0] is never taken from an empty
    // list.
    ASSERT_EQ(back.size(), 1u);
    // The list holds base pointers, and a null result from this cast would mean that another kind
    // had been read.
    const auto update = std::dynamic_pointer_cast<ValueOpcodeDocumentUpdate>(back[0]);
    ASSERT_NE(update, nullptr);
    EXPECT_TRUE(update->key() == key);
    EXPECT_TRUE(update->path()->isEqual(path));
    EXPECT_TRUE(update->value()->equal(ValueString::make("x")));
    // The readers must consume exactly what the writers produced; leftover bytes would mean that
    // the two disagree on the layout.
    EXPECT_FALSE(decoder->hasMore());
}

} // namespace KORVID_UNITY_ID
