/*
 * These tests fill a Definitions registry in memory, wrap it in a DefinitionsInspector and compare
 * what the inspector answers with the objects the registry handed out. Type lookups, the name
 * spaces and representation answer from the registry as it stood when the inspector was made, so a
 * test declares its types before it calls make unless that cut-off is the point.
 * isAttachmentAmbiguous is the exception and follows later changes. The query forms give nullptr
 * on a miss where the check forms raise an error that carries the name of the check.
 */
#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsInspector.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"

#include <gtest/gtest.h>

#include <functional>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// The name space is a parameter so that the same bare name can be declared in App and in Lib,
// which the representation test relies on.
std::shared_ptr<TypeStructure> createPoint(Definitions& definitions, const NameSpace& nameSpace) {
    auto descriptor = TypeStructureDescriptor::make("Point", "");
    descriptor->addField("x", i64(), "");
    return definitions.createStructure(nameSpace, descriptor);
}

std::shared_ptr<TypeEnumeration> createColor(Definitions& definitions) {
    auto descriptor = TypeEnumerationDescriptor::make("Color", "");
    descriptor->addCase("Red", "");
    return definitions.createEnumeration(kApp, descriptor);
}

} // namespace

TEST(DefinitionsInspector, FindsEachKindUnderItsTypeName) {
    auto definitions = Definitions::make();
    const auto user = definitions->createConcept(kApp, "User", nullptr, "");
    const auto owners = definitions->createClub(kApp, "Owners", "");
    const auto color = createColor(*definitions);
    const auto point = createPoint(*definitions, kLib);
    // The inspector is made last because it would not see a type declared after this point.
    const auto inspector = DefinitionsInspector::make(definitions);

    // The comparisons are between shared pointers, so the inspector has to return the registered
    // object itself and an equal copy would fail.
    EXPECT_EQ(inspector->queryConcept(TypeName(kApp, "User")), user);
    EXPECT_EQ(inspector->checkClub(TypeName(kApp, "Owners")), owners);
    EXPECT_EQ(inspector->checkEnumeration(TypeName(kApp, "Color")), color);
    EXPECT_EQ(inspector->checkStructure(TypeName(kLib, "Point")), point);
    // The name space matches by uuid; its name plays no part.
    EXPECT_EQ(inspector->queryStructure(TypeName(NameSpace(kLib.uuid(), "Other"), "Point")), point);
    // Kinds do not mix, and a bare name is a global name.
    EXPECT_EQ(inspector->queryConcept(TypeName(kLib, "Point")), nullptr);
    EXPECT_EQ(inspector->queryStructure(TypeName("Point")), nullptr);

    // Each set is compared whole, so a name that leaked in from another kind fails here even if
    // its own lookup works.
    EXPECT_EQ(inspector->conceptTypeNames(), std::set<TypeName>{TypeName(kApp, "User")});
    EXPECT_EQ(inspector->clubTypeNames(), std::set<TypeName>{TypeName(kApp, "Owners")});
    EXPECT_EQ(inspector->enumerationTypeNames(), std::set<TypeName>{TypeName(kApp, "Color")});
    EXPECT_EQ(inspector->structureTypeNames(), std::set<TypeName>{TypeName(kLib, "Point")});
    // The parentheses keep the comma between the two elements from splitting the macro's argument.
    // Four types give two name spaces, because three of them share App.
    EXPECT_EQ(inspector->nameSpaces(), (std::set<NameSpace>{kApp, kLib}));
}

// On an empty registry each check misses. The bracketed suffix has to be the method that was
// called, so a check that reported through one of its siblings would be caught.
TEST(DefinitionsInspector, ChecksRaiseUnderTheirOwnNames) {
    const auto inspector = DefinitionsInspector::make(Definitions::make());
    const TypeName missing(kApp, "Missing");
    struct Case {
        // std::function gives the five lambdas one common type, which lets them sit in one array.
        // They capture by reference and run while inspector and missing are still in scope.
        std::function<void()> check;
        int64_t code;
        std::string message;
    };
    const Case cases[] = {
        {[&] { inspector->checkConcept(missing); }, 90, "Unknown type name id App::Missing [checkConcept]."},
        {[&] { inspector->checkClub(missing); }, 90, "Unknown type name id App::Missing [checkClub]."},
        {[&] { inspector->checkEnumeration(missing); }, 90, "Unknown type name id App::Missing [checkEnumeration]."},
        {[&] { inspector->checkStructure(missing); }, 90, "Unknown type name id App::Missing [checkStructure]."},
        {[&] { inspector->checkAttachment("App::User.profile"); }, 91,
         "Unknown attachment identifier App::User.profile [checkAttachment]."},
    };
    for (const auto& c : cases)
        expectError(caught(c.check), "Korvid.DefinitionsInspector", "TypeErrors", c.code, c.message);
    // The identifier that made checkAttachment raise code 91 gives a plain nullptr through the
    // query form.
    EXPECT_EQ(inspector->queryAttachment("App::User.profile"), nullptr);
}

TEST(DefinitionsInspector, SeesTheRegistryAsItWasWhenMade) {
    auto definitions = Definitions::make();
    // The registry is still empty here, and the Point created on the next line stays out of this
    // inspector's view.
    const auto inspector = DefinitionsInspector::make(definitions);
    createPoint(*definitions, kApp);
    expectError(caught([&] { inspector->checkStructure(TypeName(kApp, "Point")); }), "Korvid.DefinitionsInspector",
                "TypeErrors", 90, "Unknown type name id App::Point [checkStructure].");
    EXPECT_TRUE(inspector->nameSpaces().empty());
    // The inspector counts no Point at all, and only a count of exactly one gives the bare form,
    // so the qualified name comes back.
    EXPECT_EQ(inspector->representation(TypeName(kApp, "Point")), "App::Point");
}

TEST(DefinitionsInspector, RepresentationIsBareWhenOneTypeCarriesTheName) {
    auto one = Definitions::make();
    createPoint(*one, kApp);
    one->createConcept(kLib, "User", nullptr, "");
    // The copy is taken before the second Point is added, so one keeps a single Point while both
    // ends up with two. The User in Lib is in each.
    auto both = one->copy();
    createPoint(*both, kLib);

    const auto single = DefinitionsInspector::make(one);
    const auto twice = DefinitionsInspector::make(both);
    struct Case {
        std::shared_ptr<DefinitionsInspector> inspector;
        TypeName typeName;
        std::string text;
    };
    // The text follows from how many types carry the bare name. Point counts 1 in single and gives
    // "Point"; it counts 2 in twice and gives "App::Point" or "Lib::Point". Nowhere counts 0 and
    // is also written in full. A global name has no prefix to show, so its full form looks the
    // same as the bare one.
    const Case cases[] = {
        {single, TypeName(kApp, "Point"), "Point"},
        {twice, TypeName(kApp, "Point"), "App::Point"},
        {twice, TypeName(kLib, "Point"), "Lib::Point"},
        // Only the count is looked at: the one Point lives in App.
        {single, TypeName(kLib, "Point"), "Point"},
        // A concept and a structure share the index of bare names.
        {twice, TypeName(kLib, "User"), "User"},
        {twice, TypeName(kGeo, "Nowhere"), "geo::Nowhere"},
        {twice, TypeName("Point"), "Point"},
        {twice, TypeName("Nowhere"), "Nowhere"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inspector->representation(c.typeName), c.text) << c.typeName.representation();
}

TEST(DefinitionsInspector, AttachmentsByIdentifierTheSmallerIdWinning) {
    auto definitions = Definitions::make();
    const auto user = definitions->createConcept(kApp, "User", nullptr, "");
    // Same key type and name in two name spaces: one identifier.
    const auto first = definitions->createAttachment(kApp, "profile", user, str(), "");
    const auto second = definitions->createAttachment(kLib, "profile", user, str(), "");
    // This is an ASSERT because the rest of the test means nothing unless the two identifiers
    // collide. The identifier holds the key type and the attachment's name but not the
    // attachment's own name space.
    ASSERT_EQ(first->identifier(), second->identifier());
    const auto any = definitions->createAttachment(kLib, "tag", TypeAnyConcept::instance(), i64(), "");
    const auto inspector = DefinitionsInspector::make(definitions);

    // The winner is worked out from the runtime ids, so the test does not depend on which
    // attachment was created first.
    const auto smaller = first->runtimeId() < second->runtimeId() ? first : second;
    EXPECT_EQ(inspector->checkAttachment("App::User.profile"), smaller);
    EXPECT_EQ(inspector->checkAttachment(any->identifier()), any);
    // Three attachments leave two identifiers, since the two profiles fall together.
    EXPECT_EQ(inspector->attachmentIdentifiers(), (std::set<std::string>{"App::User.profile", any->identifier()}));
    // Attachments add no name space.
    EXPECT_EQ(inspector->nameSpaces(), std::set<NameSpace>{kApp});
}

// The only declaration is an attachment in Lib, keyed by the built-in any concept, so no declared
// type is there to supply a name space.
TEST(DefinitionsInspector, NameSpacesOfAttachmentsOnlyIsEmpty) {
    auto definitions = Definitions::make();
    definitions->createAttachment(kLib, "tag", TypeAnyConcept::instance(), i64(), "");
    EXPECT_TRUE(DefinitionsInspector::make(definitions)->nameSpaces().empty());
}

TEST(DefinitionsInspector, AttachmentIsAmbiguousWhenOnlyTheKeyNameSpaceDiffers) {
    auto definitions = Definitions::make();
    const auto appUser = definitions->createConcept(kApp, "User", nullptr, "");
    const auto libUser = definitions->createConcept(kLib, "User", nullptr, "");
    const auto group = definitions->createConcept(kApp, "Group", nullptr, "");
    // The two profiles are keyed by App::User and Lib::User, which read alike once the name space
    // is dropped. The two members attachments are keyed by User and Group, whose bare names
    // already tell them apart.
    const auto a = definitions->createAttachment(kGeo, "profile", appUser, str(), "");
    const auto b = definitions->createAttachment(kGeo, "profile", libUser, str(), "");
    const auto c = definitions->createAttachment(kGeo, "members", appUser, str(), "");
    const auto d = definitions->createAttachment(kGeo, "members", group, str(), "");
    const auto inspector = DefinitionsInspector::make(definitions);
    EXPECT_TRUE(inspector->isAttachmentAmbiguous(a));
    EXPECT_TRUE(inspector->isAttachmentAmbiguous(b));
    EXPECT_FALSE(inspector->isAttachmentAmbiguous(c));
    EXPECT_FALSE(inspector->isAttachmentAmbiguous(d));

    // It reads the registry as it is now.
    auto later = Definitions::make();
    const auto user = later->createConcept(kApp, "User", nullptr, "");
    const auto first = later->createAttachment(kGeo, "profile", user, str(), "");
    // This inspector is made while only one profile exists, so the change of answer below can only
    // come from reading the live registry.
    const auto lateInspector = DefinitionsInspector::make(later);
    EXPECT_FALSE(lateInspector->isAttachmentAmbiguous(first));
    // The inner createConcept registers Lib::User first, and its result then becomes the key of
    // the second profile.
    later->createAttachment(kGeo, "profile", later->createConcept(kLib, "User", nullptr, ""), str(), "");
    EXPECT_TRUE(lateInspector->isAttachmentAmbiguous(first));
}

} // namespace KORVID_UNITY_ID
