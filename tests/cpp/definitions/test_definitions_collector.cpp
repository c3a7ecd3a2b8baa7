/*
 * Checks how a collector gathers the runtime ids of the declarations that a type, prototype,
 * attachment or structure descriptor depends on. It walks down through containers, keys and
 * fields, goes from a concept to its ancestors and from a club to its members, and looks concepts,
 * clubs, enums and structs up in the registry it was made from. Ids add up over successive calls
 * on one collector. A miss raises an error with the kind, the id and the context string the caller
 * passed, and what was collected before it stays.
 */
#include "Korvid_Attachment.h"
#include "Korvid_AttachmentFunction.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsCollector.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "test_definitions_support.h"
#include "test_type_stand_in.h"

#include <gtest/gtest.h>

#include <chrono>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// App: Animal <- Dog, Cat; club Pets {Dog, Cat}; enum Color; struct Collar
// {color: Color}; struct Kennel {collar: Collar, owner: key<Dog>}.
struct Zoo {
    // Member initialisers run in the order written, and later ones use earlier ones: Dog and Cat
    // need Animal, Collar needs Color, Kennel needs Collar and Dog. Moving a line above what it
    // uses would read a pointer that is not yet set.
    std::shared_ptr<Definitions> definitions = Definitions::make();
    std::shared_ptr<TypeConcept> animal = definitions->createConcept(kApp, "Animal", "");
    std::shared_ptr<TypeConcept> dog = definitions->createConcept(kApp, "Dog", animal, "");
    std::shared_ptr<TypeConcept> cat = definitions->createConcept(kApp, "Cat", animal, "");
    // Has no parent, no children and no club, so collecting it brings in nothing else.
    std::shared_ptr<TypeConcept> lone = definitions->createConcept(kApp, "Lone", "");
    std::shared_ptr<TypeClub> pets = definitions->createClub(kApp, "Pets", "");
    std::shared_ptr<TypeEnumeration> color = createEnumeration(*definitions, kApp, "Color", {"red", "blue"});
    std::shared_ptr<TypeStructure> collar = createStructure(*definitions, kApp, "Collar", {{"color", color}});
    std::shared_ptr<TypeStructure> kennel =
        createStructure(*definitions, kApp, "Kennel", {{"collar", collar}, {"owner", TypeKey::make(dog)}});

    Zoo() {
        definitions->createMembership(pets, dog);
        definitions->createMembership(pets, cat);
    }
};

// Adds nothing but a representation, so what a collector finds in it comes from the prototype
// alone.
class Probe : public AttachmentFunction {
public:
    explicit Probe(std::shared_ptr<FunctionPrototype> prototype) : AttachmentFunction(std::move(prototype), "") {}
    std::string representation() const override { return signature("probe"); }
};

bool allEmpty(const DefinitionsCollector& c) {
    return c.conceptRuntimeIds().empty() && c.clubRuntimeIds().empty() && c.enumerationRuntimeIds().empty() &&
           c.structureRuntimeIds().empty() && c.attachmentRuntimeIds().empty() && !c.hasAny() &&
           !c.hasAnyConcept();
}

} // namespace

TEST(DefinitionsCollector, ScalarsAndNumericArraysCollectNothing) {
    Zoo zoo;
    auto collector = zoo.definitions->collector();
    EXPECT_EQ(collector->definitions(), zoo.definitions);
    collector->collectTypes("test", {i64(), TypeVec::make(TypeFloat::instance(), 3),
                                     TypeMat::make(TypeDouble::instance(), 4, 4), TypeTuple::make({})});
    EXPECT_TRUE(allEmpty(*collector));
}

TEST(DefinitionsCollector, StructuresAreCollectedWithWhatTheirFieldsUse) {
    Zoo zoo;
    auto collector = zoo.definitions->collector();
    // The walk goes from the map into the vector, from there to Collar and on to its Color field;
    // the string key adds nothing.
    collector->collectType("test", TypeMap::make(str(), TypeVector::make(zoo.collar)));
    EXPECT_EQ(collector->structureRuntimeIds(), std::set<UUId>{zoo.collar->runtimeId()});
    EXPECT_EQ(collector->enumerationRuntimeIds(), std::set<UUId>{zoo.color->runtimeId()});
    EXPECT_TRUE(collector->conceptRuntimeIds().empty());

    // Same collector, so this adds to the sets. Kennel brings itself, Collar is already in, and
    // the owner field, a key of Dog, brings Dog and then its parent Animal. Cat stays out, as the
    // walk climbs to ancestors and does not come down again to siblings.
    collector->collectType("test", zoo.kennel);
    EXPECT_EQ(collector->structureRuntimeIds(), (std::set<UUId>{zoo.collar->runtimeId(), zoo.kennel->runtimeId()}));
    EXPECT_EQ(collector->conceptRuntimeIds(), (std::set<UUId>{zoo.dog->runtimeId(), zoo.animal->runtimeId()}));
    EXPECT_TRUE(collector->containsConcept(zoo.animal->runtimeId()));
    EXPECT_FALSE(collector->containsConcept(zoo.cat->runtimeId()));
}

TEST(DefinitionsCollector, ConceptsComeWithTheirAncestorsAndClubsWithTheirMembers) {
    Zoo zoo;
    auto byKey = zoo.definitions->collector();
    byKey->collectType("test", TypeKey::make(zoo.dog));
    EXPECT_EQ(byKey->conceptRuntimeIds(), (std::set<UUId>{zoo.dog->runtimeId(), zoo.animal->runtimeId()}));

    auto byClub = zoo.definitions->collector();
    // The walk leads from the variant to the key, to the club Pets, to its members Dog and Cat,
    // and from both to Animal, which the set holds once.
    byClub->collectType("test", TypeVariant::make({i64(), TypeKey::make(zoo.pets)}));
    EXPECT_EQ(byClub->clubRuntimeIds(), std::set<UUId>{zoo.pets->runtimeId()});
    EXPECT_TRUE(byClub->containsClub(zoo.pets->runtimeId()));
    EXPECT_EQ(byClub->conceptRuntimeIds(),
              (std::set<UUId>{zoo.dog->runtimeId(), zoo.cat->runtimeId(), zoo.animal->runtimeId()}));
}

TEST(DefinitionsCollector, AnyTakesEveryTypeOnce) {
    Zoo zoo;
    auto collector = zoo.definitions->collector();
    auto attachment = zoo.definitions->createAttachment(kApp, "tag", zoo.dog, str(), "");
    collector->collectAttachment("test", *attachment);
    collector->collectType("test", TypeAny::instance());
    EXPECT_TRUE(collector->hasAny());
    // The two flags are separate: any takes in all concepts too but does not raise the any_concept
    // flag.
    EXPECT_FALSE(collector->hasAnyConcept());
    EXPECT_EQ(collector->conceptRuntimeIds(), zoo.definitions->conceptRuntimeIds());
    EXPECT_EQ(collector->clubRuntimeIds(), zoo.definitions->clubRuntimeIds());
    EXPECT_EQ(collector->enumerationRuntimeIds(), zoo.definitions->enumerationRuntimeIds());
    EXPECT_EQ(collector->structureRuntimeIds(), zoo.definitions->structureRuntimeIds());
    EXPECT_EQ(collector->attachmentRuntimeIds(), std::set<UUId>{attachment->runtimeId()});

    // Once set, later declarations are not taken in by another any.
    zoo.definitions->createConcept(kApp, "Late", "");
    collector->collectType("test", TypeAny::instance());
    // Still Animal, Dog, Cat and Lone. Once the any flag is set, a further any adds nothing, so a
    // collector that met any before a declaration will not learn of it from another any.
    EXPECT_EQ(collector->conceptRuntimeIds().size(), 4u);
}

TEST(DefinitionsCollector, AnyConceptTakesEveryConcept) {
    Zoo zoo;
    auto collector = zoo.definitions->collector();
    collector->collectType("test", TypeKey::make(TypeAnyConcept::instance()));
    EXPECT_TRUE(collector->hasAnyConcept());
    EXPECT_FALSE(collector->hasAny());
    EXPECT_EQ(collector->conceptRuntimeIds(), zoo.definitions->conceptRuntimeIds());
    // Clubs are left alone, even though Pets has members among the concepts just taken.
    EXPECT_TRUE(collector->clubRuntimeIds().empty());
    EXPECT_TRUE(collector->enumerationRuntimeIds().empty());
    EXPECT_TRUE(collector->structureRuntimeIds().empty());
}

TEST(DefinitionsCollector, PrototypesCollectParametersThenResult) {
    Zoo zoo;
    auto collector = zoo.definitions->collector();
    auto prototype = FunctionPrototype::make("feed", {{"who", TypeKey::make(zoo.lone)}}, zoo.collar);
    collector->collectPrototypes("test", {prototype});
    EXPECT_EQ(collector->conceptRuntimeIds(), std::set<UUId>{zoo.lone->runtimeId()});
    EXPECT_EQ(collector->structureRuntimeIds(), std::set<UUId>{zoo.collar->runtimeId()});

    auto attachmentCollector = zoo.definitions->collector();
    attachmentCollector->collectAttachmentFunctions(
        "test", {std::make_shared<Probe>(FunctionPrototype::make("probe", {{"c", zoo.color}}, TypeKey::make(zoo.pets)))});
    EXPECT_EQ(attachmentCollector->enumerationRuntimeIds(), std::set<UUId>{zoo.color->runtimeId()});
    EXPECT_EQ(attachmentCollector->clubRuntimeIds(), std::set<UUId>{zoo.pets->runtimeId()});

    // The parameter fails before the result is looked at.
    auto other = Definitions::make();
    auto stranger = other->createConcept(kLib, "Stranger", "");
    auto strangerStruct = createStructure(*other, kLib, "Thing", {{"a", i64()}});
    // Both the parameter and the result are unregistered. The message names the concept, which
    // shows that parameters are walked first.
    auto bad = FunctionPrototype::make("bad", {{"who", TypeKey::make(stranger)}}, strangerStruct);
    auto e = caught([&] { collector->collectPrototype("collect_prototype", *bad); });
    EXPECT_EQ(e.message(), "unregistered concept " + stranger->runtimeId().bracedRepresentation() +
                               " [collect_prototype].");
}

TEST(DefinitionsCollector, MissesNameTheKindAndTheCallersContext) {
    Zoo zoo;
    auto other = Definitions::make();
    auto root = other->createConcept(kApp, "Animal", "");
    auto foreignChild = other->createConcept(kApp, "Wolf", root, "");
    // Same id as the registered Animal: only the unregistered child misses.
    auto club = other->createClub(kLib, "Gang", "");
    auto enumeration = createEnumeration(*other, kLib, "Shade", {"dark"});
    auto structure = createStructure(*other, kLib, "Box", {{"a", i64()}});
    struct Case {
        std::shared_ptr<Type> type;
        std::string kind;
        UUId id;
    };
    // The missing type sits inside a key, a vector or a tuple, and the error gives the id of the
    // inner declaration, not of the wrapper around it.
    const Case cases[] = {
        {TypeKey::make(foreignChild), "concept", foreignChild->runtimeId()},
        {TypeKey::make(club), "club", club->runtimeId()},
        {TypeVector::make(enumeration), "enum", enumeration->runtimeId()},
        {TypeTuple::make({i64(), structure}), "struct", structure->runtimeId()},
    };
    for (const auto& c : cases) {
        auto collector = zoo.definitions->collector();
        expectError(caught([&] { collector->collectType("doIt", c.type); }), "Korvid.DefinitionsCollector",
                    "TypeErrors", 85, "unregistered " + c.kind + " " + c.id.bracedRepresentation() + " [doIt].");
    }

    // An unregistered ancestor is reported with its own id, after the
    // registered descendant was taken.
    auto lostParent = other->createConcept(kGeo, "Lost", "");
    // Built without registering: it borrows the id of Dog but has Lost as its parent. The lookup
    // by id succeeds, then the climb follows this object's own parent. Had it followed the
    // registered Dog, it would have reached Animal and raised nothing.
    auto child = TypeConcept::make(TypeName(kApp, "Dog"), zoo.dog->runtimeId(), lostParent, "");
    auto collector = zoo.definitions->collector();
    EXPECT_EQ(caught([&] { collector->collectType("doIt", child); }).message(),
              "unregistered concept " + lostParent->runtimeId().bracedRepresentation() + " [doIt].");
    EXPECT_EQ(collector->conceptRuntimeIds(), std::set<UUId>{zoo.dog->runtimeId()});
}

TEST(DefinitionsCollector, DescriptorWithUnregisteredEnumAddsNoStructure) {
    Zoo zoo;
    auto foreign = enumerationOf("Shade", {"dark"}, kLib);
    // Fields are walked in order: collar puts Collar and Color in the sets, then shade misses.
    // With the two swapped, the sets would still be empty at the miss.
    auto descriptor = structureDescriptor("Lamp", {{"collar", zoo.collar}, {"shade", foreign}});
    auto collector = zoo.definitions->collector();
    expectError(caught([&] { collector->collectStructureDescriptor("createStructure", *descriptor); }),
                "Korvid.DefinitionsCollector", "TypeErrors", 85,
                "unregistered enum " + foreign->runtimeId().bracedRepresentation() + " [createStructure].");
    // What came before the miss stays; the described structure never enters.
    EXPECT_EQ(collector->structureRuntimeIds(), std::set<UUId>{zoo.collar->runtimeId()});
    EXPECT_EQ(collector->enumerationRuntimeIds(), std::set<UUId>{zoo.color->runtimeId()});
}

TEST(DefinitionsCollector, AttachmentsAreTakenWithoutLookup) {
    Zoo zoo;
    auto other = Definitions::make();
    auto foreign = other->createAttachment(kApp, "tag", TypeAnyConcept::instance(), i64(), "");
    auto collector = zoo.definitions->collector();
    // An attachment from another registry goes in by id alone, where a foreign concept or struct
    // would miss. Its key any_concept is then resolved in this registry, which gives the concepts
    // of the zoo.
    collector->collectAttachments("test", {foreign});
    EXPECT_EQ(collector->attachmentRuntimeIds(), std::set<UUId>{foreign->runtimeId()});
    EXPECT_EQ(collector->conceptRuntimeIds(), zoo.definitions->conceptRuntimeIds());
    EXPECT_TRUE(collector->hasAnyConcept());
}

TEST(DefinitionsCollector, PlaceholderConceptIsAccepted) {
    Zoo zoo;
    auto collector = zoo.definitions->collector();
    collector->collectType("test", TypeKey::make(TypeConcept::invalid()));
    // The nil id of the placeholder enters the set like that of another concept, so code that
    // reads conceptRuntimeIds has to expect it, although a registry does not list the placeholder
    // among its own concepts.
    EXPECT_EQ(collector->conceptRuntimeIds(), std::set<UUId>{UUId()});
}

TEST(DefinitionsCollector, UnknownCodePanicsUnderItsOwnContext) {
    Zoo zoo;
    auto collector = zoo.definitions->collector();
    // The cast makes a type code that the walk has no branch for. Reaching it is a panic rather
    // than a miss, and the context reads collectType, not the caller string passed in.
    auto odd = Testing::standIn(static_cast<TypeCode>(40), kApp, "Odd");
    expectError(caught([&] { collector->collectType("caller", TypeVector::make(odd)); }),
                "Korvid.DefinitionsCollector", "PanicErrors", 0, "Panic: unhandled type App::Odd [collectType].");
}

TEST(DefinitionsCollector, DiamondsOfStructuresAreWalkedOnce) {
    // Each level holds the level below twice: without cutting repeats short,
    // 2^60 walks.
    auto definitions = Definitions::make();
    std::shared_ptr<Type> level = createStructure(*definitions, kApp, "S0", {{"a", i64()}});
    // S1 reaches S0 by two paths, S2 by four, and so on, while only 61 structures exist, S0 to
    // S60. The work has to grow with the number of structures, not of paths.
    for (int i = 1; i <= 60; ++i)
        level = createStructure(*definitions, kApp, "S" + std::to_string(i), {{"left", level}, {"right", level}});
    // The clock starts after the structures are registered, so only the collecting is timed. Five
    // seconds is far more than 61 visits need, which keeps a slow machine from failing the test.
    const auto start = std::chrono::steady_clock::now();
    auto collector = definitions->collector();
    collector->collectType("test", level);
    EXPECT_EQ(collector->structureRuntimeIds().size(), 61u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace KORVID_UNITY_ID
