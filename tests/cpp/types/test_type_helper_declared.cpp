/*
 * Checks the ids of declared types (structures and attachments) and the search for sets and maps
 * inside a type. The ids are literals, and the comments beside them spell out the streams they
 * were digested from, with type codes in hexadecimal. Further id tests vary one input at a time to
 * show what takes part in an id: field defaults and the name space's uuid do, documentation and
 * the name space's name do not. The hasSetOrMap tests build nested types and structures bottom up,
 * since a structure needs its field types to exist first.
 */
#include "Korvid_Definitions.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "test_definitions_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// Makes a one-field "Line" whose field takes its type from the default value. The field is called
// "label" for a string and "w" otherwise, so the int64 variant differs from the plain Line of the
// id table in its default alone.
std::shared_ptr<TypeStructureDescriptor> lineWith(const std::shared_ptr<Value>& value) {
    auto descriptor = TypeStructureDescriptor::make("Line", "");
    descriptor->addField(value->type()->typeCode() == TypeCode::String ? "label" : "w", value, "");
    return descriptor;
}

} // namespace

// Expected ids are the MD5 of identity streams written out by hand.
TEST(TypeHelperDeclared, StructureIdsFollowTheirIdentityStream) {
    const auto thing = TypeConcept::make(TypeName(kApp, "Thing"), TypeHelper::clubRuntimeId(TypeName(kApp, "Thing")),
                                         nullptr, "");
    // Stops the test here if Thing's own id moves, because the expected id of Holder is digested
    // from it.
    ASSERT_EQ(thing->runtimeId(), UUId::parse("769372d6-2f42-d742-ba92-3801ae24c2fd"));
    struct Case {
        std::string name;
        std::shared_ptr<TypeStructureDescriptor> descriptor;
        std::string id;
    };
    // The three Line rows share a type name but not an id: no default, an int64 default of 2, and
    // a string field with the default "hi".
    const Case cases[] = {
        // uuid, "Point", "x", 09, "tags", 15 0f
        {"Point", structureDescriptor("Point", {{"x", i64()}, {"tags", TypeVector::make(str())}}),
         "fe5e1eaa-bfe0-ad6d-1fcc-77c2fbf4b196"},
        // a declared field type is its code and id: 1d 1e, id(Thing)
        {"Holder", structureDescriptor("Holder", {{"t", TypeKey::make(thing)}}), "398e169e-ae19-883e-dbfb-85a4b5a0daff"},
        {"Line", structureDescriptor("Line", {{"w", i64()}}), "3d7c92dd-7764-df83-27ec-88c04f27b3c9"},
        // the default follows the type: 09, then int64 2
        {"Line", lineWith(ValueInt64::make(2)), "731b95e1-b433-9f09-3d2d-dda2406f385c"},
        {"Line", lineWith(ValueString::make(std::string("hi"))), "f7af6717-b001-08d4-820b-024173021c97"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypeHelper::structureRuntimeId(TypeName(kApp, c.name), c.descriptor).bracedRepresentation(), "{" + c.id + "}")
            << c.name;
    // A default equal to the type's own is no default.
    EXPECT_EQ(TypeHelper::structureRuntimeId(TypeName(kApp, "Line"), lineWith(ValueInt64::make(0))),
              UUId::parse("3d7c92dd-7764-df83-27ec-88c04f27b3c9"));
}

TEST(TypeHelperDeclared, AttachmentIdsWriteTheKeyTypeOfTheirKey) {
    // The attachment takes the bare concept, yet its stream starts the key part with 1d, the code
    // of key. A concept then adds 1e and its id, while any_concept adds just its code 20.
    const auto thing = TypeConcept::make(TypeName(kApp, "Thing"), TypeHelper::clubRuntimeId(TypeName(kApp, "Thing")),
                                         nullptr, "");
    // uuid, "note", 1d 1e id(Thing), 0f
    EXPECT_EQ(TypeHelper::attachmentRuntimeId(TypeName(kApp, "note"), thing, str()).bracedRepresentation(),
              "{2dad612c-09e3-8889-dabc-569fc76acf68}");
    // uuid, "note", 1d 20, 09
    EXPECT_EQ(TypeHelper::attachmentRuntimeId(TypeName(kApp, "note"), TypeAnyConcept::instance(), i64())
                  .bracedRepresentation(),
              "{bda381c2-b885-6445-f476-96f081eec383}");
}

TEST(TypeHelperDeclared, DocumentationNeverEntersAnId) {
    // The two descriptors differ in nothing but documentation, both on the structure and on its
    // field.
    auto a = TypeStructureDescriptor::make("S", "one");
    a->addField("x", i64(), "first");
    auto b = TypeStructureDescriptor::make("S", "two");
    b->addField("x", i64(), "second");
    EXPECT_EQ(TypeHelper::structureRuntimeId(TypeName(kApp, "S"), a),
              TypeHelper::structureRuntimeId(TypeName(kApp, "S"), b));
    // The name space's name takes no part either.
    EXPECT_EQ(TypeHelper::structureRuntimeId(TypeName(NameSpace(kApp.uuid(), "Other"), "S"), a),
              TypeHelper::structureRuntimeId(TypeName(kApp, "S"), a));
    // As the name of a name space has just been shown to be ignored, the difference here has to
    // come from its uuid.
    EXPECT_NE(TypeHelper::structureRuntimeId(TypeName(kLib, "S"), a),
              TypeHelper::structureRuntimeId(TypeName(kApp, "S"), a));
}

TEST(TypeHelperDeclared, HasSetOrMapLooksThroughXArraysTuplesVariantsAndStructures) {
    auto definitions = Definitions::make();
    auto i8 = TypeInt8::instance();
    auto withMap = createStructure(*definitions, kApp, "WithMap", {{"a", i64()}, {"m", TypeMap::make(i8, i8)}});
    auto plain = createStructure(*definitions, kApp, "Plain", {{"o", TypeOptional::make(TypeSet::make(i8))}});
    // The field without a hit comes first, so a search that gave up after one negative field would
    // miss the map in the second.
    auto outer = createStructure(*definitions, kApp, "Outer", {{"p", plain}, {"w", withMap}});
    struct Case {
        std::shared_ptr<Type> type;
        bool expected;
    };
    // The search goes through xarrays, tuples, variants and structure fields, but stops at an
    // optional or a vector. So Plain, which holds optional<set<int8>>, answers false, while Outer
    // answers true through the map two structures down.
    const Case cases[] = {
        {TypeSet::make(i8), true},
        {TypeXArray::make(TypeXArray::make(TypeSet::make(i8))), true},
        {withMap, true},
        {outer, true},
        {TypeTuple::make({i64(), TypeMap::make(i8, i8)}), true},
        {TypeVariant::make({i64(), TypeSet::make(i8)}), true},
        {TypeOptional::make(TypeSet::make(i8)), false},
        {TypeVector::make(TypeMap::make(i8, i8)), false},
        {TypeXArray::make(i64()), false},
        {plain, false},
        {i64(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypeHelper::hasSetOrMap(c.type), c.expected) << c.type->representation();
}

// Each structure names the one below it twice, so 60 levels give 2^60 paths down to S0 but only 61
// distinct structures. A search that did not remember what it has visited would not finish in any
// useful time.
TEST(TypeHelperDeclared, HasSetOrMapWalksDiamondsOnce) {
    auto definitions = Definitions::make();
    std::shared_ptr<Type> level = createStructure(*definitions, kApp, "S0", {{"a", i64()}});
    for (int i = 1; i <= 60; ++i)
        level = createStructure(*definitions, kApp, "S" + std::to_string(i), {{"left", level}, {"right", level}});
    const auto start = std::chrono::steady_clock::now();
    // The answer must be false for the timing to mean anything: a hit would end the search early,
    // whereas a miss forces it to cover the whole graph.
    EXPECT_FALSE(TypeHelper::hasSetOrMap(TypeTuple::make({level, i64()})));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace KORVID_UNITY_ID
