// Tests of the key value: factories, concepts, conversions, parent keys, texts, identity and cast.
#include "Korvid_NameSpace.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeKey.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::kApp;
using KorvidTest::idOf;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

// The origin expected in errors that ValueKey raises in its own name. checkConcept and checkType
// report under the name their caller passes, so their tests expect "Test.Caller" instead.
const std::string kKey = "Korvid.ValueKey";

// Animal <- Dog <- Puppy, Animal <- Cat, and the unrelated root Plant; the
// club Pets holds Dog.
struct Zoo {
    // Members are initialised in the order they are declared, so a parent has to stand above its
    // children: dog reads animal, and puppy reads dog. The ids are small and distinct because the
    // order tests rely on Dog's 2 being below Cat's 4.
    std::shared_ptr<TypeConcept> animal = TypeConcept::make(TypeName(kApp, "Animal"), idOf(1), nullptr, "");
    std::shared_ptr<TypeConcept> dog = TypeConcept::make(TypeName(kApp, "Dog"), idOf(2), animal, "");
    std::shared_ptr<TypeConcept> puppy = TypeConcept::make(TypeName(kApp, "Puppy"), idOf(3), dog, "");
    std::shared_ptr<TypeConcept> cat = TypeConcept::make(TypeName(kApp, "Cat"), idOf(4), animal, "");
    std::shared_ptr<TypeConcept> plant = TypeConcept::make(TypeName(kApp, "Plant"), idOf(5), nullptr, "");
    std::shared_ptr<TypeClub> pets = TypeClub::make(TypeName(kApp, "Pets"), idOf(9), "");

    // Dog alone is entered. Puppy is accepted by the club through its descent from Dog, while Cat
    // and Animal stay outside, which gives the club tests both outcomes.
    Zoo() { pets->addMember(dog); }

    // The element types the key and the instance is the concept of the object it points to. They
    // are passed separately because most tests turn on the two being different, as in a
    // key<App::Animal> whose instance is a Puppy.
    std::shared_ptr<ValueKey> key(const std::shared_ptr<Type>& element, const std::shared_ptr<TypeConcept>& instance,
                                  const UUId& id) const {
        return ValueKey::make(TypeKey::make(element), instance, id);
    }
};

// Shared by the tests as the instance id, so that expectSameInstance can check that a conversion
// carried it over. The Texts test spells the same id out again as a string, and the two must stay
// alike.
const UUId kId = UUId::parse("0123abcd-0000-4000-8000-00000000beef");

// Reduces a chain of keys to the texts of their key types, so that its length and order can be
// compared in one step.
std::vector<std::string> typesOf(const std::vector<std::shared_ptr<ValueKey>>& keys) {
    std::vector<std::string> texts;
    for (const auto& k : keys)
        texts.push_back(k->typeKey()->representation());
    return texts;
}

// The concept is compared by address, not by equality: a conversion has to hand on the very
// concept object of its source. The key type is compared by its text, since a converted key may
// carry a newly made type.
void expectSameInstance(const std::shared_ptr<ValueKey>& key, const std::shared_ptr<TypeConcept>& instance,
                        const std::string& keyType) {
    EXPECT_EQ(key->typeConcept().get(), instance.get());
    EXPECT_EQ(key->instanceId(), kId);
    EXPECT_EQ(key->typeKey()->representation(), keyType);
}

} // namespace

TEST(ValueKey, Factories) {
    Zoo zoo;
    // Kept in a variable because the checks below compare addresses: the key must hold this type
    // object and return it from both typeKey and type.
    auto dogKey = TypeKey::make(zoo.dog);
    auto plain = ValueKey::make(dogKey, zoo.puppy, kId);
    EXPECT_EQ(plain->typeKey().get(), dogKey.get());
    EXPECT_EQ(plain->typeConcept().get(), zoo.puppy.get());
    EXPECT_EQ(plain->instanceId(), kId);
    EXPECT_EQ(plain->type().get(), dogKey.get());
    EXPECT_EQ(plain->typeCode(), TypeCode::Key);
    // No admissibility test in the plain factory.
    EXPECT_EQ(ValueKey::make(dogKey, zoo.plant, kId)->typeConcept().get(), zoo.plant.get());

    // Without an instance concept the factory takes the element of the key type, here Dog. That
    // works for a concept only, so a club and any_concept are refused with code 2.
    auto own = ValueKey::make(dogKey, kId);
    EXPECT_EQ(own->typeConcept().get(), zoo.dog.get());
    expectError(caught([&] { ValueKey::make(TypeKey::make(zoo.pets), kId); }), kKey, "KeyErrors", 2,
                "the type App::Pets is not a concept [make].");
    expectError(caught([&] { ValueKey::make(TypeAnyConcept::keyType(), kId); }), kKey, "KeyErrors", 2,
                "the type any_concept is not a concept [make].");

    // The default key pairs the invalid concept with the invalid id, whatever the key type. It
    // still prints as an ordinary id, with all digits zero.
    auto byDefault = ValueKey::makeDefault(dogKey);
    EXPECT_EQ(byDefault->typeConcept().get(), TypeConcept::invalid().get());
    EXPECT_EQ(byDefault->instanceId(), UUId::Invalid());
    EXPECT_EQ(byDefault->representation(), "00000000-0000-0000-0000-000000000000");
}

TEST(ValueKey, CreateAndCopy) {
    Zoo zoo;
    // Creating a value from a club key type succeeds, although the factory that derives the
    // concept from the type refuses clubs: a created key holds the placeholder concept and needs
    // none from its element.
    auto created = Value::create(TypeKey::make(zoo.pets));
    auto key = ValueKey::cast(created);
    EXPECT_EQ(key->typeConcept().get(), TypeConcept::invalid().get());
    EXPECT_FALSE(key->instanceId().isValid());
    // Copying a key gives back the same object. This differs from a map, whose copy is a new
    // object.
    EXPECT_EQ(Value::copy(created).get(), created.get());
}

TEST(ValueKey, CheckConcept) {
    Zoo zoo;
    struct Case {
        const char* what;
        std::shared_ptr<Type> element;
        std::shared_ptr<TypeConcept> instance;
        int64_t code; // 0: accepted
        std::string message;
    };
    // The two codes follow the kind of key: 11 when the instance does not descend from the key's
    // concept, 20 when it is neither a club member nor descended from one. The invalid concept
    // passes for both kinds, which is what lets default keys exist.
    const std::vector<Case> cases{
        {"any_concept takes anything", TypeAnyConcept::instance(), zoo.plant, 0, ""},
        {"the placeholder fits a concept key", zoo.dog, TypeConcept::invalid(), 0, ""},
        {"the placeholder fits a club key", zoo.pets, TypeConcept::invalid(), 0, ""},
        {"the concept itself", zoo.dog, zoo.dog, 0, ""},
        {"a descendant", zoo.dog, zoo.puppy, 0, ""},
        {"an ancestor", zoo.dog, zoo.animal, 11, "the concept App::Animal is not a descendant of App::Dog."},
        {"a sibling", zoo.dog, zoo.cat, 11, "the concept App::Cat is not a descendant of App::Dog."},
        {"a club member", zoo.pets, zoo.dog, 0, ""},
        {"a member's descendant", zoo.pets, zoo.puppy, 0, ""},
        {"a member's parent", zoo.pets, zoo.animal, 20,
         "the concept App::Animal is neither a member of club App::Pets nor a descendant of a member."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto keyType = TypeKey::make(c.element);
        // A code of 0 marks an accepted pair. For the others the error must carry the caller's
        // name given here, not that of ValueKey.
        if (c.code == 0)
            EXPECT_NO_THROW(ValueKey::checkConcept("Test.Caller", keyType, c.instance));
        else
            expectError(caught([&] { ValueKey::checkConcept("Test.Caller", keyType, c.instance); }), "Test.Caller",
                        "TypeErrors", c.code, c.message);
    }
}

TEST(ValueKey, Conversions) {
    Zoo zoo;
    // Typed by the root, the instance a Puppy: conversions look at the instance.
    auto key = zoo.key(zoo.animal, zoo.puppy, kId);
    // The source is typed key<App::Animal>, yet the result is key<App::Puppy>, because the new key
    // type is built from the instance concept.
    expectSameInstance(key->toConceptKey(), zoo.puppy, "key<App::Puppy>");
    expectSameInstance(key->toAnyConceptKey(), zoo.puppy, "key<any_concept>");
    expectSameInstance(key->toClubKey(zoo.pets), zoo.puppy, "key<App::Pets>");
    // The targets are the instance concept and its two ancestors. For these isMember is true and
    // toMemberKey succeeds, and for the two outside concepts below both refuse, so the test can be
    // used as a guard for the conversion.
    for (const auto& target : {zoo.puppy, zoo.dog, zoo.animal}) {
        EXPECT_TRUE(key->isMember(target));
        expectSameInstance(key->toMemberKey(target), zoo.puppy, "key<" + target->representation() + ">");
    }
    for (const auto& outside : {zoo.cat, zoo.plant}) {
        EXPECT_FALSE(key->isMember(outside));
        expectError(caught([&] { key->toMemberKey(outside); }), kKey, "TypeErrors", 11,
                    "the concept App::Puppy is not a descendant of " + outside->representation() + ".");
    }
    // Cat shares the parent Animal with Dog, but Pets accepts Dog and its descendants, so a common
    // ancestor is not enough.
    auto catKey = zoo.key(zoo.animal, zoo.cat, kId);
    expectError(caught([&] { catKey->toClubKey(zoo.pets); }), kKey, "TypeErrors", 20,
                "the concept App::Cat is neither a member of club App::Pets nor a descendant of a member.");

    // toKey dispatches on the target's element.
    expectSameInstance(key->toKey(TypeAnyConcept::keyType()), zoo.puppy, "key<any_concept>");
    expectSameInstance(key->toKey(TypeKey::make(zoo.pets)), zoo.puppy, "key<App::Pets>");
    expectSameInstance(key->toKey(TypeKey::make(zoo.dog)), zoo.puppy, "key<App::Dog>");
    // The refusals through toKey have the same codes and texts as those of toClubKey and
    // toMemberKey, so going through the general entry point loses neither the check nor the
    // detail.
    expectError(caught([&] { catKey->toKey(TypeKey::make(zoo.pets)); }), kKey, "TypeErrors", 20,
                "the concept App::Cat is neither a member of club App::Pets nor a descendant of a member.");
    expectError(caught([&] { catKey->toKey(TypeKey::make(zoo.dog)); }), kKey, "TypeErrors", 11,
                "the concept App::Cat is not a descendant of App::Dog.");
    // The converted key is new; the source keeps its type.
    EXPECT_EQ(key->typeKey()->representation(), "key<App::Animal>");
}

TEST(ValueKey, ParentKeysAndChain) {
    Zoo zoo;
    auto puppyKey = zoo.key(zoo.puppy, zoo.puppy, kId);
    EXPECT_TRUE(puppyKey->hasParentKey());
    // One step up changes the key type from Puppy to Dog and leaves the instance a Puppy.
    expectSameInstance(puppyKey->toParentKey(), zoo.puppy, "key<App::Dog>");
    // The chain runs from the root down to the key itself, so a key<App::Puppy> yields three keys,
    // Animal, Dog and Puppy, in that order.
    EXPECT_EQ(typesOf(ValueKey::keys(puppyKey)),
              (std::vector<std::string>{"key<App::Animal>", "key<App::Dog>", "key<App::Puppy>"}));
    auto chain = ValueKey::keys(puppyKey);
    // The last link is the given key object, not an equal copy of it. The links above it are
    // further keys to the same instance.
    EXPECT_EQ(chain.back().get(), puppyKey.get());
    for (const auto& k : chain)
        expectSameInstance(k, zoo.puppy, k->typeKey()->representation());

    // The key type's concept decides, not the instance concept.
    EXPECT_EQ(typesOf(ValueKey::keys(zoo.key(zoo.dog, zoo.puppy, kId))),
              (std::vector<std::string>{"key<App::Animal>", "key<App::Dog>"}));

    // Three ways to have no parent key: a root concept, a club and any_concept. The instance is a
    // Puppy in each, which does have a parent, so the answer must come from the key type.
    const std::vector<std::shared_ptr<ValueKey>> single{zoo.key(zoo.animal, zoo.puppy, kId),
                                                        zoo.key(zoo.pets, zoo.puppy, kId),
                                                        zoo.key(TypeAnyConcept::instance(), zoo.puppy, kId)};
    for (const auto& key : single) {
        SCOPED_TRACE(key->typeKey()->representation());
        EXPECT_FALSE(key->hasParentKey());
        expectError(caught([&] { key->toParentKey(); }), kKey, "TypeErrors", 10,
                    "the concept App::Puppy has no parent.");
        // Without a parent the chain is the key alone, again as the same object, and not an empty
        // vector or an error.
        auto keys = ValueKey::keys(key);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].get(), key.get());
    }
}

TEST(ValueKey, Texts) {
    Zoo zoo;
    // A name space that none of the types belong to. Texts made from it must keep the full names,
    // just as from the global one.
    const NameSpace other(UUId::parse("11111111-2222-4333-8444-555555555555"), "Lib");
    const std::string id = "0123abcd-0000-4000-8000-00000000beef";
    struct Case {
        const char* what;
        std::shared_ptr<ValueKey> key;
        std::string detail;   // from the global name space
        std::string detailIn; // from App
    };
    // The instance concept is added in brackets when it differs from the key's element. The second
    // case uses another Puppy object with the same name and id and gets no brackets, so the two
    // are not compared by address.
    const std::vector<Case> cases{
        {"same concept", zoo.key(zoo.puppy, zoo.puppy, kId), "key<App::Puppy>", "key<Puppy>"},
        {"an equal concept object",
         zoo.key(TypeConcept::make(TypeName(kApp, "Puppy"), idOf(3), zoo.dog, ""), zoo.puppy, kId),
         "key<App::Puppy>", "key<Puppy>"},
        {"a descendant", zoo.key(zoo.dog, zoo.puppy, kId), "key<App::Dog>(App::Puppy)", "key<Dog>(Puppy)"},
        {"a club", zoo.key(zoo.pets, zoo.puppy, kId), "key<App::Pets>(App::Puppy)", "key<Pets>(Puppy)"},
        {"any_concept", zoo.key(TypeAnyConcept::instance(), zoo.dog, kId), "key<any_concept>(App::Dog)",
         "key<any_concept>(Dog)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.key->representation(), id);
        EXPECT_EQ(c.key->detailTypeRepresentation(), c.detail);
        EXPECT_EQ(c.key->detailTypeRepresentationIn(kApp), c.detailIn);
        EXPECT_EQ(c.key->detailTypeRepresentationIn(other), c.detail);
        EXPECT_EQ(c.key->description(), id + ":" + c.detail);
        EXPECT_EQ(c.key->detailRepresentation(), id + ":" + c.detail);
        EXPECT_EQ(c.key->descriptionIn(NameSpace::global()), c.key->description());
        // Seen from App, the prefix goes from the key type and the bracketed concept alike:
        // key<App::Dog>(App::Puppy) becomes key<Dog>(Puppy).
        EXPECT_EQ(c.key->descriptionIn(kApp), id + ":" + c.detailIn);
    }
}

TEST(ValueKey, IdentityIgnoresTheKeyType) {
    Zoo zoo;
    auto asAnimal = zoo.key(zoo.animal, zoo.dog, kId);
    auto asAny = zoo.key(TypeAnyConcept::instance(), zoo.dog, kId);
    EXPECT_TRUE(asAnimal->equal(asAny));
    // compare answers 0 for before, 1 for equal and 2 for after, so 1 here agrees with equal. Keys
    // of different key types count as the same if instance id and concept match.
    EXPECT_EQ(asAnimal->compare(asAny), 1);
    EXPECT_EQ(asAnimal->hash(), asAny->hash());
    const uint64_t seed = kId.hash();
    // The hash starts from the instance id and mixes in the concept's runtime id. The key type has
    // no part in it, as keys that are equal must hash alike. The formula is written out here, so
    // any change to the mixing shows up.
    EXPECT_EQ(asAnimal->hash(), seed ^ (zoo.dog->runtimeId().hash() + ValueHash::golden + (seed << 6) + (seed >> 2)));

    // Same id, other concept: unequal, ordered by the concepts' ids (Dog 2 < Cat 4).
    auto cat = zoo.key(zoo.animal, zoo.cat, kId);
    EXPECT_FALSE(asAnimal->equal(cat));
    EXPECT_EQ(asAnimal->compare(cat), 0);
    EXPECT_EQ(cat->compare(asAnimal), 2);

    // The instance id decides first.
    auto low = zoo.key(zoo.animal, zoo.cat, idOf(1));
    auto high = zoo.key(zoo.animal, zoo.dog, idOf(2));
    EXPECT_EQ(low->compare(high), 0);
    EXPECT_EQ(high->compare(low), 2);

    // Keys have the highest value code.
    EXPECT_FALSE(asAnimal->equal(ValueString::make("x")));
    // A value of another kind is simply unequal and gets a place in the order, whereas null is an
    // error in both calls.
    EXPECT_EQ(asAnimal->compare(ValueString::make("x")), 2);
    expectError(caught([&] { asAnimal->equal(nullptr); }), kKey, "ContainerErrors", 0,
                "Unexpected null value [equal].");
    expectError(caught([&] { asAnimal->compare(nullptr); }), kKey, "ContainerErrors", 0,
                "Unexpected null value [compare].");
}

TEST(ValueKey, CheckTypeAndCast) {
    Zoo zoo;
    auto key = zoo.key(zoo.dog, zoo.puppy, kId);
    // The expected type is a fresh object, so the match rests on the types being equal and not on
    // a shared address.
    EXPECT_NO_THROW(key->checkType("Test.Caller", "f", *TypeKey::make(zoo.dog)));
    // The instance is a Puppy, but the key is typed by Dog, and the declared key type is what
    // counts. A key is therefore refused even where toMemberKey could convert it.
    expectError(caught([&] { key->checkType("Test.Caller", "f", *TypeKey::make(zoo.puppy)); }), "Test.Caller",
                "TypeErrors", 110, "expected key<App::Puppy>, got key<App::Dog> [f].");
    expectError(caught([&] { key->checkType("Test.Caller", "g", *TypeInt64::instance()); }), "Test.Caller",
                "TypeErrors", 110, "expected int64, got key<App::Dog> [g].");

    std::shared_ptr<Value> value = key;
    // The cast returns the same object under its own type. A value of another kind raises an error
    // and does not come back as null.
    EXPECT_EQ(ValueKey::cast(value).get(), key.get());
    expectError(caught([&] { ValueKey::cast(ValueString::make("x")); }), kKey, "TypeErrors", 110,
                "expected key, got string [cast].");
}

} // namespace KORVID_UNITY_ID
