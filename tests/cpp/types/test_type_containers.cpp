/*
 * Checks the optional, vector, set, xarray, map and tuple types built over other types. Their ids
 * and texts are derived from their element types, so equal elements give equal ids even though
 * each make returns a new object. Concepts, clubs and any_concept are refused as direct elements,
 * with an error that names the key type expected in their place. Tables of factories and casts run
 * the same rules over all six kinds.
 */
#include "Korvid_Error.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_TypeXArray.h"
#include "test_type_stand_in.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::kGeo;
using KorvidTest::i64;
using KorvidTest::str;
using KorvidTest::caught;

namespace {

// The six factories, each over one element type.
struct Factory {
    // The end of the class name; the refusal test puts "Korvid.Type" before it to get the expected
    // component, so it must match the spelling used there.
    const char* name;
    // Takes and returns the base type, which lets factories with different result types share one
    // table.
    std::function<std::shared_ptr<Type>(const std::shared_ptr<Type>&)> make;
};

// Map and tuple put the tested type second, behind a valid first one, so a refusal shows that the
// later position is examined too. The helpers str and i64 are called when a factory runs and not
// while this table is initialised.
const std::vector<Factory> kFactories{
    {"Optional", [](const std::shared_ptr<Type>& t) { return TypeOptional::make(t); }},
    {"Vector", [](const std::shared_ptr<Type>& t) { return TypeVector::make(t); }},
    {"Set", [](const std::shared_ptr<Type>& t) { return TypeSet::make(t); }},
    {"XArray", [](const std::shared_ptr<Type>& t) { return TypeXArray::make(t); }},
    {"Map", [](const std::shared_ptr<Type>& t) { return TypeMap::make(str(), t); }},
    {"Tuple", [](const std::shared_ptr<Type>& t) { return TypeTuple::make({i64(), t}); }},
};

} // namespace

TEST(TypeContainers, CodesIdsAndTexts) {
    // A declared type in a name space, so the plain text and the one seen from kGeo differ.
    const auto point = Testing::standIn(TypeCode::Structure, kGeo, "Point");
    const auto variant = TypeVariant::make({i64(), str()});
    struct Case {
        std::shared_ptr<Type> type;
        TypeCode code;
        UUId runtimeId;
        std::string representation;
        std::string inGeo;
    };
    // An optional of an optional is not flattened. Map and tuple put a comma and a blank between
    // their types, a variant a bare bar, and a tuple may have no types or repeat one.
    const std::vector<Case> cases{
        {TypeOptional::make(TypeOptional::make(i64())), TypeCode::Optional,
         TypeHelper::optionalRuntimeId(TypeOptional::make(i64())), "optional<optional<int64>>",
         "optional<optional<int64>>"},
        {TypeVector::make(point), TypeCode::Vector, TypeHelper::vectorRuntimeId(point), "vector<geo::Point>",
         "vector<Point>"},
        {TypeSet::make(variant), TypeCode::Set, TypeHelper::setRuntimeId(variant), "set<int64|string>",
         "set<int64|string>"},
        {TypeXArray::make(point), TypeCode::XArray, TypeHelper::xarrayRuntimeId(point), "xarray<geo::Point>",
         "xarray<Point>"},
        {TypeMap::make(str(), point), TypeCode::Map, TypeHelper::mapRuntimeId(str(), point), "map<string, geo::Point>",
         "map<string, Point>"},
        {TypeTuple::make({}), TypeCode::Tuple, TypeHelper::tupleRuntimeId({}), "tuple<>", "tuple<>"},
        {TypeTuple::make({i64(), point, i64()}), TypeCode::Tuple, TypeHelper::tupleRuntimeId({i64(), point, i64()}),
         "tuple<int64, geo::Point, int64>", "tuple<int64, Point, int64>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type->typeCode(), c.code) << c.representation;
        // The id must equal what TypeHelper computes from the element types alone.
        EXPECT_EQ(c.type->runtimeId(), c.runtimeId) << c.representation;
        EXPECT_EQ(c.type->representation(), c.representation);
        EXPECT_EQ(c.type->description(), c.representation);
        EXPECT_EQ(c.type->representationIn(kGeo), c.inGeo);
        EXPECT_EQ(c.type->descriptionIn(kGeo), c.inGeo);
    }
    // A fixed id guards the scheme itself: the comparisons above would still hold if the type and
    // the helper changed together.
    EXPECT_EQ(TypeVector::make(i64())->runtimeId().encoded(), "a4416dc4-c316-5ed7-7adb-9eef5ac070ab");
}

TEST(TypeContainers, MakeNeverCaches) {
    const auto a = TypeVector::make(i64());
    const auto b = TypeVector::make(i64());
    // Two equal vector types are separate objects, so types have to be compared by runtime id and
    // not by address.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->runtimeId(), b->runtimeId());
    // The form with a count repeats one type, so int64 taken 3 times has the id of the tuple
    // written out in full.
    EXPECT_EQ(TypeTuple::make(i64(), 3)->runtimeId(), TypeTuple::make({i64(), i64(), i64()})->runtimeId());
    EXPECT_EQ(TypeTuple::make(i64(), 3)->types().size(), 3u);
    // A count of zero is accepted and gives the empty tuple.
    EXPECT_EQ(TypeTuple::make(i64(), 0)->representation(), "tuple<>");
}

TEST(TypeContainers, DerivedTypes) {
    const auto map = TypeMap::make(str(), i64());
    EXPECT_EQ(map->keyType()->representation(), "string");
    EXPECT_EQ(map->elementType()->representation(), "int64");
    // An item pairs key and element in that order, and the items are a vector of such pairs. Keys
    // are given as a set, values as a vector.
    EXPECT_EQ(map->itemType()->representation(), "tuple<string, int64>");
    EXPECT_EQ(map->itemsType()->representation(), "vector<tuple<string, int64>>");
    EXPECT_EQ(map->keysType()->representation(), "set<string>");
    EXPECT_EQ(map->valuesType()->representation(), "vector<int64>");
    // The derived types take no part in the id.
    EXPECT_EQ(map->runtimeId(), TypeHelper::mapRuntimeId(str(), i64()));

    EXPECT_EQ(TypeSet::make(i64())->elementsType()->representation(), "vector<int64>");
    EXPECT_EQ(TypeXArray::make(str())->elementsType()->representation(), "vector<string>");

    EXPECT_TRUE(map->hasPrimitiveKeyAndElement());
    // void counts as a primitive here, while any does not. One part that isn't primitive is enough
    // for false, whether it is the element or the key.
    EXPECT_TRUE(TypeMap::make(TypeVoid::instance(), TypeBool::instance())->hasPrimitiveKeyAndElement());
    EXPECT_FALSE(TypeMap::make(str(), TypeAny::instance())->hasPrimitiveKeyAndElement());
    EXPECT_FALSE(TypeMap::make(TypeVector::make(i64()), i64())->hasPrimitiveKeyAndElement());
}

TEST(TypeContainers, ConceptLikeElementsAreRefused) {
    const NameSpace app(UUId::create(), "app");
    // The three kinds that are refused: a concept, a club and any_concept.
    const std::vector<std::shared_ptr<Type>> conceptLike{Testing::standIn(TypeCode::Concept, app, "User"),
                                                         Testing::standIn(TypeCode::Club, app, "Team"),
                                                         TypeAnyConcept::instance()};
    for (const auto& factory : kFactories)
        for (const auto& element : conceptLike) {
            // Each factory gets the bare type, and caught hands back the Error for the comparisons
            // below.
            const Error error = caught([&] { factory.make(element); });
            const std::string shown = element->representation();
            EXPECT_EQ(error.component(), std::string("Korvid.Type") + factory.name);
            EXPECT_EQ(error.domain(), "TypeErrors");
            EXPECT_EQ(error.code(), 1) << factory.name;
            // The type is named twice, first inside the key it should have been and then as
            // passed: "expected key<app::User>, got app::User [make]."
            EXPECT_EQ(error.message(), "expected key<" + shown + ">, got " + shown + " [make].") << factory.name;
        }

    // Anything else is accepted, at any depth.
    const auto point = Testing::standIn(TypeCode::Structure, app, "Point");
    const auto color = Testing::standIn(TypeCode::Enumeration, app, "Color");
    // Even void and any are accepted, so any passes where any_concept fails. The last two show
    // that containers can themselves be elements.
    const std::vector<std::shared_ptr<Type>> accepted{TypeVoid::instance(), TypeAny::instance(), point, color,
                                                      TypeSet::make(TypeAny::instance()),
                                                      TypeMap::make(point, TypeVector::make(i64()))};
    // Six factories times six elements, so 36 combinations must get through.
    for (const auto& factory : kFactories)
        for (const auto& element : accepted)
            EXPECT_NO_THROW(factory.make(element)) << factory.name << " of " << element->representation();
}

TEST(TypeContainers, RefusalOrder) {
    const NameSpace app(UUId::create(), "app");
    const auto user = Testing::standIn(TypeCode::Concept, app, "User");
    const auto team = Testing::standIn(TypeCode::Club, app, "Team");
    // The map tests its key first; a tuple reports its first offender.
    EXPECT_EQ(caught([&] { TypeMap::make(user, team); }).message(), "expected key<app::User>, got app::User [make].");
    // With a valid key the element is reported, so the key test doesn't end the checking.
    EXPECT_EQ(caught([&] { TypeMap::make(i64(), team); }).message(), "expected key<app::Team>, got app::Team [make].");
    // Both user and team are at fault, and the message names user because it stands earlier in the
    // list.
    EXPECT_EQ(caught([&] { TypeTuple::make({i64(), user, team}); }).message(),
              "expected key<app::User>, got app::User [make].");
    // The form with a count refuses the same types and reports under the tuple's own component.
    EXPECT_EQ(caught([&] { TypeTuple::make(team, 2); }).component(), "Korvid.TypeTuple");
}

TEST(TypeContainers, Cast) {
    // Both are held as the base type, so each cast has to look at the object itself to decide.
    const std::shared_ptr<Type> set = TypeSet::make(i64());
    const std::shared_ptr<Type> vector = TypeVector::make(i64());
    EXPECT_EQ(TypeSet::cast(set).get(), set.get());
    EXPECT_EQ(TypeVector::cast(vector).get(), vector.get());

    struct Case {
        const char* keyword;
        // Returns void so that casts with different result types fit into one table; the result is
        // dropped, as only the error matters.
        std::function<void()> cast;
        const char* shown;
    };
    // Each cast gets a container of another kind, which shows that being a container is not
    // enough. The lambdas capture set and vector by reference and must run while both exist.
    const std::vector<Case> cases{
        {"optional", [&] { TypeOptional::cast(set); }, "set<int64>"},
        {"vector", [&] { TypeVector::cast(set); }, "set<int64>"},
        {"set", [&] { TypeSet::cast(vector); }, "vector<int64>"},
        {"xarray", [&] { TypeXArray::cast(vector); }, "vector<int64>"},
        {"map", [&] { TypeMap::cast(vector); }, "vector<int64>"},
        {"tuple", [&] { TypeTuple::cast(vector); }, "vector<int64>"},
    };
    for (const auto& c : cases) {
        const Error error = caught(c.cast);
        EXPECT_EQ(error.code(), 110) << c.keyword;
        // The first part is the lower-case keyword of the wanted kind, the second the full text of
        // the type passed, element included.
        EXPECT_EQ(error.message(), "expected " + std::string(c.keyword) + ", got " + c.shown + " [cast].");
    }
    // The loop leaves the component out, so it is checked here for one of the kinds.
    EXPECT_EQ(caught([&] { TypeXArray::cast(set); }).component(), "Korvid.TypeXArray");
}

TEST(TypeContainers, VectorOfAny) {
    const auto a = TypeVector::vectorOfAny();
    // Unlike make, this answers the same object on each call.
    EXPECT_EQ(a.get(), TypeVector::vectorOfAny().get());
    EXPECT_EQ(a->representation(), "vector<any>");
    // The shared object has the id of a freshly made vector of any, so the two are interchangeable
    // wherever types are matched by id.
    EXPECT_EQ(a->runtimeId(), TypeVector::make(TypeAny::instance())->runtimeId());
}

} // namespace KORVID_UNITY_ID
