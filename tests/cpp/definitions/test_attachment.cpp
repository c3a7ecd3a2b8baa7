#include "Korvid_Attachment.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueString.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"

#include <gtest/gtest.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

std::shared_ptr<Attachment> profileOf(std::shared_ptr<Type> keyType, std::shared_ptr<Type> documentType,
                                      const UUId& runtimeId = idOf(90), std::string documentation = "") {
    return Attachment::make(TypeName(kApp, "profile"), keyType, documentType, runtimeId, std::move(documentation));
}

} // namespace

TEST(Attachment, MakeBuildsTheDerivedTypes) {
    auto user = conceptOf("User", 1);
    auto attachment = profileOf(user, str());
    EXPECT_EQ(attachment->typeKey()->runtimeId(), TypeKey::make(user)->runtimeId());
    EXPECT_EQ(attachment->keysType()->runtimeId(), TypeSet::make(TypeKey::make(user))->runtimeId());
    EXPECT_EQ(attachment->optionalDocumentType()->runtimeId(), TypeOptional::make(str())->runtimeId());
    EXPECT_EQ(attachment->runtimeId(), idOf(90));
    EXPECT_EQ(attachment->identifier(), "App::User.profile");
    EXPECT_EQ(attachment->keyTypeName(), user->typeName());
}

TEST(Attachment, MakeRefusesKeyAndDocumentTypes) {
    expectError(caught([] { profileOf(str(), str()); }), "Korvid.Attachment", "KeyErrors", 1,
                "Expected a type for a concept, a club or any_concept, got string [make].");
    auto refused = caught([] { profileOf(conceptOf("User", 1), conceptOf("Other", 2)); });
    EXPECT_EQ(refused.domain(), "TypeErrors");
    EXPECT_EQ(refused.code(), 1);
}

TEST(Attachment, KeysAreMintedOnlyFromConcepts) {
    auto user = conceptOf("User", 1);
    auto attachment = profileOf(user, str());
    auto fresh = attachment->createKey();
    EXPECT_TRUE(fresh->instanceId().isValid());
    EXPECT_NE(fresh->instanceId(), attachment->createKey()->instanceId());
    auto nil = attachment->createKey(UUId());
    EXPECT_FALSE(nil->instanceId().isValid());
    EXPECT_EQ(nil->typeConcept(), user);

    auto team = TypeClub::make(TypeName(kApp, "Team"), idOf(3), "");
    auto byClub = profileOf(team, str());
    expectError(caught([&] { byClub->createKey(); }), "Korvid.Attachment", "KeyErrors", 2,
                "the type App::Team is not a concept [createKey].");
    expectError(caught([&] { byClub->createKey(idOf(7)); }), "Korvid.Attachment", "KeyErrors", 2,
                "the type App::Team is not a concept [createKey].");
}

TEST(Attachment, AnyConceptKey) {
    auto attachment = profileOf(TypeAnyConcept::instance(), str());
    EXPECT_EQ(attachment->keyTypeName(), TypeAnyConcept::instance()->typeName());
    EXPECT_EQ(attachment->identifier(), "any_concept.profile");
}

TEST(Attachment, CreateDocumentIsTheDefault) {
    auto document = profileOf(conceptOf("User", 1), str())->createDocument();
    ASSERT_EQ(document->typeCode(), TypeCode::String);
    EXPECT_EQ(std::static_pointer_cast<ValueString>(document)->string(), "");
}

TEST(Attachment, Texts) {
    auto user = conceptOf("User", 1);
    auto attachment = profileOf(user, TypeOptional::make(str()));
    EXPECT_EQ(attachment->representation(), "attachment<User, optional<string>> App::profile");
    EXPECT_EQ(attachment->representationIn(kLib), "attachment<App::User, optional<string>> App::profile");
    EXPECT_EQ(attachment->representationIn(kApp), "attachment<User, optional<string>> profile");
    EXPECT_EQ(attachment->description().substr(0, 11), "attachment<");
    EXPECT_EQ(attachment->description().substr(attachment->description().size() - 14), ">:App::profile");
    EXPECT_EQ(attachment->descriptionIn(kApp).substr(attachment->descriptionIn(kApp).size() - 9), ">:profile");
}

TEST(Attachment, EqualityIgnoresIdAndDocumentation) {
    auto user = conceptOf("User", 1);
    EXPECT_EQ(*profileOf(user, str(), idOf(90), "one"), *profileOf(conceptOf("User", 1), str(), idOf(91), "two"));
    EXPECT_NE(*profileOf(user, str()), *profileOf(user, i64()));
    EXPECT_NE(*profileOf(user, str()), *profileOf(conceptOf("Admin", 2), str()));
    EXPECT_NE(*profileOf(user, str()),
              *Attachment::make(TypeName(kLib, "profile"), user, str(), idOf(90), ""));
}

} // namespace KORVID_UNITY_ID
