/*
 * Checks concepts, which are named types with an optional parent. Following the parent pointers
 * gives membership, and ids decide what counts as the same concept. dependencyOrder turns a map
 * keyed by id into a list with parents ahead of their children, and needs each parent to be in
 * that map. The placeholder concept is one shared object with a nil id.
 */
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeInt64.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::idOf;
using KorvidTest::kApp;
using KorvidTest::conceptOf;
using KorvidTest::namesOf;
using KorvidTest::caught;
using KorvidTest::expectError;

TEST(TypeConcept, MakeKeepsWhatItIsGiven) {
    auto root = conceptOf("Thing", 1);
    auto child = TypeConcept::make(TypeName(kApp, "User"), idOf(2), root, "A person.");
    EXPECT_EQ(child->typeCode(), TypeCode::Concept);
    EXPECT_EQ(child->runtimeId(), idOf(2));
    EXPECT_EQ(child->typeName(), TypeName(kApp, "User"));
    EXPECT_EQ(child->parent(), root);
    EXPECT_EQ(child->documentation(), "A person.");
    // A concept made without a parent answers null, which marks the end of a walk upwards.
    EXPECT_EQ(root->parent(), nullptr);
}

TEST(TypeConcept, TextsAreTheQualifiedName) {
    auto user = conceptOf("User", 1);
    const NameSpace other(UUId::parse("00000000-0000-0000-0000-0000000000aa"), "Other");
    // Representation and description agree, and a view from a foreign name space gives the same
    // text as no view at all.
    for (const std::string& text : {user->representation(), user->description(), user->representationIn(other),
                                    user->descriptionIn(other)})
        EXPECT_EQ(text, "App::User");
    EXPECT_EQ(user->representationIn(kApp), "User");
    EXPECT_EQ(user->descriptionIn(kApp), "User");

    // A concept in the global space has no prefix to show, so the text is the same from anywhere.
    auto global = TypeConcept::make(TypeName("Order"), idOf(2), nullptr, "");
    EXPECT_EQ(global->representation(), "Order");
    EXPECT_EQ(global->representationIn(kApp), "Order");
}

TEST(TypeConcept, Placeholder) {
    auto invalid = TypeConcept::invalid();
    EXPECT_EQ(invalid.get(), TypeConcept::invalid().get()); // one object per process
    EXPECT_EQ(invalid->typeCode(), TypeCode::Concept);
    // The nil id is what sets the placeholder apart: its type code is that of any other concept,
    // so a test on the code can't tell them apart.
    EXPECT_FALSE(invalid->runtimeId().isValid());
    EXPECT_TRUE(invalid->typeName().nameSpace().isGlobal());
    EXPECT_EQ(invalid->typeName().name(), "Invalid");
    EXPECT_EQ(invalid->representation(), "Invalid");
    EXPECT_EQ(invalid->description(), "Invalid");
    EXPECT_EQ(invalid->representationIn(kApp), "Invalid");
    EXPECT_EQ(invalid->parent(), nullptr);
    EXPECT_EQ(invalid->documentation(), "The invalid concept for default initialization.");
}

TEST(TypeConcept, Cast) {
    // Held as the base type, so that cast has something to narrow.
    std::shared_ptr<Type> user = conceptOf("User", 1);
    EXPECT_EQ(TypeConcept::cast(user).get(), user.get());

    struct Case {
        std::shared_ptr<Type> type;
        std::string message;
    };
    // The any_concept type and a club are refused too: although both relate to concepts, neither
    // is a concept object.
    const std::vector<Case> cases{
        {TypeInt64::instance(), "expected concept, got int64 [cast]."},
        {TypeAnyConcept::instance(), "expected concept, got any_concept [cast]."},
        {TypeClub::make(TypeName(kApp, "Tag"), idOf(2), ""), "expected concept, got App::Tag [cast]."},
    };
    for (const auto& c : cases)
        expectError(caught([&] { TypeConcept::cast(c.type); }), "Korvid.TypeConcept", "TypeErrors", 110,
                    c.message);
}

TEST(TypeConcept, IsMemberWalksUpwards) {
    auto thing = conceptOf("Thing", 1);
    auto person = conceptOf("Person", 2, thing);
    auto user = conceptOf("User", 3, person);
    auto other = conceptOf("Other", 4);
    // A second object with the id of Thing: ids decide, not addresses.
    auto thingAgain = conceptOf("ThingAgain", 1);

    struct Case {
        std::shared_ptr<TypeConcept> subject;
        std::shared_ptr<TypeConcept> other;
        bool expected;
    };
    // A concept counts as a member of itself, and membership runs upwards only: user is in thing,
    // but thing is not in user. Sharing no ancestor gives false in both directions.
    const std::vector<Case> cases{
        {user, user, true},   {user, person, true},  {user, thing, true},
        {user, thingAgain, true}, {thing, user, false}, {person, user, false},
        {user, other, false}, {other, thing, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.subject->isMember(c.other), c.expected)
            << c.subject->representation() << " in " << c.other->representation();
}

TEST(TypeConcept, DependencyOrder) {
    using Map = std::map<UUId, std::shared_ptr<TypeConcept>>;
    // Files each concept under its own runtime id, as the parent lookup expects. emplace keeps the
    // first entry if an id comes twice.
    auto add = [](Map& map, const std::shared_ptr<TypeConcept>& c) { map.emplace(c->runtimeId(), c); };

    EXPECT_TRUE(TypeConcept::dependencyOrder({}).empty());

    {
        // a, b, c in ascending id order, b's parent a: c, a, b.
        Map map;
        auto a = conceptOf("a", 1);
        add(map, a);
        add(map, conceptOf("b", 2, a));
        add(map, conceptOf("c", 3));
        // The list is compared exactly, although a, b, c would put the parent first as well. A
        // change to the order among unrelated concepts therefore fails here.
        EXPECT_EQ(namesOf(TypeConcept::dependencyOrder(map)), (std::vector<std::string>{"c", "a", "b"}));
    }
    {
        // A parent with a higher id than its child, and two children of one parent.
        Map map;
        // The ids run against the hierarchy: c2 has a lower id than its parent p4, so sorting by
        // id alone would put the child first.
        auto p1 = conceptOf("p1", 1);
        auto p4 = conceptOf("p4", 4, p1);
        add(map, p1);
        add(map, conceptOf("c2", 2, p4));
        add(map, conceptOf("r3", 3));
        add(map, p4);
        add(map, conceptOf("c5", 5, p1));
        // The expected list is the reverse of a depth-first walk by ascending id that notes
        // children before their parent: c2, p4, c5, p1, r3. Turned round, each parent comes before
        // its children.
        EXPECT_EQ(namesOf(TypeConcept::dependencyOrder(map)),
                  (std::vector<std::string>{"r3", "p1", "c5", "p4", "c2"}));
    }
}

TEST(TypeConcept, DependencyOrderNeedsEveryParent) {
    auto missing = conceptOf("Missing", 1);
    // The child points at a parent with id 1, but the map has no entry for that id.
    std::map<UUId, std::shared_ptr<TypeConcept>> map{{idOf(2), conceptOf("Child", 2, missing)}};
    // The failure is a std::out_of_range, so code that catches only Error would miss it.
    EXPECT_THROW(TypeConcept::dependencyOrder(map), std::out_of_range);
}

} // namespace KORVID_UNITY_ID
