/*
 * Checks how keys are gathered from stored documents, which attachments belong to a type or are
 * still missing for an instance, and how an instance gets its name. Most tests build their own
 * Zoo, a small concept tree with attachments and a document store, and fill it through put. A key
 * has both a type and an instance concept, and many cases turn on which of the two decides. Namers
 * are made after the attachments they are to use.
 */
#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_KeyHelper.h"
#include "Korvid_KeyNamer.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"

#include "Korvid_TestDocuments.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

using Attachments = std::vector<std::shared_ptr<Attachment>>;

std::shared_ptr<Value> text(const std::string& s) { return ValueString::make(std::string(s)); }

// Animal, with the children Dog and Cat; the club Team whose one member is
// Animal; attachments keyed by each of them and by any_concept.
struct Zoo {
    // Members are initialised in the order they are declared, and these build on earlier ones:
    // concepts need `definitions`, Dog and Cat need `animal`, attachments need their key type.
    // Moving a line above what it uses would read a member not yet built.
    std::shared_ptr<Definitions> definitions = Definitions::make();
    std::shared_ptr<TypeConcept> animal = definitions->createConcept(kApp, "Animal", "");
    std::shared_ptr<TypeConcept> dog = definitions->createConcept(kApp, "Dog", animal, "");
    std::shared_ptr<TypeConcept> cat = definitions->createConcept(kApp, "Cat", animal, "");
    std::shared_ptr<TypeClub> team = definitions->createClub(kApp, "Team", "");
    std::shared_ptr<Attachment> dogA1 = attach("a1", dog);
    std::shared_ptr<Attachment> dogA2 = attach("a2", dog);
    std::shared_ptr<Attachment> animalB1 = attach("b1", animal);
    std::shared_ptr<Attachment> catC1 = attach("c1", cat);
    std::shared_ptr<Attachment> teamT1 = attach("t1", team);
    std::shared_ptr<Attachment> anyX1 = attach("x1", TypeAnyConcept::instance());
    std::shared_ptr<MemoryDocuments> documents = MemoryDocuments::make(definitions);

    Zoo() { definitions->createMembership(team, animal); }

    // A name may be used again when the key type differs, as a later test does with "name" on
    // Animal, any_concept and Dog.
    std::shared_ptr<Attachment> attach(const std::string& name, const std::shared_ptr<Type>& keyType,
                                       const std::shared_ptr<Type>& documentType = str()) {
        return definitions->createAttachment(kApp, name, keyType, documentType, "");
    }

    // A document in `attachment` for the instance idOf(n) of `concept`.
    std::shared_ptr<ValueKey> put(const std::shared_ptr<Attachment>& attachment,
                                  const std::shared_ptr<TypeConcept>& instanceConcept, uint8_t n,
                                  const std::string& document = "doc") {
        // The key is first typed by the instance's own concept, then converted to the type the
        // attachment is keyed by. The instance concept survives this: a Dog stored in b1 has a key
        // typed by Animal, yet contentOf still gives Dog.
        auto key = ValueKey::make(TypeKey::make(instanceConcept), idOf(n))->toKey(attachment->typeKey());
        documents->set(attachment, key, text(document));
        return key;
    }
};

// (instance id's last byte, instance concept name) of every key, in set order.
std::vector<std::pair<int, std::string>> contentOf(const std::shared_ptr<ValueSet>& set) {
    std::vector<std::pair<int, std::string>> content;
    for (const auto& key : KeyHelper::toKeys(set))
        content.emplace_back(key->instanceId().bytes()[15], key->typeConcept()->typeName().name());
    return content;
}

// Both the set's element type and the single keys are checked, since the keys come from
// attachments of different key types and must all have been converted to the one asked for.
void expectTypedBy(const std::shared_ptr<ValueSet>& set, const std::shared_ptr<TypeKey>& typeKey) {
    EXPECT_EQ(set->typeSet()->elementType()->runtimeId(), typeKey->runtimeId());
    for (const auto& key : KeyHelper::toKeys(set))
        EXPECT_EQ(key->typeKey()->runtimeId(), typeKey->runtimeId());
}

std::vector<std::string> namesOf(const Attachments& attachments) {
    std::vector<std::string> names;
    for (const auto& attachment : attachments)
        names.push_back(attachment->typeName().name());
    return names;
}

// The names of `attachments` in descending runtime-id order.
std::vector<std::string> descending(Attachments attachments) {
    // The arguments are swapped to sort downwards. The expected order is computed because the
    // tests do not choose the attachments' runtime ids.
    std::sort(attachments.begin(), attachments.end(),
              [](const auto& a, const auto& b) { return b->runtimeId() < a->runtimeId(); });
    return namesOf(attachments);
}

using Content = std::vector<std::pair<int, std::string>>;

} // namespace

// For Animal, documents in a1, a2, b1 and c1 count, since Dog, Animal and Cat key them. Instances
// 4 and 5 are Dogs too, but their documents lie under Team and any_concept, so they stay out. For
// Dog, only instance 1 is left.
TEST(KeyHelper, CollectKeysOfAConceptGathersItsDescendants) {
    Zoo z;
    z.put(z.dogA1, z.dog, 1);
    z.put(z.dogA2, z.dog, 1); // the same instance twice is one key
    z.put(z.animalB1, z.animal, 2);
    z.put(z.catC1, z.cat, 3);
    z.put(z.teamT1, z.dog, 4);
    z.put(z.anyX1, z.dog, 5);

    const auto animalKey = TypeKey::make(z.animal);
    const auto all = KeyHelper::collectKeys(animalKey, z.documents);
    EXPECT_EQ(contentOf(all), (Content{{1, "Dog"}, {2, "Animal"}, {3, "Cat"}}));
    expectTypedBy(all, animalKey);

    const auto dogKey = TypeKey::make(z.dog);
    const auto dogs = KeyHelper::collectKeys(dogKey, z.documents);
    EXPECT_EQ(contentOf(dogs), (Content{{1, "Dog"}}));
    expectTypedBy(dogs, dogKey);
}

// Team's one member is Animal, so b1 supplies the keys: instances 1 and 2, the Dog included
// because it is stored there under an Animal key. Neither Dog's a1 (instance 3) nor the club's own
// t1 (instance 4) contributes.
TEST(KeyHelper, CollectKeysOfAClubVisitsDirectMembersOnly) {
    Zoo z;
    z.put(z.animalB1, z.animal, 1);
    z.put(z.animalB1, z.dog, 2);
    z.put(z.dogA1, z.dog, 3); // Dog only descends from the member
    z.put(z.teamT1, z.dog, 4);
    const auto teamKey = TypeKey::make(z.team);
    const auto keys = KeyHelper::collectKeys(teamKey, z.documents);
    EXPECT_EQ(contentOf(keys), (Content{{1, "Animal"}, {2, "Dog"}}));
    expectTypedBy(keys, teamKey);
}

// Instance 1 comes from a1, and instance 2 from both c1 and b1. Its two keys differ in type at
// first and become one once typed by any_concept. Instances 3 and 4 are left out, although x1 has
// the very key type asked for.
TEST(KeyHelper, CollectKeysOfAnyConceptVisitsConceptKeyedAttachments) {
    Zoo z;
    z.put(z.dogA1, z.dog, 1);
    z.put(z.catC1, z.cat, 2);
    z.put(z.animalB1, z.cat, 2);
    z.put(z.teamT1, z.dog, 3);
    z.put(z.anyX1, z.dog, 4);
    const auto anyKey = TypeAnyConcept::instance()->keyType();
    const auto keys = KeyHelper::collectKeys(anyKey, z.documents);
    EXPECT_EQ(contentOf(keys), (Content{{1, "Dog"}, {2, "Cat"}}));
    expectTypedBy(keys, anyKey);
}

// The root comes before the descendant, and attachments of one concept go by descending runtime
// id: Dog gets b1, then its own a1 and a2. Team does not take over Animal's b1, and string gives
// an empty list instead of an error.
TEST(KeyHelper, AttachmentsRunFromTheRootDown) {
    Zoo z;
    auto expected = descending({z.animalB1});
    for (const auto& name : descending({z.dogA1, z.dogA2}))
        expected.push_back(name);
    EXPECT_EQ(namesOf(KeyHelper::attachments(z.dog, z.definitions)), expected);
    EXPECT_EQ(namesOf(KeyHelper::attachments(z.animal, z.definitions)), (std::vector<std::string>{"b1"}));
    EXPECT_EQ(namesOf(KeyHelper::attachments(z.team, z.definitions)), (std::vector<std::string>{"t1"}));
    EXPECT_EQ(namesOf(KeyHelper::attachments(TypeAnyConcept::instance(), z.definitions)),
              (std::vector<std::string>{"x1"}));
    EXPECT_TRUE(KeyHelper::attachments(str(), z.definitions).empty());
}

TEST(KeyHelper, MissingAttachmentsOfAnInstance) {
    Zoo z;
    const auto key = z.put(z.dogA1, z.dog, 1);
    auto expected = KeyHelper::attachments(z.dog, z.definitions);
    // The find must succeed, since erasing end() is undefined; it does because Dog's attachments
    // include a1. What is left, b1 and a2, keeps its order, which the result must match.
    expected.erase(std::find(expected.begin(), expected.end(), z.dogA1));
    EXPECT_EQ(namesOf(KeyHelper::missingAttachments(key, z.documents)), namesOf(expected));

    // Asked through a parent's key type, the instance concept still decides.
    z.put(z.animalB1, z.dog, 1);
    z.put(z.dogA2, z.dog, 1);
    EXPECT_TRUE(KeyHelper::missingAttachments(key->toParentKey(), z.documents).empty());
}

// Elements are cast one by one, so the int64 in the set is refused while an empty set of the same
// type passes.
TEST(KeyHelper, ToKeysRefusesOtherElements) {
    const auto numbers = ValueSet::make(TypeSet::make(i64()));
    numbers->add(ValueInt64::make(1));
    const auto refused = caught([&] { KeyHelper::toKeys(numbers); });
    EXPECT_EQ(refused.domain(), "TypeErrors");
    EXPECT_EQ(refused.code(), 110);
    EXPECT_NE(refused.message().find("[cast]"), std::string::npos) << refused.message();
    EXPECT_TRUE(KeyHelper::toKeys(ValueSet::make(TypeSet::make(i64()))).empty());
}

// An attachment names its keys if it is called "name" and holds a string, or if its document is a
// structure with a string field "name". Dog is used twice, but neither of its attachments names,
// so the cases do not disturb each other.
TEST(KeyNamer, WhichAttachmentsName) {
    Zoo z;
    const auto structureWith = [&](const std::string& name, const std::shared_ptr<Type>& nameType) {
        auto descriptor = TypeStructureDescriptor::make(name, "");
        descriptor->addField("name", nameType, "");
        descriptor->addField("age", i64(), "");
        return z.definitions->createStructure(kApp, descriptor);
    };
    struct Case {
        const char* what;
        std::shared_ptr<TypeConcept> concept_;
        std::string attachment;
        std::shared_ptr<Type> documentType;
        bool names;
    };
    const std::vector<Case> cases{
        {"a string named name", z.cat, "name", str(), true},
        {"a string named label", z.dog, "label", str(), false},
        {"a structure with a string name", z.animal, "card", structureWith("Card", str()), true},
        {"a structure with a numbered name", z.dog, "tag", structureWith("Tag", i64()), false},
    };
    std::vector<std::shared_ptr<Attachment>> made;
    for (const auto& c : cases)
        made.push_back(z.attach(c.attachment, c.concept_, c.documentType));
    const auto namer = KeyNamer::make(z.definitions);
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto key = ValueKey::make(TypeKey::make(cases[i].concept_), idOf(1))->toKey(made[i]->typeKey());
        // Tag keeps this default document: its name field is an int64, so no string is set there.
        auto document = Value::create(cases[i].documentType);
        if (cases[i].documentType->typeCode() == TypeCode::String)
            document = text("Rex");
        else if (cases[i].names)
            ValueStructure::cast(document)->set("name", text("Rex"));
        z.documents->set(made[i], key, document);
        EXPECT_EQ(namer->name(key, z.documents), cases[i].names ? std::optional<std::string>("Rex") : std::nullopt)
            << cases[i].what;
    }
}

// Both attachments are keyed by Dog and both can name it, so one has to win, and the smaller
// runtime id does. The ids are not chosen here, hence the expected name is picked by comparing
// them.
TEST(KeyNamer, TheSmallerRuntimeIdWinsPerKeyType) {
    Zoo z;
    const auto first = z.attach("name", z.dog);
    auto descriptor = TypeStructureDescriptor::make("Card", "");
    descriptor->addField("name", str(), "");
    const auto second = z.attach("card", z.dog, z.definitions->createStructure(kApp, descriptor));
    const auto key = z.put(first, z.dog, 1, "from name");
    auto card = ValueStructure::make(TypeStructure::cast(second->documentType()));
    card->set("name", text("from card"));
    z.documents->set(second, key, card);

    const bool firstIsSmaller = first->runtimeId() < second->runtimeId();
    EXPECT_EQ(KeyNamer::make(z.definitions)->name(key, z.documents), firstIsSmaller ? "from name" : "from card");
}

// name looks at attachments of the key's own type, while smartName starts from the instance's
// concept and climbs to its ancestors. With only Animal's attachment filled, name(dogKey) gives
// nothing but smartName(dogKey) gives "Rex".
TEST(KeyNamer, NameUsesTheKeyTypeAndSmartNameTheInstance) {
    Zoo z;
    const auto animalName = z.attach("name", z.animal);
    const auto anyName = z.attach("name", TypeAnyConcept::instance());
    const auto namer = KeyNamer::make(z.definitions);

    // Only the parent's naming attachment holds a document for the dog.
    const auto dogKey = ValueKey::make(TypeKey::make(z.dog), idOf(1));
    const auto asAnimal = z.put(animalName, z.dog, 1, "Rex");
    EXPECT_EQ(namer->name(asAnimal, z.documents), "Rex");
    EXPECT_EQ(namer->name(dogKey, z.documents), std::nullopt);
    EXPECT_EQ(namer->smartName(dogKey, z.documents), "Rex");

    // The own concept comes before its ancestors.
    const auto dogName = z.attach("name", z.dog);
    // This second namer is made after dogName is attached, so that attachment is there when it is
    // built.
    const auto closer = KeyNamer::make(z.definitions);
    z.put(dogName, z.dog, 1, "Rex the dog");
    EXPECT_EQ(closer->smartName(dogKey, z.documents), "Rex the dog");
    EXPECT_EQ(closer->smartName(asAnimal, z.documents), "Rex the dog");

    // Club and any_concept keys are named by their own attachments, but
    // smartly by their instance's concepts.
    const auto anyKey = dogKey->toAnyConceptKey();
    // anyName has no document for this key yet, and name does not fall back on the one stored for
    // Dog.
    EXPECT_EQ(closer->name(anyKey, z.documents), std::nullopt);
    z.documents->set(anyName, anyKey, text("Someone"));
    EXPECT_EQ(closer->name(anyKey, z.documents), "Someone");
    EXPECT_EQ(closer->smartName(anyKey, z.documents), "Rex the dog");
    EXPECT_EQ(closer->smartName(dogKey->toClubKey(z.team), z.documents), "Rex the dog");

    // No naming attachment or no document: no name, not an empty one.
    const auto catKey = ValueKey::make(TypeKey::make(z.cat), idOf(2));
    // Cat has no naming attachment of its own, and Animal's holds no document for instance 2, so
    // climbing does not help either.
    EXPECT_EQ(closer->name(catKey, z.documents), std::nullopt);
    EXPECT_EQ(closer->smartName(catKey, z.documents), std::nullopt);
    EXPECT_EQ(closer->name(dogKey->toClubKey(z.team), z.documents), std::nullopt);
}

} // namespace KORVID_UNITY_ID
