/*
 * Checks what the registry accepts and refuses when declarations and club memberships are created.
 * Tables list attempts that must fail, many with more than one fault, so that the error raised
 * shows which check runs first. expectRefusals runs each attempt, compares the error and then
 * compares snapshots, since a refused call must leave the registry unchanged. Successful creations
 * mostly follow in the same registry. The last tests cover dependency cycles between name spaces,
 * including those that come about through merging registries.
 */
#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeVector.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "test_definitions_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// The registry's own checks raise under this component. Errors about unregistered types used by a
// field, key or document come from Korvid.DefinitionsCollector instead, so a table entry also
// shows which of the two refused.
const std::string kComponent = "Korvid.Definitions";

// What a refusal must leave as it was: every id, and every club's members.
struct Snapshot {
    std::string digest;
    std::set<UUId> conceptIds, clubIds, enumerationIds, structureIds, attachmentIds;
    // Kept apart from the digest because memberships do not enter it: adding a member leaves
    // hexDigest the same, so the digest alone would miss a membership that was made in spite of
    // the error.
    std::map<UUId, std::vector<UUId>> members;

    explicit Snapshot(const Definitions& d)
        : digest(d.hexDigest()),
          conceptIds(d.conceptRuntimeIds()),
          clubIds(d.clubRuntimeIds()),
          enumerationIds(d.enumerationRuntimeIds()),
          structureIds(d.structureRuntimeIds()),
          attachmentIds(d.attachmentRuntimeIds()) {
        for (const auto& club : d.clubs())
            for (const auto& member : club->members())
                members[club->runtimeId()].push_back(member->runtimeId());
    }
    bool operator==(const Snapshot& o) const {
        return digest == o.digest && conceptIds == o.conceptIds && clubIds == o.clubIds &&
               enumerationIds == o.enumerationIds && structureIds == o.structureIds &&
               attachmentIds == o.attachmentIds && members == o.members;
    }
};

// One failing attempt with the error it has to raise. There is no field for the error group, as
// expectRefusals expects TypeErrors for all of them. The attempt is stored and run later, so what
// its lambda captures by reference must still be alive when the table is run.
struct Refusal {
    std::string what;
    std::function<void()> attempt;
    std::string component;
    int64_t code;
    std::string message;
};

// Each refusal raises exactly its error and leaves the registry as it was.
void expectRefusals(const std::shared_ptr<Definitions>& definitions, const std::vector<Refusal>& refusals) {
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        // Taken anew for each entry, right before the attempt, so a difference points to that
        // entry alone. A call could raise the right error and still leave part of a declaration
        // behind.
        const Snapshot before(*definitions);
        expectError(caught(r.attempt), r.component, "TypeErrors", r.code, r.message);
        EXPECT_TRUE(Snapshot(*definitions) == before);
    }
}

std::string braced(const std::shared_ptr<Type>& type) { return type->runtimeId().bracedRepresentation(); }

// Same uuid as App under another name; creating in it must fail with code 94 once App is in use.
const NameSpace kAppRenamed(kApp.uuid(), "Application");
// The reverse case: the name App with a different uuid, which gives code 93.
const NameSpace kAppTwin(UUId::parse("6f1c2d3e-4a5b-4c6d-8e7f-000000000000"), "App");

// App: concept Thing, struct Box {a: int64}, club Crowd, enum Shade.
struct Registry {
    std::shared_ptr<Definitions> definitions = Definitions::make();
    std::shared_ptr<TypeConcept> thing = definitions->createConcept(kApp, "Thing", "");
    std::shared_ptr<TypeStructure> box = createStructure(*definitions, kApp, "Box", {{"a", i64()}});
    std::shared_ptr<TypeClub> crowd = definitions->createClub(kApp, "Crowd", "");
    std::shared_ptr<TypeEnumeration> shade = createEnumeration(*definitions, kApp, "Shade", {"dark"});
};

} // namespace

TEST(DefinitionsCreate, ConceptsRegisterUnderTheirIds) {
    auto definitions = Definitions::make();
    auto root = definitions->createConcept(kApp, "Root", "the root");
    auto child = definitions->createConcept(kLib, "Child", root, "");
    EXPECT_EQ(root->runtimeId(), TypeHelper::conceptRuntimeId(TypeName(kApp, "Root"), nullptr));
    // The helper takes the parent as well as the name, and the parent may lie in another name
    // space: Child is in Lib, Root in App.
    EXPECT_EQ(child->runtimeId(), TypeHelper::conceptRuntimeId(TypeName(kLib, "Child"), root));
    EXPECT_EQ(child->parent(), root);
    EXPECT_EQ(root->documentation(), "the root");
    EXPECT_EQ(definitions->checkConcept(child->runtimeId()), child);
    EXPECT_EQ(definitions->queryType(root->runtimeId()), root);
    // A root concept and a club of one name share the id, so the club is refused by name first.
    EXPECT_EQ(TypeHelper::clubRuntimeId(TypeName(kApp, "Root")), root->runtimeId());
}

TEST(DefinitionsCreate, ConceptChecksInOrder) {
    Registry r;
    auto& d = r.definitions;
    auto foreign = Definitions::make()->createConcept(kApp, "Elsewhere", "");
    // The entries show this order: name space, the concept's own name, name already used,
    // documentation, parent. For example, 1bad in kAppTwin raises 93 and not 81, so the name space
    // is checked before the name; New with bad documentation and a foreign parent raises 131 and
    // not 85.
    const std::vector<Refusal> refusals = {
        {"global before the name", [&] { d->createConcept(NameSpace(), "1bad", ""); }, kComponent, 80,
         "try to register a type in the global namespace [createConcept]."},
        {"C++ word as name space", [&] { d->createConcept(NameSpace(UUId::create(), "class"), "X", ""); },
         kComponent, 81, "the identifier 'class' is invalid for a namespace definition [createConcept]."},
        {"KTL word as name space", [&] { d->createConcept(NameSpace(UUId::create(), "concept"), "X", ""); },
         kComponent, 81, "the identifier 'concept' is invalid for a namespace definition [createConcept]."},
        {"TypeScript word as name space", [&] { d->createConcept(NameSpace(UUId::create(), "number"), "X", ""); },
         kComponent, 81, "the identifier 'number' is invalid for a namespace definition [createConcept]."},
        {"name bound to another uuid", [&] { d->createConcept(kAppTwin, "1bad", ""); }, kComponent, 93,
         "The namespace \"App\" is bound to two different uuids " + kApp.uuid().bracedRepresentation() + " and " +
             kAppTwin.uuid().bracedRepresentation() +
             "; the merged definitions are no longer KTL-expressible [createConcept]."},
        {"uuid bound to another name", [&] { d->createConcept(kAppRenamed, "1bad", ""); }, kComponent, 94,
         "The namespace uuid " + kApp.uuid().bracedRepresentation() +
             " is bound to two different names \"App\" and \"Application\"; the merged definitions are no longer "
             "KTL-expressible [createConcept]."},
        {"invalid name", [&] { d->createConcept(kApp, "1bad", ""); }, kComponent, 81,
         "the identifier '1bad' is invalid for a concept definition [createConcept]."},
        {"reserved name", [&] { d->createConcept(kApp, "struct", ""); }, kComponent, 81,
         "the identifier 'struct' is invalid for a concept definition [createConcept]."},
        {"same concept twice", [&] { d->createConcept(kApp, "Thing", "\"\"\""); }, kComponent, 83,
         "the type App::Thing is already registered for a concept [createConcept]."},
        {"name of a struct", [&] { d->createConcept(kApp, "Box", foreign, ""); }, kComponent, 83,
         "the type App::Box is already registered for a struct [createConcept]."},
        {"documentation", [&] { d->createConcept(kApp, "New", foreign, "\"\"\""); }, kComponent, 131,
         kBadDocumentation},
        {"parent of another registry", [&] { d->createConcept(kApp, "New", foreign, ""); }, kComponent, 85,
         "unregistered TypeConcept " + braced(foreign) + " [createConcept]."},
        {"placeholder as parent", [&] { d->createConcept(kApp, "New", TypeConcept::invalid(), ""); }, kComponent, 85,
         "unregistered TypeConcept {00000000-0000-0000-0000-000000000000} [createConcept]."},
    };
    // The last entry is stricter than lookup: checkConcept answers the nil id with the
    // placeholder, yet createConcept refuses the placeholder as a parent.
    expectRefusals(d, refusals);
}

TEST(DefinitionsCreate, ClubChecksInOrder) {
    Registry r;
    auto& d = r.definitions;
    // Concepts, clubs, enums and structs share one pool of names in a name space, so a club may
    // not take the name of a struct or a concept. Box with bad documentation raises 83, which puts
    // the check for used names before the documentation.
    const std::vector<Refusal> refusals = {
        {"global", [&] { d->createClub(NameSpace(), "Crowd", ""); }, kComponent, 80,
         "try to register a type in the global namespace [createClub]."},
        {"invalid name", [&] { d->createClub(kApp, "a-b", ""); }, kComponent, 81,
         "the identifier 'a-b' is invalid for a club definition [createClub]."},
        {"name of a struct", [&] { d->createClub(kApp, "Box", "\"\"\""); }, kComponent, 83,
         "the type App::Box is already registered for a struct [createClub]."},
        {"name of a concept", [&] { d->createClub(kApp, "Thing", ""); }, kComponent, 83,
         "the type App::Thing is already registered for a concept [createClub]."},
        {"documentation", [&] { d->createClub(kApp, "Band", "\"\"\""); }, kComponent, 131, kBadDocumentation},
    };
    expectRefusals(d, refusals);
    auto band = d->createClub(kLib, "Band", "players");
    EXPECT_EQ(band->runtimeId(), TypeHelper::clubRuntimeId(TypeName(kLib, "Band")));
    EXPECT_TRUE(band->members().empty());
    EXPECT_EQ(d->checkClub(band->runtimeId()), band);
}

TEST(DefinitionsCreate, EnumerationChecksInOrder) {
    Registry r;
    auto& d = r.definitions;
    // Has two faults when used in App: a name already taken and no cases. The answer is 83, so the
    // name is checked before the cases.
    auto empty = enumerationDescriptor("Shade", {});
    const std::vector<Refusal> refusals = {
        {"global", [&] { d->createEnumeration(NameSpace(), empty); }, kComponent, 80,
         "try to register a type in the global namespace [createEnumeration]."},
        {"invalid name", [&] { d->createEnumeration(kApp, enumerationDescriptor("enum", {"a"})); }, kComponent, 81,
         "the identifier 'enum' is invalid for a enum definition [createEnumeration]."},
        {"used name before missing cases", [&] { d->createEnumeration(kApp, empty); }, kComponent, 83,
         "the type App::Shade is already registered for a enum [createEnumeration]."},
        {"no case", [&] { d->createEnumeration(kApp, enumerationDescriptor("Tone", {})); }, kComponent, 32,
         "the enum Tone requires at least one case [createEnumeration]."},
    };
    expectRefusals(d, refusals);
    auto tone = createEnumeration(*d, kLib, "Tone", {"b", "a"});
    EXPECT_EQ(tone->runtimeId(), TypeHelper::enumerationRuntimeId(TypeName(kLib, "Tone"),
                                                                 enumerationDescriptor("Tone", {"b", "a"})));
    EXPECT_EQ(d->checkEnumeration(tone->runtimeId()), tone);
}

TEST(DefinitionsCreate, StructureChecksInOrder) {
    Registry r;
    auto& d = r.definitions;
    auto other = Definitions::make();
    auto foreignEnum = createEnumeration(*other, kApp, "Colour", {"red"});
    auto foreignStruct = createStructure(*other, kLib, "Crate", {{"a", i64()}});
    // Shade is given without fields and still raises 83, so the name comes before the field count.
    // An empty Crate fails under the registry's component. The last two entries get as far as the
    // collector, which raises in its own name but keeps the createStructure context, and which
    // finds the enum inside the vector.
    const std::vector<Refusal> refusals = {
        {"global", [&] { d->createStructure(NameSpace(), structureDescriptor("Box", {})); }, kComponent, 80,
         "try to register a type in the global namespace [createStructure]."},
        {"invalid name", [&] { d->createStructure(kApp, structureDescriptor("_x", {})); }, kComponent, 81,
         "the identifier '_x' is invalid for a struct definition [createStructure]."},
        {"used name", [&] { d->createStructure(kApp, structureDescriptor("Shade", {})); }, kComponent, 83,
         "the type App::Shade is already registered for a enum [createStructure]."},
        {"no field before the collector", [&] { d->createStructure(kApp, structureDescriptor("Crate", {})); },
         kComponent, 44, "the struct Crate requires at least one field [createStructure]."},
        {"enum of another registry",
         [&] { createStructure(*d, kApp, "Crate", {{"a", i64()}, {"c", TypeVector::make(foreignEnum)}}); },
         "Korvid.DefinitionsCollector", 85, "unregistered enum " + braced(foreignEnum) + " [createStructure]."},
        {"struct of another registry", [&] { createStructure(*d, kApp, "Crate", {{"c", foreignStruct}}); },
         "Korvid.DefinitionsCollector", 85, "unregistered struct " + braced(foreignStruct) + " [createStructure]."},
    };
    expectRefusals(d, refusals);

    // Crate failed three times above; that it can be made now shows that the refusals did not
    // occupy the name. A field of type any needs no declaration.
    auto crate = createStructure(*d, kApp, "Crate", {{"box", r.box}, {"anything", TypeAny::instance()}});
    EXPECT_EQ(crate->runtimeId(),
              TypeHelper::structureRuntimeId(TypeName(kApp, "Crate"),
                                             structureDescriptor("Crate", {{"box", r.box}, {"anything", TypeAny::instance()}})));
    EXPECT_EQ(d->checkStructure(crate->runtimeId()), crate);
    EXPECT_EQ(crate->fields().size(), 2u);
}

TEST(DefinitionsCreate, AttachmentChecksInOrder) {
    Registry r;
    auto& d = r.definitions;
    auto foreign = Definitions::make()->createConcept(kLib, "Far", "");
    auto foreignEnum = enumerationOf("Tone", {"x"}, kLib);
    auto note = d->createAttachment(kApp, "note", r.thing, str(), "");
    // The entries stack faults here as well: the bad name struct wins over a foreign key and bad
    // documentation, bad documentation wins over a foreign key and enum, and the foreign key wins
    // over the foreign enum.
    const std::vector<Refusal> refusals = {
        {"global", [&] { d->createAttachment(NameSpace(), "struct", r.thing, str(), ""); }, kComponent, 80,
         "try to register a type in the global namespace [createAttachment]."},
        {"KTL word", [&] { d->createAttachment(kApp, "struct", foreign, str(), "\"\"\""); }, kComponent, 81,
         "the identifier 'struct' is invalid for a attachment definition [createAttachment]."},
        {"documentation", [&] { d->createAttachment(kApp, "tag", foreign, foreignEnum, "\"\"\""); }, kComponent,
         131, kBadDocumentation},
        {"key before document", [&] { d->createAttachment(kApp, "tag", foreign, foreignEnum, ""); },
         "Korvid.DefinitionsCollector", 85, "unregistered concept " + braced(foreign) + " [createAttachment]."},
        {"document", [&] { d->createAttachment(kApp, "tag", r.thing, TypeOptional::make(foreignEnum), ""); },
         "Korvid.DefinitionsCollector", 85, "unregistered enum " + braced(foreignEnum) + " [createAttachment]."},
        {"same name and key, other document", [&] { d->createAttachment(kApp, "note", r.thing, i64(), ""); },
         kComponent, 84, "an attachment<K, D> App::note  where K is App::Thing is already registered [createAttachment]."},
    };
    expectRefusals(d, refusals);

    // Not a key type: refused by the attachment itself, still with nothing registered.
    const Snapshot before(*d);
    // This stands outside the table because its group is KeyErrors and expectRefusals compares
    // with TypeErrors. The error comes from building the attachment, with the context make, so
    // nothing may be registered before that step has passed.
    expectError(caught([&] { d->createAttachment(kApp, "tag", i64(), str(), ""); }), "Korvid.Attachment",
                "KeyErrors", 1, "Expected a type for a concept, a club or any_concept, got int64 [make].");
    EXPECT_TRUE(Snapshot(*d) == before);

    // Name, key and document all go into the id. The refusal with code 84 looks at name and key
    // only, which is why note on Thing was refused above although its document differed.
    EXPECT_EQ(note->runtimeId(), TypeHelper::attachmentRuntimeId(TypeName(kApp, "note"), r.thing, str()));
    EXPECT_EQ(d->checkAttachment(note->runtimeId()), note);
    // Another key type, a struct's name, the placeholder and any_concept as keys.
    auto byClub = d->createAttachment(kApp, "note", r.crowd, str(), "");
    // Attachments do not share the pool of type names, so one may be called Box although a struct
    // has that name.
    auto named = d->createAttachment(kApp, "Box", r.thing, r.box, "");
    auto placeholder = d->createAttachment(kApp, "note", TypeConcept::invalid(), str(), "");
    auto any = d->createAttachment(kApp, "note", TypeAnyConcept::instance(), str(), "");
    // Four attachments called note, told apart by their keys Thing, Crowd, the placeholder and
    // any_concept, and one called Box.
    EXPECT_EQ(d->attachments().size(), 5u);
    EXPECT_NE(byClub->runtimeId(), note->runtimeId());
    EXPECT_EQ(d->checkAttachment(placeholder->runtimeId()), placeholder);
    EXPECT_EQ(d->checkAttachment(any->runtimeId()), any);
    EXPECT_EQ(d->checkAttachment(named->runtimeId()), named);
}

TEST(DefinitionsCreate, RuntimeIdHoldersInOrder) {
    Registry r;
    auto& d = r.definitions;
    auto attachment = d->createAttachment(kApp, "note", r.thing, str(), "");
    struct Case {
        UUId id;
        std::string kind, name;
    };
    // Covers a built-in type, each kind of declaration and the special types. The nil id counts as
    // held, by the placeholder, which is reported with the kind concept.Invalid.
    const Case cases[] = {
        {i64()->runtimeId(), "primitive type", "int64"},
        {r.thing->runtimeId(), "concept", "App::Thing"},
        {r.crowd->runtimeId(), "club", "App::Crowd"},
        {r.shade->runtimeId(), "enum", "App::Shade"},
        {r.box->runtimeId(), "struct", "App::Box"},
        {attachment->runtimeId(), "attachment", "App::note"},
        {UUId(), "concept.Invalid", "Invalid"},
        {TypeAny::instance()->runtimeId(), "any", "any"},
        {TypeAnyConcept::instance()->runtimeId(), "any_concept", "any_concept"},
    };
    for (const auto& c : cases)
        expectError(caught([&] { d->checkRuntimeIdUnused("ctx", c.id); }), kComponent, "TypeErrors", 82,
                    "the runtime ID " + c.id.bracedRepresentation() + " is already registered for the definition of a " +
                        c.kind + " named " + c.name + " [ctx].");
    d->checkRuntimeIdUnused("ctx", idOf(7));
}

TEST(DefinitionsCreate, MembershipChecksAndIdempotence) {
    Registry r;
    auto& d = r.definitions;
    auto foreign = Definitions::make();
    auto foreignClub = foreign->createClub(kApp, "Gang", "");
    auto foreignConcept = foreign->createConcept(kApp, "Other", "");
    // The club is checked before the concept: with both foreign, the error names the club. As with
    // a parent, the placeholder is refused as a member.
    const std::vector<Refusal> refusals = {
        {"club first", [&] { d->createMembership(foreignClub, foreignConcept); }, kComponent, 85,
         "unregistered TypeClub " + braced(foreignClub) + " [createMembership]."},
        {"concept", [&] { d->createMembership(r.crowd, foreignConcept); }, kComponent, 85,
         "unregistered TypeConcept " + braced(foreignConcept) + " [createMembership]."},
        {"placeholder", [&] { d->createMembership(r.crowd, TypeConcept::invalid()); }, kComponent, 85,
         "unregistered TypeConcept {00000000-0000-0000-0000-000000000000} [createMembership]."},
    };
    expectRefusals(d, refusals);

    // Taken while Crowd is empty and compared after Thing has joined, which fixes that memberships
    // are no part of the digest. Two registries with equal digests can therefore differ in club
    // members.
    const std::string digest = d->hexDigest();
    d->createMembership(r.crowd, r.thing);
    d->createMembership(r.crowd, r.thing);
    EXPECT_EQ(r.crowd->members().size(), 1u);
    EXPECT_TRUE(r.crowd->isMember(r.thing));
    EXPECT_EQ(d->hexDigest(), digest);
}

TEST(DefinitionsCreate, MembershipEnrolsTheRegistrysOwnClub) {
    Registry r;
    auto copy = r.definitions->copy();
    auto copiedClub = copy->checkClub(r.crowd->runtimeId());
    ASSERT_NE(copiedClub, r.crowd);
    // The copy's club object is handed to the first registry: its own club gains the member.
    r.definitions->createMembership(copiedClub, r.thing);
    // The club argument serves to name the club by id; the registry then works on the object it
    // holds itself. Changing the object passed in would alter the other registry.
    EXPECT_TRUE(r.crowd->isMember(r.thing));
    EXPECT_TRUE(copiedClub->members().empty());
}

TEST(DefinitionsCreate, NameSpaceCyclesAreRefused) {
    // App holds X, Lib holds Y with parent X: Lib depends on App.
    auto d = Definitions::make();
    auto x = d->createConcept(kApp, "X", "");
    auto y = d->createConcept(kLib, "Y", x, "");
    auto libClub = d->createClub(kLib, "LibClub", "");
    d->createMembership(libClub, x);  // Lib -> App exists already
    auto appClub = d->createClub(kApp, "AppClub", "");
    auto libEnum = createEnumeration(*d, kLib, "LibEnum", {"a"});
    // Lib sorts before App, so Lib is the first name space that reaches itself.
    const std::string cycle = "The namespace \"Lib\" takes part in a namespace dependency cycle in the merged "
                              "definitions; the merged definitions are no longer KTL-expressible [";
    // Each entry adds an edge from App to Lib by another route: a club member, a field type inside
    // a vector, a document, a key and a parent. Lib already depends on App through the parent of
    // Y, so each would close the loop from Lib to App and back.
    const std::vector<Refusal> refusals = {
        {"membership", [&] { d->createMembership(appClub, y); }, kComponent, 95, cycle + "createMembership]."},
        {"structure field", [&] { createStructure(*d, kApp, "S", {{"e", TypeVector::make(libEnum)}}); }, kComponent,
         95, cycle + "createStructure]."},
        {"attachment document", [&] { d->createAttachment(kApp, "tag", x, libEnum, ""); }, kComponent, 95,
         cycle + "createAttachment]."},
        {"attachment key", [&] { d->createAttachment(kApp, "tag", libClub, str(), ""); }, kComponent, 95,
         cycle + "createAttachment]."},
        {"concept parent", [&] { d->createConcept(kApp, "Z", y, ""); }, kComponent, 95, cycle + "createConcept]."},
    };
    expectRefusals(d, refusals);
    EXPECT_TRUE(appClub->members().empty());
    // Global types and the name space itself make no edge.
    createStructure(*d, kApp, "S", {{"k", TypeKey::make(x)}, {"p", TypeKey::make(TypeConcept::invalid())}});
    // The key Y and the document LibEnum are both in Lib, the name space of the attachment itself.
    // If an edge from Lib to Lib were counted, this would be refused as a cycle.
    d->createAttachment(kLib, "tag", y, libEnum, "");
}

// The create checks look names, name spaces, attachments and dependencies up
// in what the registry holds, however it came to hold it.
TEST(DefinitionsCreate, ChecksSeeDeclarationsMergedByOtherRoutes) {
    // Holds a concept and an attachment, so the two ways of merging can be told apart: extend
    // brings over both, extendConcepts the concept alone.
    auto source = Definitions::make();
    auto x = source->createConcept(kLib, "X", "");
    source->createAttachment(kLib, "tag", x, str(), "");

    auto extended = Definitions::make();
    extended->createConcept(kApp, "Before", "");  // the checks have run once before the merge
    extended->extend(source);
    auto concepts = Definitions::make();
    concepts->createConcept(kApp, "Before", "");
    concepts->extendConcepts(source);

    // The list, with the copy in it, is built before the first round, so the copy does not yet
    // hold the Child that the loop adds to extended. Otherwise the third round would find that
    // name already used.
    for (const auto& d : {extended, concepts, extended->copy()}) {
        EXPECT_EQ(caught([&] { d->createConcept(kLib, "X", ""); }).code(), 83);
        // Lib came into these registries through a merge, not through a create call, and its name
        // and uuid must still be bound to each other. Another name gives 94, another uuid 93.
        EXPECT_EQ(caught([&] { d->createConcept(NameSpace(kLib.uuid(), "Other"), "Y", ""); }).code(), 94);
        EXPECT_EQ(caught([&] { d->createConcept(NameSpace(UUId::create(), "Lib"), "Y", ""); }).code(), 93);
        // App -> Lib through the parent, then Lib -> App closes a cycle.
        auto child = d->createConcept(kApp, "Child", x, "");
        EXPECT_EQ(caught([&] { d->createConcept(kLib, "Z", child, ""); }).code(), 95);
    }
    EXPECT_EQ(caught([&] { extended->createAttachment(kLib, "tag", x, i64(), ""); }).code(), 84);
    // Same name and key as in the line above, but extendConcepts left the attachment behind, so
    // they are free here.
    EXPECT_NO_THROW(concepts->createAttachment(kLib, "tag", x, i64(), ""));
}

TEST(DefinitionsCreate, MembershipsMergedByExtendTakePartInCycleChecks) {
    auto d = Definitions::make();
    auto x = d->createConcept(kLib, "X", "");
    auto y = d->createConcept(kApp, "Y", "");
    auto club = d->createClub(kLib, "Crowd", "");
    auto other = d->copy();
    // The club pointer comes from the first registry, but the copy enrols Y in its own club of
    // that id, so the first registry still knows nothing of this edge.
    other->createMembership(club, y);  // Lib -> App, in the copy only
    d->extend(other);                  // no new declaration, one new membership
    // Z would make App depend on Lib. That closes a cycle only if the merged membership is
    // counted; without it the concept would be accepted.
    EXPECT_EQ(caught([&] { d->createConcept(kApp, "Z", x, ""); }).code(), 95);
}

} // namespace KORVID_UNITY_ID
