// Tests of DefinitionsWriter: the byte layout of each kind of declaration in a registry.
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsWriter.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamEncoding.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueInt64.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "test_type_stand_in.h"
#include "test_definitions_stream_support.h"

#include <gtest/gtest.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

// Declared types here are made directly, without a registry: the writer
// reads only the type objects it is given.

namespace {

// The record writeType gives for each type in turn, through one writer.
Blob records(const std::vector<std::shared_ptr<Type>>& types) {
    // One encoder and one writer serve the whole list, so what the writer remembers of earlier
    // declarations carries over to later types. With a fresh writer per type, repeated
    // declarations would get their bodies again.
    const auto encoder = StreamBinaryCodec::instance()->createEncoder();
    DefinitionsWriter writer(*encoder, Definitions::make());
    for (const auto& type : types)
        writer.writeType(type);
    return encoder->endEncoding();
}

std::shared_ptr<TypeStructure> structureOf(const std::string& name, uint8_t n,
                                           const std::shared_ptr<TypeStructureDescriptor>& descriptor) {
    return TypeStructure::make(TypeName(kApp, name), idOf(n), descriptor);
}

} // namespace

// In the plain codec each count takes eight bytes, hence 16 zeros for two of them. The token form
// puts one byte, 04, before each count: 1 + 8 bytes, twice, makes 18.
TEST(DefinitionsWriter, EmptyRegistryIsTwoZeroCounts) {
    EXPECT_EQ(Definitions::encode(Definitions::make(), StreamBinaryCodec::instance()), Blob(16, 0));
    // Token binary frames each count with its token.
    EXPECT_EQ(spacedHex(Definitions::encode(Definitions::make(), StreamTokenBinaryCodec::instance())),
              "04 00 00 00 00 00 00 00 00 04 00 00 00 00 00 00 00 00");
}

// Read byte by byte: 17 is the map, 0f its string key, 15 the vector, 09 that vector's int64; the
// last 09 is the second type in the list. Nothing separates or counts the records.
TEST(DefinitionsWriter, StructuralKindsKeepTheTypeLayout) {
    const auto type = TypeMap::make(str(), TypeVector::make(i64()));
    EXPECT_EQ(spacedHex(records({type, i64()})), "17 0f 15 09 09");
}

// The child comes first, so its body pulls in the parent: flag true says a parent follows, and
// Party's whole body sits inside User's, itself ending in flag false. For the later root and key,
// code 30 and the id are enough, because both bodies are already out.
TEST(DefinitionsWriter, ConceptBodyOnceThenBackReferences) {
    const auto root = TypeConcept::make(TypeName(kApp, "Party"), idOf(1), nullptr, "Anyone.");
    const auto child = conceptOf("User", 2, root);
    const Blob expected = LayoutBytes()
                              .u8(30).id(idOf(2)).head(kApp.uuid(), "App", "User", "").flag(true)
                              .u8(30).id(idOf(1)).head(kApp.uuid(), "App", "Party", "Anyone.").flag(false)
                              .u8(30).id(idOf(1))
                              .u8(29).u8(30).id(idOf(2))
                              .blob();
    EXPECT_EQ(spacedHex(records({child, root, TypeKey::make(child)})), spacedHex(expected));
}

TEST(DefinitionsWriter, PlaceholderConceptIsItsNilIdAlone) {
    const auto invalid = TypeConcept::invalid();
    const Blob expected = LayoutBytes().u8(30).id(UUId()).u8(29).u8(30).id(UUId()).blob();
    EXPECT_EQ(records({invalid, TypeKey::make(invalid)}), expected);
}

// Fields follow in the order they were added, not by name. Each is name, documentation, type, then
// a flag for a default. A ValueInt64 given in place of a type makes int64 the field's type and 3
// its default, so only size has flag true and eight more bytes.
TEST(DefinitionsWriter, StructureFieldsWithTypesDefaultsAndNestedDeclarations) {
    const auto color = enumerationOf("Color", {"Red", "Green"});
    auto descriptor = TypeStructureDescriptor::make("Pixel", "A dot.");
    descriptor->addField("tint", TypeOptional::make(color), "Its colour.");
    descriptor->addField("size", ValueInt64::make(3), "");
    descriptor->addField("base", color, "");
    const auto pixel = structureOf("Pixel", 7, descriptor);

    const Blob expected = LayoutBytes()
                              .u8(28).id(idOf(7)).head(kApp.uuid(), "App", "Pixel", "A dot.").u64(3)
                              // The enumeration's body sits where it first occurs.
                              .text("tint").text("Its colour.").u8(20).u8(27).id(color->runtimeId())
                              .head(kApp.uuid(), "App", "Color", "").u64(2)
                              .text("Red").text("").text("Green").text("")
                              .flag(false)
                              .text("size").text("").u8(9).flag(true).u64(3)
                              .text("base").text("").u8(27).id(color->runtimeId()).flag(false)
                              .blob();
    EXPECT_EQ(spacedHex(records({pixel})), spacedHex(expected));
}

// Zed is added before Amy, yet id 3 precedes id 5. A member is its id alone, with no name or body
// of the concept. The second occurrence of the club drops the member list too.
TEST(DefinitionsWriter, ClubListsMemberIdsInAscendingOrder) {
    const auto club = TypeClub::make(TypeName(kLib, "Owners"), idOf(9), "Who owns.");
    club->addMember(conceptOf("Zed", 5));
    club->addMember(conceptOf("Amy", 3));
    const Blob expected = LayoutBytes()
                              .u8(31).id(idOf(9)).head(kLib.uuid(), "Lib", "Owners", "Who owns.").u64(2)
                              .id(idOf(3)).id(idOf(5))
                              .u8(31).id(idOf(9))
                              .blob();
    EXPECT_EQ(spacedHex(records({club, club})), spacedHex(expected));
}

// Wrapping the stray type in an optional makes the writer meet it while descending into an element
// type, and the error must still come out of records.
TEST(DefinitionsWriter, CodeAboveAnyConceptIsAPanic) {
    const auto stray = Testing::standIn(static_cast<TypeCode>(33), kApp, "Stray");
    expectError(caught([&] { records({TypeOptional::make(stray)}); }), "Korvid.DefinitionsWriter", "PanicErrors", 0,
                "Panic: unhandled type App::Stray [writeType].");
}

} // namespace KORVID_UNITY_ID
