// Tests of the enumeration value: factories, create and copy, texts, equality, order, hash and cast.
#include "Korvid_NameSpace.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationCase.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueString.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::kApp;
using KorvidTest::kLib;
using KorvidTest::enumerationOf;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

// Declared Zebra first: the order of values is by name, not by declaration.
std::shared_ptr<TypeEnumeration> animals() { return enumerationOf("Animal", {"Zebra", "Ant", "Antelope"}); }

} // namespace

// Without a case the first declared one is taken, so Zebra is the default although it sorts last
// by name. An index counts in declaration order, which makes 2 Antelope.
TEST(ValueEnumeration, Factories) {
    auto type = animals();
    auto byDefault = ValueEnumeration::make(type);
    EXPECT_EQ(byDefault->caseName(), "Zebra");
    EXPECT_EQ(byDefault->enumerationCase().get(), type->cases()[0].get());
    EXPECT_EQ(byDefault->typeEnumeration().get(), type.get());
    EXPECT_EQ(byDefault->caseIndex(), 0u);
    EXPECT_TRUE(ValueEnumeration::make(type, uint8_t{0})->equal(byDefault));

    auto byIndex = ValueEnumeration::make(type, uint8_t{2});
    EXPECT_EQ(byIndex->caseName(), "Antelope");
    EXPECT_EQ(byIndex->enumerationCase().get(), type->cases()[2].get());
    EXPECT_EQ(byIndex->caseIndex(), 2u);
    auto byName = ValueEnumeration::make(type, std::string("Ant"));
    EXPECT_EQ(byName->enumerationCase().get(), type->cases()[1].get());

    // The plain factory checks nothing; the index is asked of the type by name.
    auto stray = TypeEnumerationCase::make("Ant", "");
    // The stray case is a separate object that the type does not own, yet caseIndex finds 1
    // because it searches by the name Ant and not by identity.
    EXPECT_EQ(ValueEnumeration::make(type, stray)->caseIndex(), 1u);
    // Building the value from an undeclared case succeeds; the error comes later, when caseIndex
    // asks the type for the name Cat.
    auto unknown = ValueEnumeration::make(type, TypeEnumerationCase::make("Cat", ""));
    expectError(caught([&] { unknown->caseIndex(); }), "Korvid.TypeEnumeration", "TypeErrors", 33,
                "the case Cat is not defined for enum App::Animal [index].");

    // Three cases give the indexes 0 to 2, so 3 is the first one past the end. A bad index and a
    // bad name have different codes, 34 and 33.
    expectError(caught([&] { ValueEnumeration::make(type, uint8_t{3}); }), "Korvid.TypeEnumeration", "TypeErrors",
                34, "the index 3 is not defined for enum App::Animal [Korvid.EnumerationCase.make].");
    // Names are matched with regard to letter case, so ant does not find Ant.
    expectError(caught([&] { ValueEnumeration::make(type, std::string("ant")); }), "Korvid.TypeEnumeration",
                "TypeErrors", 33, "the case ant is not defined for enum App::Animal [Korvid.EnumerationCase.make].");
    // With no cases there is no first one to default to, and the failure is a standard
    // out_of_range instead of a Korvid error.
    EXPECT_THROW(ValueEnumeration::make(enumerationOf("Nothing", {})), std::out_of_range);
}

TEST(ValueEnumeration, CreateAndCopy) {
    auto type = animals();
    auto created = Value::create(type);
    EXPECT_EQ(created->typeCode(), TypeCode::Enumeration);
    EXPECT_EQ(ValueEnumeration::cast(created)->caseName(), "Zebra");
    // Two create calls give two objects, but copy hands back the object it was given. Code must
    // therefore not rely on a copied enumeration having an address of its own.
    EXPECT_NE(Value::create(type).get(), created.get());
    EXPECT_EQ(Value::copy(created).get(), created.get());
}

TEST(ValueEnumeration, Texts) {
    auto value = ValueEnumeration::make(animals(), std::string("Ant"));
    EXPECT_EQ(value->representation(), ".Ant");
    EXPECT_EQ(value->description(), ".Ant:App::Animal");
    EXPECT_EQ(value->descriptionIn(kApp), ".Ant:Animal");
    // The name space prefix is dropped only when the text is asked for within the enumeration's
    // own name space. From kLib, or from the global one, App:: stays.
    EXPECT_EQ(value->descriptionIn(kLib), ".Ant:App::Animal");
    EXPECT_EQ(value->descriptionIn(NameSpace::global()), value->description());
}

TEST(ValueEnumeration, EqualityOrderAndHash) {
    auto type = animals();
    auto twin = animals(); // another object, the same runtime id
    // The equality checks below rest on both types having one runtime id. If they differed, the
    // failures further down would point at the value instead of the type.
    ASSERT_EQ(type->runtimeId(), twin->runtimeId());
    auto ant = ValueEnumeration::make(type, std::string("Ant"));
    auto ant2 = ValueEnumeration::make(twin, std::string("Ant"));
    auto antelope = ValueEnumeration::make(type, std::string("Antelope"));
    auto zebra = ValueEnumeration::make(type);

    EXPECT_TRUE(ant->equal(ant2));
    EXPECT_EQ(ant->compare(ant2), 1);
    EXPECT_EQ(ant->hash(), ant2->hash());
    // The hash mixes the type's runtime id with the three bytes of the name. It uses neither the
    // case index nor an object address, which is why values of the twin types hash alike.
    EXPECT_EQ(ant->hash(), type->runtimeId().hash() ^ ValueHash::bytes("Ant", 3));
    EXPECT_TRUE(ant->equal(ant));

    // By name, bytewise: a prefix first, whatever the declaration order.
    EXPECT_FALSE(ant->equal(antelope));
    // Ant is a prefix of Antelope and so sorts first, giving 0 one way and 2 the other.
    // Declaration order would agree here; Zebra, declared first but sorting after Ant, is the pair
    // that tells the two rules apart.
    EXPECT_EQ(ant->compare(antelope), 0);
    EXPECT_EQ(antelope->compare(ant), 2);
    EXPECT_EQ(zebra->compare(ant), 2);

    // Another enumeration with a case of the same name: unequal, ordered by id.
    auto other = ValueEnumeration::make(enumerationOf("Insect", {"Ant"}), std::string("Ant"));
    EXPECT_FALSE(ant->equal(other));
    const int byIds = type->runtimeId().compare(other->typeEnumeration()->runtimeId());
    // The ids have to differ, or the expected order would be that of equal values and the
    // comparisons below would not test a tie-break.
    ASSERT_NE(byIds, 1);
    EXPECT_EQ(ant->compare(other), byIds);
    // Zebra gets the same answer as Ant, so between different enumerations the id decides and the
    // case names play no part.
    EXPECT_EQ(zebra->compare(other), byIds);

    // Other kinds: by type code.
    EXPECT_FALSE(ant->equal(ValueString::make("Ant")));
    // An enumeration sorts after an int64 and before a key, whatever the values themselves are.
    EXPECT_EQ(ant->compare(ValueInt64::make(1)), 2);
    EXPECT_EQ(ant->compare(ValueKey::makeDefault(TypeAnyConcept::keyType())), 0);

    expectError(caught([&] { ant->equal(nullptr); }), "Korvid.ValueEnumeration", "ContainerErrors", 0,
                "Unexpected null value [equal].");
    expectError(caught([&] { ant->compare(nullptr); }), "Korvid.ValueEnumeration", "ContainerErrors", 0,
                "Unexpected null value [compare].");
}

TEST(ValueEnumeration, CheckTypeAndCast) {
    auto type = animals();
    auto ant = ValueEnumeration::make(type, std::string("Ant"));
    // A newly built Animal type is accepted, so the check goes by what identifies the type and not
    // by its address. The Insect type below is refused although it too has a case named Ant.
    EXPECT_NO_THROW(ant->checkType("Test.Caller", "f", *animals()));
    expectError(caught([&] { ant->checkType("Test.Caller", "f", *enumerationOf("Insect", {"Ant"})); }),
                "Test.Caller", "TypeErrors", 110, "expected App::Insect, got App::Animal [f].");
    expectError(caught([&] { ant->checkType("Test.Caller", "g", *TypeInt64::instance()); }), "Test.Caller",
                "TypeErrors", 110, "expected int64, got App::Animal [g].");

    std::shared_ptr<Value> value = ant;
    EXPECT_EQ(ValueEnumeration::cast(value).get(), ant.get());
    // cast asks only for the kind, so its message says enum and names no particular enumeration.
    // Checking for one enumeration is the job of checkType.
    expectError(caught([&] { ValueEnumeration::cast(ValueString::make("x")); }), "Korvid.ValueEnumeration",
                "TypeErrors", 110, "expected enum, got string [cast].");
}

} // namespace KORVID_UNITY_ID
