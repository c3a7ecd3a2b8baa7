/*
 * Checks clubs, which are named types holding a set of concepts keyed by runtime id. Members are
 * added after the club is made, and two questions can then be asked: whether a concept is itself a
 * member, and whether it or one of its ancestors is. The concepts are shared between a club and
 * its copy, while the member lists are separate.
 */
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeInt64.h"

#include <gtest/gtest.h>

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

TEST(TypeClub, MakeAndTexts) {
    auto tag = TypeClub::make(TypeName(kApp, "Tag"), idOf(9), "Tagged things.");
    EXPECT_EQ(tag->typeCode(), TypeCode::Club);
    EXPECT_EQ(tag->runtimeId(), idOf(9));
    EXPECT_EQ(tag->documentation(), "Tagged things.");
    // The plain texts carry the name space prefix; seen from kApp, where the club is declared, it
    // is dropped.
    EXPECT_EQ(tag->representation(), "App::Tag");
    EXPECT_EQ(tag->description(), "App::Tag");
    EXPECT_EQ(tag->representationIn(kApp), "Tag");
    EXPECT_EQ(tag->descriptionIn(kApp), "Tag");
    EXPECT_TRUE(tag->members().empty());
    EXPECT_FALSE(tag->isMember(conceptOf("User", 1)));
    EXPECT_FALSE(tag->isMemberOrDescendant(conceptOf("User", 1)));
}

TEST(TypeClub, Cast) {
    std::shared_ptr<Type> tag = TypeClub::make(TypeName(kApp, "Tag"), idOf(9), "");
    // The pointer is the same before and after, so cast changes the static type and makes no new
    // object.
    EXPECT_EQ(TypeClub::cast(tag).get(), tag.get());
    // A concept is refused just like an unrelated type such as int64, and the message shows the
    // qualified name of what was passed.
    expectError(caught([&] { TypeClub::cast(conceptOf("User", 1)); }), "Korvid.TypeClub", "TypeErrors", 110,
                "expected club, got App::User [cast].");
    expectError(caught([&] { TypeClub::cast(TypeInt64::instance()); }), "Korvid.TypeClub", "TypeErrors", 110,
                "expected club, got int64 [cast].");
}

TEST(TypeClub, MembersInIdOrderFirstObjectKept) {
    auto tag = TypeClub::make(TypeName(kApp, "Tag"), idOf(9), "");
    auto c3 = conceptOf("C3", 3);
    auto c1 = conceptOf("C1", 1);
    auto c2 = conceptOf("C2", 2);
    tag->addMember(c3);
    tag->addMember(c1);
    tag->addMember(c2);
    // Added as 3, 1, 2 and listed as 1, 2, 3: the order follows the runtime ids and not the calls.
    EXPECT_EQ(namesOf(tag->members()), (std::vector<std::string>{"C1", "C2", "C3"}));

    // Another object under a member's id changes nothing.
    auto impostor = conceptOf("Impostor", 2);
    tag->addMember(impostor);
    // An assertion and not an expectation, since the next line indexes the list and would read out
    // of range if it were too short.
    ASSERT_EQ(tag->members().size(), 3u);
    // Id 2 sits at index 1 and is still the first object added under it.
    EXPECT_EQ(tag->members()[1].get(), c2.get());
    EXPECT_TRUE(tag->isMember(impostor)); // membership is by id
}

TEST(TypeClub, DirectMembershipAndDescendants) {
    // The parents form a chain, user to person to thing. Only the middle one joins the club, so
    // the table can test one step in each direction.
    auto thing = conceptOf("Thing", 1);
    auto person = conceptOf("Person", 2, thing);
    auto user = conceptOf("User", 3, person);
    auto other = conceptOf("Other", 4);
    auto tag = TypeClub::make(TypeName(kApp, "Tag"), idOf(9), "");
    tag->addMember(person);

    struct Case {
        // The trailing underscore is needed because concept is a keyword from C++20 on.
        std::shared_ptr<TypeConcept> concept_;
        bool member;
        bool memberOrDescendant;
    };
    const std::vector<Case> cases{
        {person, true, true},
        {user, false, true},   // its parent is a member
        {thing, false, false}, // its child is a member
        {other, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tag->isMember(c.concept_), c.member) << c.concept_->representation();
        EXPECT_EQ(tag->isMemberOrDescendant(c.concept_), c.memberOrDescendant) << c.concept_->representation();
    }
    // Null is a valid argument here and is answered with false.
    EXPECT_FALSE(tag->isMemberOrDescendant(nullptr));

    // A grandparent in the club.
    auto roots = TypeClub::make(TypeName(kApp, "Roots"), idOf(10), "");
    roots->addMember(thing);
    // The walk takes two steps, from user to person to thing, so looking at the direct parent
    // alone would not be enough.
    EXPECT_TRUE(roots->isMemberOrDescendant(user));
    EXPECT_FALSE(roots->isMember(user));
}

TEST(TypeClub, CopyHasItsOwnMembers) {
    auto c1 = conceptOf("C1", 1);
    auto c2 = conceptOf("C2", 2);
    auto tag = TypeClub::make(TypeName(kApp, "Tag"), idOf(9), "Doc.");
    tag->addMember(c1);

    auto copy = tag->copy();
    EXPECT_NE(copy.get(), tag.get());
    // Name, id and documentation carry over, so the copy stands for the same type and differs only
    // by address.
    EXPECT_EQ(copy->typeName(), tag->typeName());
    EXPECT_EQ(copy->runtimeId(), tag->runtimeId());
    EXPECT_EQ(copy->documentation(), "Doc.");
    ASSERT_EQ(copy->members().size(), 1u);
    EXPECT_EQ(copy->members()[0].get(), c1.get()); // concepts are shared

    // Adding to the copy must leave the source alone: the copy then lists C1 and C2, the source
    // still C1.
    copy->addMember(c2);
    EXPECT_EQ(namesOf(copy->members()), (std::vector<std::string>{"C1", "C2"}));
    EXPECT_EQ(namesOf(tag->members()), (std::vector<std::string>{"C1"}));
}

} // namespace KORVID_UNITY_ID
