// Tests of the writers' refusal of members that do not have their declared types.
#include "Korvid_HeldTypeCheck.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueEncoder.h"

#include "Korvid_TestSupport.h"
#include "test_held_type_cases.h"

#include <gtest/gtest.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
using KorvidTest::str;

// Every ill-typed document goes through two routes, the writer with three codecs and the bare
// check. Both must give the same domain, code and text; the origin and the method name put into
// the message are what differ.
TEST(ValueWriter, RefusesMembersOfOtherTypesThanDeclared) {
    auto definitions = Definitions::make();
    // Held by their common base, so that one loop drives the three formats and the refusal is
    // shown not to depend on the format being written.
    const std::shared_ptr<StreamCodecInstancing> codecs[] = {
        StreamBinaryCodec::instance(), StreamRawCodec::instance(), StreamTokenBinaryCodec::instance()};
    for (const auto& c : KorvidTest::illTypedDocuments(*definitions)) {
        SCOPED_TRACE(c.name);
        for (const auto& codec : codecs) {
            SCOPED_TRACE(codec->name());
            expectError(caught([&] { ValueEncoder::encode(c.value, codec); }), "Korvid.ValueWriter", "TypeErrors",
                        110, c.message("writeValue"));
        }
        // The direct check reports under the origin and method its caller passes in, so
        // "Korvid.Test" and "check" take the place of the writer's own names.
        expectError(caught([&] { HeldTypeCheck::check("Korvid.Test", "check", *c.value); }), "Korvid.Test",
                    "TypeErrors", 110, c.message("check"));
    }
}

TEST(ValueWriter, TypesAreMatchedByObjectOrRuntimeId) {
    auto definitions = Definitions::make();
    const auto car = KorvidTest::carType(*definitions);
    // The field's optional type and the held one's are equal, other objects
    // or the same one.
    const std::shared_ptr<TypeOptional> optionals[] = {
        TypeOptional::make(str()), std::static_pointer_cast<TypeOptional>(car->fields().at(0)->type())};
    // The first pass holds an optional<string> made separately from the field's, the second the
    // field's own type object. Both must pass the check and survive a round trip.
    for (const auto& optional : optionals) {
        auto value = ValueStructure::make(car);
        value->set("driver", ValueOptional::make(optional, ValueString::make("Ada")));
        EXPECT_NO_THROW(HeldTypeCheck::check("Korvid.Test", "check", *value));
        const auto codec = StreamBinaryCodec::instance();
        const auto back = ValueDecoder::decode(ValueEncoder::encode(value, codec), codec, car, definitions, false);
        EXPECT_TRUE(back->equal(value)) << back->representation();
    }
    // Scalars, blobs and any go by their code alone; the others by their type.
    const auto optionalString = TypeOptional::make(str());
    EXPECT_TRUE(HeldTypeCheck::holds(*ValueInt32::make(1), *TypeInt32::instance()));
    EXPECT_FALSE(HeldTypeCheck::holds(*ValueInt32::make(1), *TypeDouble::instance()));
    EXPECT_TRUE(HeldTypeCheck::holds(*ValueAny::make(ValueInt32::make(1)), *TypeAny::instance()));
    EXPECT_TRUE(HeldTypeCheck::holds(*ValueOptional::make(TypeOptional::make(str())), *optionalString));
    // Both sides are optionals, so the type code cannot tell them apart. The value is also empty,
    // which leaves the element types, int32 against string, to decide.
    EXPECT_FALSE(HeldTypeCheck::holds(*ValueOptional::make(TypeOptional::make(TypeInt32::instance())), *optionalString));
    // A case goes by its name: another enumeration's namesake is held, and
    // reads back as the declared enumeration's own.
    const auto matrix = KorvidTest::createEnumeration(*definitions, KorvidTest::kApp, "Matrix", {"raw", "rgb"});
    // "raw" stands first in Matrix but second in Unit, so a match by position would fail where a
    // match by name succeeds.
    const auto unit = KorvidTest::createEnumeration(*definitions, KorvidTest::kApp, "Unit", {"ppm", "raw"});
    const auto namesake = ValueEnumeration::make(matrix, unit->check("", "raw"));
    EXPECT_TRUE(HeldTypeCheck::holds(*namesake, *matrix));
    // "ppm" is a case of Unit alone. The value can be built with Matrix as its type, and it is the
    // held type check that turns it down.
    EXPECT_FALSE(HeldTypeCheck::holds(*ValueEnumeration::make(matrix, unit->check("", "ppm")), *matrix));
    const auto codec = StreamBinaryCodec::instance();
    const auto back = ValueDecoder::decode(ValueEncoder::encode(namesake, codec), codec, matrix, definitions, false);
    EXPECT_TRUE(back->equal(namesake)) << back->representation();
}

} // namespace KORVID_UNITY_ID
