/*
 * Checks how a key type is built on its element, how it prints, how it is identified and what it
 * refuses. The helpers user() and tag() give a fresh concept and a fresh club in one fixed name
 * space, so tests can tell equality of ids from identity of objects. Refusals are provoked inside
 * a lambda handed to caught, whose error then goes to expectError for its component, domain, code
 * and message.
 */
#include "Korvid_TestSupport.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeVoid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

// A fixed uuid keeps the ids derived from names in this name space the same from run to run.
const NameSpace kGeo(UUId::parse("0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3"), "geo");

// Each call builds a new object, but the id is computed from the name, so two results are
// different pointers with equal ids.
std::shared_ptr<TypeConcept> user() {
    const TypeName name(kGeo, "User");
    return TypeConcept::make(name, TypeHelper::conceptRuntimeId(name, nullptr), nullptr, "");
}

std::shared_ptr<TypeClub> tag() {
    const TypeName name(kGeo, "Tag");
    return TypeClub::make(name, TypeHelper::clubRuntimeId(name), "");
}

} // namespace

TEST(TypeKey, ElementKinds) {
    struct Case {
        std::shared_ptr<Type> element;
        std::string representation;
        std::string representationInGeo;
        bool isConcept;
        bool isClub;
        bool isAnyConcept;
    };
    // Inside kGeo the "geo::" prefix of the element is dropped, while any_concept prints alike
    // everywhere. The three flags exclude one another, and the invalid concept still counts as a
    // concept.
    const std::vector<Case> cases{
        {user(), "key<geo::User>", "key<User>", true, false, false},
        {tag(), "key<geo::Tag>", "key<Tag>", false, true, false},
        {TypeAnyConcept::instance(), "key<any_concept>", "key<any_concept>", false, false, true},
        {TypeConcept::invalid(), "key<Invalid>", "key<Invalid>", true, false, false},
    };
    for (const auto& c : cases) {
        auto key = TypeKey::make(c.element);
        EXPECT_EQ(key->typeCode(), TypeCode::Key);
        EXPECT_EQ(key->runtimeId(), TypeHelper::keyRuntimeId(c.element)) << c.representation;
        // The key holds the very element it was given, not an equal copy.
        EXPECT_EQ(key->elementType().get(), c.element.get());
        EXPECT_EQ(key->representation(), c.representation);
        EXPECT_EQ(key->description(), c.representation);
        EXPECT_EQ(key->representationIn(kGeo), c.representationInGeo);
        EXPECT_EQ(key->descriptionIn(kGeo), c.representationInGeo);
        EXPECT_EQ(key->isConcept(), c.isConcept) << c.representation;
        EXPECT_EQ(key->isClub(), c.isClub) << c.representation;
        EXPECT_EQ(key->isAnyConcept(), c.isAnyConcept) << c.representation;
    }
}

TEST(TypeKey, SameConceptSameId) {
    // Two concept objects of one declaration, each with its own key.
    auto a = TypeKey::make(user());
    auto b = TypeKey::make(user());
    EXPECT_NE(a.get(), b.get()); // make never caches
    EXPECT_EQ(a->runtimeId(), b->runtimeId());
    EXPECT_NE(a->runtimeId(), TypeKey::make(tag())->runtimeId());
}

TEST(TypeKey, MakeRefusesWhatIsNotConceptLike) {
    struct Case {
        std::shared_ptr<Type> element;
        std::string shown;
    };
    // A key is refused as an element as well, even key<any_concept>, so keys do not nest. The
    // enumeration's random id does not matter, because the message shows its name.
    const std::vector<Case> cases{
        {TypeInt64::instance(), "int64"},
        {TypeString::instance(), "string"},
        {TypeVoid::instance(), "void"},
        {TypeAny::instance(), "any"},
        {TypeAnyConcept::keyType(), "key<any_concept>"},
        {TypeEnumeration::make(TypeName(kGeo, "Color"), UUId::create(), TypeEnumerationDescriptor::make("Color", "")),
         "geo::Color"},
    };
    for (const auto& c : cases)
        expectError(caught([&] { TypeKey::make(c.element); }), "Korvid.TypeKey", "TypeErrors", 0,
                    "expected a concept, a club or any_concept, got " + c.shown + " [make].");
}

TEST(TypeKey, Cast) {
    // Held as a plain Type so that cast has something to narrow; it returns the same object.
    std::shared_ptr<Type> key = TypeKey::make(user());
    EXPECT_EQ(TypeKey::cast(key).get(), key.get());
    // The concept that a key is made of is not itself a key, so cast refuses it. The code is 110
    // here, against 0 for a refusal by make.
    expectError(caught([&] { TypeKey::cast(user()); }), "Korvid.TypeKey", "TypeErrors", 110,
                "expected key, got geo::User [cast].");
    expectError(caught([&] { TypeKey::cast(TypeInt64::instance()); }), "Korvid.TypeKey", "TypeErrors", 110,
                "expected key, got int64 [cast].");
}

// keyType hands out one shared object, unlike make, which builds a new key on each call. Both
// carry the same id, so types that come from either route have to be compared by id and not by
// pointer.
TEST(TypeKey, AnyConceptKeyTypeIsOneObject) {
    auto key = TypeAnyConcept::keyType();
    EXPECT_EQ(key.get(), TypeAnyConcept::keyType().get());
    EXPECT_EQ(key->typeCode(), TypeCode::Key);
    EXPECT_EQ(key->elementType()->typeCode(), TypeCode::AnyConcept);
    EXPECT_TRUE(key->isAnyConcept());
    EXPECT_EQ(key->representation(), "key<any_concept>");
    EXPECT_EQ(key->runtimeId(), TypeKey::make(TypeAnyConcept::instance())->runtimeId());
}

} // namespace KORVID_UNITY_ID
