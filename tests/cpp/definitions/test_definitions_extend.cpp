/*
 * Checks how one registry of definitions absorbs, digests and hands out declarations, using small
 * registries built in memory. A merge takes the declarations the target lacks, returns a record of
 * what was new, and either completes or throws with the target as it was. Most tests start from a
 * fresh Full fixture, build a second registry and compare runtime ids, object identity and digests
 * before and after. Object identity matters throughout: clubs are expected to be separate objects
 * per registry, while structures and attachments are expected to be the very same objects.
 */
#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsCollector.h"
#include "Korvid_HashSHA1.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeVector.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "test_definitions_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// Ends with an open bracket on purpose: each expected message appends the name of the called
// operation and the closing bracket, such as "extend]." or "extendConcepts].".
const std::string kNotExpressible = "; the merged definitions are no longer KTL-expressible [";

std::string braced(const UUId& id) { return id.bracedRepresentation(); }

// One declaration of each kind in App.
struct Full {
    std::shared_ptr<Definitions> definitions = Definitions::make();
    std::shared_ptr<TypeConcept> thing = definitions->createConcept(kApp, "Thing", "");
    std::shared_ptr<TypeClub> club = definitions->createClub(kApp, "Club", "");
    std::shared_ptr<TypeEnumeration> shade = createEnumeration(*definitions, kApp, "Shade", {"dark"});
    std::shared_ptr<TypeStructure> box = createStructure(*definitions, kApp, "Box", {{"s", shade}});
    std::shared_ptr<Attachment> note = definitions->createAttachment(kApp, "note", thing, box, "");
};

} // namespace

TEST(DefinitionsExtend, EmptyRegistryTakesEverything) {
    Full full;
    auto target = Definitions::make();
    const auto info = target->extend(full.definitions);
    // Each kind in the fixture has exactly one declaration, so each set holds one id and the count
    // below is 1+1+1+1+1 = 5.
    EXPECT_EQ(info.conceptRuntimeIds, std::set<UUId>{full.thing->runtimeId()});
    EXPECT_EQ(info.clubRuntimeIds, std::set<UUId>{full.club->runtimeId()});
    EXPECT_EQ(info.enumerationRuntimeIds, std::set<UUId>{full.shade->runtimeId()});
    EXPECT_EQ(info.structureRuntimeIds, std::set<UUId>{full.box->runtimeId()});
    EXPECT_EQ(info.attachmentRuntimeIds, std::set<UUId>{full.note->runtimeId()});
    // The club arrives as a whole new type and has no members, so nothing is recorded as a
    // membership.
    EXPECT_TRUE(info.memberships.empty());
    EXPECT_EQ(info.count(), 5u);
    EXPECT_TRUE(target->isEqual(full.definitions));
    // The objects are shared, but the club is a copy of its own.
    EXPECT_EQ(target->checkStructure(full.box->runtimeId()), full.box);
    // Members are added to a club object in place, so a shared club would let a membership made in
    // one registry show up in the other.
    EXPECT_NE(target->checkClub(full.club->runtimeId()), full.club);

    // Extending again, or with itself, adds nothing.
    EXPECT_EQ(target->extend(full.definitions).count(), 0u);
    // Extending a registry with itself must cope with source and target being the same object;
    // everything is already known, so the count is zero.
    EXPECT_EQ(full.definitions->extend(full.definitions).count(), 0u);
}

TEST(DefinitionsExtend, KnownClubsGainMembersInPlace) {
    Full full;
    // The copy has its own club object, so the memberships created below stay out of full.club
    // until extend carries them over.
    auto other = full.definitions->copy();
    auto first = other->createConcept(kApp, "First", "");
    auto second = other->createConcept(kApp, "Second", full.thing, "");
    auto otherClub = other->checkClub(full.club->runtimeId());
    other->createMembership(otherClub, first);
    other->createMembership(otherClub, second);
    // Thing is already registered in both, so it is new only as a member: it appears in the
    // memberships but not among the added concepts.
    other->createMembership(otherClub, full.thing);

    const auto info = full.definitions->extend(other);
    EXPECT_EQ(info.conceptRuntimeIds, (std::set<UUId>{first->runtimeId(), second->runtimeId()}));
    EXPECT_EQ(info.memberships, (std::map<UUId, std::set<UUId>>{
                                    {full.club->runtimeId(), {first->runtimeId(), second->runtimeId(),
                                                              full.thing->runtimeId()}}}));
    // Memberships count once per club, not once per member: two new concepts plus one club that
    // gained three members give 3, not 5.
    EXPECT_EQ(info.count(), 3u);
    // Read through the pointer held since before the merge, which shows that the existing club
    // object was updated and not replaced.
    EXPECT_EQ(full.club->members().size(), 3u);

    // The same counting rule on the record alone: two members added to one club fall under one map
    // key, so the count is 1.
    DefinitionsExtendInfo added;
    added.addMembership(full.club, first);
    added.addMembership(full.club, second);
    EXPECT_EQ(added.count(), 1u);
}

TEST(DefinitionsExtend, RefusalsLeaveTheRegistryUnchanged) {
    // The two name spaces each clash with kApp in one half only: appTwin keeps the name with
    // another uuid, appRenamed keeps the uuid with another name.
    const NameSpace appTwin(UUId::parse("6f1c2d3e-4a5b-4c6d-8e7f-000000000000"), "App");
    const NameSpace appRenamed(kApp.uuid(), "Renamed");
    // One refusal per entry. The other function builds the incoming registry and may also change
    // the Full it is given; message runs afterwards, because some texts quote ids that exist only
    // once that registry is built.
    struct Case {
        std::string what;
        std::function<std::shared_ptr<Definitions>(Full&)> other;
        std::function<std::string(Full&, const Definitions&)> message;
        int64_t code;
    };
    const Case cases[] = {
        {"club where a concept has the id",
         [](Full&) {
             auto d = Definitions::make();
             // The same name space and name give a club and a concept the same runtime id, so this
             // clash is found on the id and both names in the message read alike.
             d->createClub(kApp, "Thing", "");
             return d;
         },
         [](Full& f, const Definitions&) {
             return "The type App::Thing and the type App::Thing differ in definition but use the same runtime ID " +
                    braced(f.thing->runtimeId()) +
                    ".This means that definitions are globally corrupted and the ecosystem is no longer "
                    "sustainable [extend].";
         },
         86},
        {"struct named like a concept",
         [](Full&) {
             auto d = Definitions::make();
             // Unlike the club above, a structure of that name gets a different runtime id, so the
             // clash is on the name and the message quotes two ids.
             createStructure(*d, kApp, "Thing", {{"a", i64()}});
             return d;
         },
         [](Full& f, const Definitions& d) {
             // The incoming registry holds a single structure, so the first id in its set is the
             // clashing one.
             return "The type name App::Thing is defined by two divergent runtime ids " + braced(f.thing->runtimeId()) +
                    " and " + braced(*d.structureRuntimeIds().begin()) + kNotExpressible + "extend].";
         },
         96},
        {"attachment name and key with another document",
         [](Full&) {
             auto d = Definitions::make();
             // Name and key match the fixture's note, but the document is a string instead of Box,
             // which yields a second id for the same name and key pair.
             d->createAttachment(kApp, "note", d->createConcept(kApp, "Thing", ""), str(), "");
             return d;
         },
         [](Full& f, const Definitions& d) {
             return "The attachment (\"note\", key App::Thing) is defined by two divergent runtime ids " +
                    braced(f.note->runtimeId()) + " and " + braced(*d.attachmentRuntimeIds().begin()) +
                    kNotExpressible + "extend].";
         },
         97},
        {"name space name under another uuid",
         [&](Full&) {
             auto d = Definitions::make();
             // Tone does not exist in the fixture, so the name-space binding is the only thing
             // that can clash here and in the next case.
             createEnumeration(*d, appTwin, "Tone", {"a"});
             return d;
         },
         [&](Full&, const Definitions&) {
             return "The namespace \"App\" is bound to two different uuids " + braced(kApp.uuid()) + " and " +
                    braced(appTwin.uuid()) + kNotExpressible + "extend].";
         },
         93},
        {"name space uuid under another name",
         [&](Full&) {
             auto d = Definitions::make();
             createEnumeration(*d, appRenamed, "Tone", {"a"});
             return d;
         },
         [&](Full&, const Definitions&) {
             return "The namespace uuid " + braced(kApp.uuid()) +
                    " is bound to two different names \"App\" and \"Renamed\"" + kNotExpressible + "extend].";
         },
         94},
        {"dependency cycle across the two",
         [](Full& f) {
             // Here: App -> Lib through a new struct; there: Lib -> App.
             auto lib = createEnumeration(*f.definitions, kLib, "LibEnum", {"a"});
             // Neither registry has a cycle alone. The field of type LibEnum makes App depend on
             // Lib here, and the parent Thing makes Lib depend on App there; only the union closes
             // the loop, so the check has to look at the merged result.
             createStructure(*f.definitions, kApp, "UsesLib", {{"e", lib}});
             auto d = Definitions::make();
             auto thing = d->createConcept(kApp, "Thing", "");
             d->createConcept(kLib, "Child", thing, "");
             return d;
         },
         [](Full&, const Definitions&) {
             return "The namespace \"Lib\" takes part in a namespace dependency cycle in the merged definitions" +
                    kNotExpressible + "extend].";
         },
         95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, since the cycle case adds declarations to the one it
        // receives.
        Full full;
        auto other = c.other(full);
        // Taken after c.other has run; otherwise the declarations which the cycle case adds would
        // look like a change made by the refused merge.
        const std::string digest = full.definitions->hexDigest();
        const auto ids = full.definitions->runtimeIds();
        expectError(caught([&] { full.definitions->extend(other); }), "Korvid.Definitions", "TypeErrors", c.code,
                    c.message(full, *other));
        EXPECT_EQ(full.definitions->hexDigest(), digest);
        EXPECT_EQ(full.definitions->runtimeIds(), ids);
    }
}

TEST(DefinitionsExtend, ConceptsAloneAreCheckedAndMerged) {
    Full full;
    const NameSpace appTwin(UUId::parse("6f1c2d3e-4a5b-4c6d-8e7f-000000000000"), "App");

    // Only concepts decide the name-space bindings.
    auto structOnly = Definitions::make();
    // Under extend, a declaration in appTwin is refused with code 93. Here it must pass, because
    // the structure is neither merged nor checked.
    createStructure(*structOnly, appTwin, "Other", {{"a", i64()}});
    auto root = structOnly->createConcept(kLib, "Root", "");
    structOnly->createConcept(kLib, "Leaf", root, "");
    structOnly->createAttachment(kGeo, "note", TypeConcept::invalid(), str(), "");
    const auto added = full.definitions->extendConcepts(structOnly);
    EXPECT_EQ(added, structOnly->conceptRuntimeIds());
    // Still one structure and one attachment, those of the fixture: the incoming Other and note
    // were left behind.
    EXPECT_EQ(full.definitions->structureRuntimeIds().size(), 1u);
    EXPECT_EQ(full.definitions->attachmentRuntimeIds().size(), 1u);
    EXPECT_TRUE(full.definitions->extendConcepts(structOnly).empty());

    auto conceptTwin = Definitions::make();
    // The same name space now carries a concept, so the binding that was ignored above is checked
    // and refused.
    conceptTwin->createConcept(appTwin, "Twin", "");
    const std::string digest = full.definitions->hexDigest();
    expectError(caught([&] { full.definitions->extendConcepts(conceptTwin); }), "Korvid.Definitions",
                "TypeErrors", 93,
                "The namespace \"App\" is bound to two different uuids " + braced(kApp.uuid()) + " and " +
                    braced(appTwin.uuid()) + kNotExpressible + "extendConcepts].");
    EXPECT_EQ(full.definitions->hexDigest(), digest);
}

TEST(DefinitionsExtend, DigestIsTheSortedIdsOfEveryDeclaration) {
    auto definitions = Definitions::make();
    // A registry without declarations still has a digest, and it is a fixed value.
    EXPECT_EQ(definitions->hexDigest(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    auto thing = definitions->createConcept(kApp, "Thing", "documented");
    const std::string withConcept = definitions->hexDigest();
    auto club = definitions->createClub(kApp, "Club", "");
    const std::string withClub = definitions->hexDigest();
    EXPECT_NE(withClub, withConcept);
    definitions->createMembership(club, thing);
    // Memberships are not part of the digest: adding Thing to the club leaves it unchanged,
    // although registering the club itself changed it.
    EXPECT_EQ(definitions->hexDigest(), withClub);
    auto note = definitions->createAttachment(kApp, "note", thing, str(), "");
    auto shade = createEnumeration(*definitions, kLib, "Shade", {"a"});
    auto box = createStructure(*definitions, kLib, "Box", {{"s", shade}});

    // The std::set puts the ids in sorted order whatever the order of creation, and each one is
    // fed to the hash as its 16 raw bytes.
    std::set<UUId> ids{thing->runtimeId(), club->runtimeId(), note->runtimeId(), shade->runtimeId(),
                       box->runtimeId()};
    auto sha1 = HashSHA1::make();
    for (const auto& id : ids)
        sha1->update(id.data(), 16);
    EXPECT_EQ(definitions->hexDigest(), sha1->hexDigest());

    // The same declarations made in another order, without documentation.
    auto reordered = Definitions::make();
    auto shade2 = createEnumeration(*reordered, kLib, "Shade", {"a"});
    createStructure(*reordered, kLib, "Box", {{"s", shade2}});
    auto thing2 = reordered->createConcept(kApp, "Thing", "");
    reordered->createAttachment(kApp, "note", thing2, str(), "");
    // Everything but the club is present, so equality must fail until it is added below. The
    // result then holds although this club has no member and Thing has no documentation, so
    // neither takes part in the comparison.
    EXPECT_FALSE(reordered->isEqual(definitions));
    reordered->createClub(kApp, "Club", "");
    EXPECT_TRUE(reordered->isEqual(definitions));
}

TEST(DefinitionsExtend, ExtractTakesWhatTheCollectorGathered) {
    Full full;
    auto other = full.definitions->createConcept(kApp, "Other", "");
    full.definitions->createMembership(full.club, other);

    auto nothing = full.definitions->extract(full.definitions->collector());
    EXPECT_TRUE(nothing->runtimeIds().empty());
    EXPECT_TRUE(nothing->attachmentRuntimeIds().empty());
    // Even an extraction of nothing gives a registry that knows the primitives.
    EXPECT_EQ(nothing->checkPrimitive(i64()->runtimeId()), i64());

    auto collector = full.definitions->collector();
    // Collecting follows references: note brings its key Thing and its document Box, and Box
    // brings Shade through its field. Other is reached only as a member of the club, through the
    // key type below.
    collector->collectAttachment("test", *full.note);
    collector->collectType("test", TypeKey::make(full.club));
    // The placeholder is gathered but is not a registration.
    collector->collectType("test", TypeKey::make(TypeConcept::invalid()));
    auto part = full.definitions->extract(collector);
    EXPECT_EQ(part->conceptRuntimeIds(), (std::set<UUId>{full.thing->runtimeId(), other->runtimeId()}));
    EXPECT_EQ(part->structureRuntimeIds(), full.definitions->structureRuntimeIds());
    EXPECT_EQ(part->enumerationRuntimeIds(), full.definitions->enumerationRuntimeIds());
    EXPECT_EQ(part->checkAttachment(full.note->runtimeId()), full.note);
    auto partClub = part->checkClub(full.club->runtimeId());
    // As with extend, the part gets its own club, with its member kept, while the attachment is
    // the same object.
    EXPECT_NE(partClub, full.club);
    EXPECT_EQ(partClub->members().size(), 1u);
    EXPECT_TRUE(full.definitions->contains(part));

    // A collector of another registry, even a copy, is refused.
    auto copy = full.definitions->copy();
    // The copy holds equal declarations, so the refusal depends on which registry created the
    // collector and not on its content.
    expectError(caught([&] { full.definitions->extract(copy->collector()); }), "Korvid.Definitions", "TypeErrors",
                88, "the collector is not used by the definitions from which it was created [extract].");

    // An attachment the registry lacks ends in the map's own miss.
    auto elsewhere = Definitions::make();
    auto foreign = elsewhere->createAttachment(kLib, "far", TypeConcept::invalid(), i64(), "");
    auto stray = full.definitions->collector();
    stray->collectAttachment("test", *foreign);
    try {
        full.definitions->extract(stray);
        // Without this line a call that throws nothing would let the test pass.
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        // The text comes from the standard library and not from the registry, so it can vary
        // between library implementations.
        EXPECT_STREQ(e.what(), "map::at");
    }
}

} // namespace KORVID_UNITY_ID
