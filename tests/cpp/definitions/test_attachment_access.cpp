#include "Korvid_Attachment.h"
#include "Korvid_AttachmentGetting.h"
#include "Korvid_Definitions.h"
#include "Korvid_TypeSet.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"

#include "Korvid_TestDocuments.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"

#include <gtest/gtest.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// An attachment App::profile keyed by App::User holding strings, and two
// stores that know it.
struct Profiles {
    std::shared_ptr<TypeConcept> user = conceptOf("User", 1);
    std::shared_ptr<Attachment> profile = Attachment::make(TypeName(kApp, "profile"), user, str(), idOf(90), "");
    std::shared_ptr<MemoryDocuments> current = MemoryDocuments::make(Definitions::make(), {profile}, "Test.current");
    std::shared_ptr<MemoryDocuments> other = MemoryDocuments::make(Definitions::make(), {profile}, "Test.other");

    std::shared_ptr<ValueKey> key(uint8_t n) const { return profile->createKey(idOf(n)); }
    static std::shared_ptr<Value> text(const std::string& s) { return ValueString::make(std::string(s)); }
};

std::vector<std::string> idsOf(const std::shared_ptr<ValueSet>& set) {
    std::vector<std::string> ids;
    for (const auto& element : set->elements())
        ids.push_back(std::to_string(ValueKey::cast(element)->instanceId().bytes()[15]));
    return ids;
}

using Ids = std::vector<std::string>;

} // namespace

TEST(AttachmentGetting, DiffKeysSortsEveryKeyIntoOneSet) {
    Profiles p;
    p.current->set(p.profile, p.key(1), Profiles::text("kept"));
    p.current->set(p.profile, p.key(2), Profiles::text("before"));
    p.current->set(p.profile, p.key(3), Profiles::text("dropped"));
    // Equal values held in other objects are the same document.
    p.other->set(p.profile, p.key(1), Profiles::text("kept"));
    p.other->set(p.profile, p.key(2), Profiles::text("after"));
    p.other->set(p.profile, p.key(4), Profiles::text("new"));

    const auto [added, removed, different, same] = AttachmentGetting::diffKeys(p.current, p.other, p.profile);
    EXPECT_EQ(idsOf(added), Ids{"4"});
    EXPECT_EQ(idsOf(removed), Ids{"3"});
    EXPECT_EQ(idsOf(different), Ids{"2"});
    EXPECT_EQ(idsOf(same), Ids{"1"});
    for (const auto& set : {added, removed, different, same})
        EXPECT_EQ(set->typeSet()->runtimeId(), p.profile->keysType()->runtimeId());
}

TEST(AttachmentGetting, DiffKeysAgainstItself) {
    Profiles p;
    p.current->set(p.profile, p.key(1), Profiles::text("a"));
    p.current->set(p.profile, p.key(2), Profiles::text("b"));
    const auto [added, removed, different, same] = AttachmentGetting::diffKeys(p.current, p.current, p.profile);
    EXPECT_TRUE(added->empty());
    EXPECT_TRUE(removed->empty());
    EXPECT_TRUE(different->empty());
    EXPECT_EQ(idsOf(same), (Ids{"1", "2"}));

    const auto [a, r, d, s] = AttachmentGetting::diffKeys(p.other, p.other, p.profile);
    EXPECT_TRUE(a->empty() && r->empty() && d->empty() && s->empty());
}

TEST(AttachmentGetting, DiffKeysPassesTheStoresErrorsOn) {
    Profiles p;
    auto stranger = Attachment::make(TypeName(kApp, "stranger"), p.user, str(), idOf(91), "");
    // Current is read first, so its refusal is the one seen.
    auto refused = caught([&] { AttachmentGetting::diffKeys(p.current, p.other, stranger); });
    expectError(refused, "Test.current", "TypeErrors", 85,
                "unregistered Attachment {00000000-0000-0000-0000-00000000005b} [keys].");

    auto onlyCurrent = MemoryDocuments::make(Definitions::make(), {stranger}, "Test.current");
    refused = caught([&] { AttachmentGetting::diffKeys(onlyCurrent, p.other, stranger); });
    EXPECT_EQ(refused.component(), "Test.other");

    expectError(caught([&] { AttachmentGetting::diffKeys(p.current, nullptr, p.profile); }),
                "Korvid.AttachmentGetting", "ContainerErrors", 0, "Unexpected null value [diffKeys].");
}

} // namespace KORVID_UNITY_ID
