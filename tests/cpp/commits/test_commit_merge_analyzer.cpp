/*
 * Builds small commit histories in a fixture and checks which conflicts are found between two
 * heads, then how chosen values are written on top of the merge. The analysis tests record changes
 * on two branches, merge them and compare a printed form of the conflicts with expected text. The
 * reconciliation tests pair a conflict with a chosen value and look at the pending opcodes, the
 * commits written and the documents read back. Commits are named by labels held in the fixture, so
 * a parent has to be made before its children. In a merge the target branch is replayed last,
 * which decides most of the expected merged values.
 */
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_CommitMergeAnalysis.h"
#include "Korvid_CommitMergeAnalyzer.h"
#include "Korvid_CommitMergeConflict.h"
#include "Korvid_CommitMergeDocument.h"
#include "Korvid_CommitMergeResolution.h"
#include "Korvid_Path.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOpcodeDocumentUpdate.h"
#include "Korvid_ValueSet.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::CommitFixture;
using KorvidTest::expectError;

namespace {

// The commit fixture with two more attachments whose documents are a set
// and a map themselves, and builders of the note's containers.
struct MergeFixture : CommitFixture {
    // Default member initializers run after the base fixture is constructed and before this
    // struct's own constructor body. Both attachments therefore already exist in the definitions
    // when the body hands those to the database.
    std::shared_ptr<Attachment> tagSets =
        definitions->createAttachment(KorvidTest::kApp, "tagSets", item, TypeSet::make(KorvidTest::str()), "");
    std::shared_ptr<Attachment> countMaps = definitions->createAttachment(
        KorvidTest::kApp, "countMaps", item, TypeMap::make(KorvidTest::str(), KorvidTest::i64()), "");

    // This has to come after both attachments are created. Creating another attachment after this
    // call would leave the database with definitions handed over before it existed.
    MergeFixture() { database->extendDefinitions(definitions); }

    std::shared_ptr<ValueSet> tags(std::initializer_list<const char*> elements) const {
        // The element type is read from the note's own field, so the set fits that field. The same
        // builder also supplies whole documents for the set attachment and the key sets passed to
        // subtractInMap.
        auto set = ValueSet::make(TypeSet::cast(noteType->check("tags")->type()));
        for (const char* element : elements)
            set->add(text(element));
        return set;
    }
    std::shared_ptr<ValueMap> counts(std::initializer_list<std::pair<const char*, int64_t>> entries) const {
        // The key and value types come from the note's field, as for the tags. The result serves
        // as a field value, as a whole map document and as the argument of union and update calls.
        auto map = ValueMap::make(TypeMap::cast(noteType->check("counts")->type()));
        for (const auto& [name, value] : entries)
            map->set(text(name), ValueInt64::make(value));
        return map;
    }
    // A note with a title, tags and counts.
    std::shared_ptr<ValueStructure> fullNote(const std::string& title, std::initializer_list<const char*> tagList,
                                             std::initializer_list<std::pair<const char*, int64_t>> countList) const {
        // Fields not set here keep what note() gave them. That is why the xarray case starts from
        // an empty list although no test fills it in the base.
        auto document = note(title);
        document->set("tags", tags(tagList));
        document->set("counts", counts(countList));
        return document;
    }

    // "attachment#instance path: base | ours | theirs | merged" per conflict,
    // sorted (documents come in no defined order).
    std::vector<std::string> describe(const CommitMergeAnalysis& analysis) const {
        // A single title conflict on note 1 yields "notes#1 .title: Optional('base') |
        // Optional('o') | Optional('t') | Optional('t')". Further loci of the same document are
        // appended to that string after "; ".
        std::vector<std::string> out;
        for (const auto& document : analysis.documents()) {
            // A document is listed in the analysis only if it has a conflict. The checks here are
            // EXPECT and not ASSERT because a fatal GoogleTest assertion needs a function
            // returning void.
            EXPECT_FALSE(document->conflicts().empty());
            std::string loci;
            for (const auto& c : document->conflicts()) {
                // Conflicts repeat the attachment and key of the document that groups them; the
                // two must agree, since reconciliation later works from a conflict without its
                // group.
                EXPECT_EQ(c->attachment(), document->attachment());
                EXPECT_EQ(c->key(), document->key());
                if (!loci.empty())
                    loci += "; ";
                loci += c->path()->representation() + ": " + c->baseValue()->representation() + " | " +
                        c->oursValue()->representation() + " | " + c->theirsValue()->representation() + " | " +
                        c->mergedValue()->representation();
            }
            // The last byte of the instance id tells the fixture's keys apart: key(1) prints as
            // "#1". Numbers above 255 would not fit in that byte and would print ambiguously.
            out.push_back(document->attachment()->typeName().name() + "#" +
                          std::to_string(document->key()->instanceId().bytes()[15]) + " " + loci);
        }
        // Only the documents are sorted. The loci inside one document keep the order of the
        // analysis, so the expected strings also pin that order.
        std::sort(out.begin(), out.end());
        return out;
    }
};

using Record = std::function<void(MergeFixture&, CommitMutableState&)>;

} // namespace

// Three-way loci: a base commit, one commit on each side, their Merge
// commit (whose replay applies theirs after ours), for every container kind
// changed on one side or both. The virtual merge of the two heads gives the
// same loci.
TEST(CommitMergeAnalyzer, ThreeWayLoci) {
    // The case lambdas capture these paths by reference, so they must be declared before the table
    // and live as long as it does.
    const auto title = Path::fromField("title");
    const auto tagsPath = Path::fromField("tags");
    const auto countsPath = Path::fromField("counts");
    const auto linesPath = Path::fromField("lines");
    // One row of the table: what each side records on top of the base, and the lines describe()
    // must return. An empty list means that the merge is expected to be free of conflicts.
    struct Case {
        std::string name;
        Record ours, theirs;
        // Must be written in sorted order if a case ever expects several documents, because
        // describe() sorts its result.
        std::vector<std::string> expected;
        // Extra commits on theirs after its first one.
        std::function<void(MergeFixture&)> theirsMore = {};
    };
    const std::string note1 = "notes#1 ";
    // The four columns are base, ours alone, theirs alone and merged. Ours and theirs are each the
    // base plus that side's changes, so a side that removes something the base lacks shows the
    // base value unchanged.
    const std::vector<Case> cases = {
        {"both update the title",
         [&](MergeFixture& f, CommitMutableState& s) { s.update(f.notes, f.key(1), title, f.text("o")); },
         [&](MergeFixture& f, CommitMutableState& s) { s.update(f.notes, f.key(1), title, f.text("t")); },
         {note1 + ".title: Optional('base') | Optional('o') | Optional('t') | Optional('t')"}},
        {"the same update on both sides",
         [&](MergeFixture& f, CommitMutableState& s) { s.update(f.notes, f.key(1), title, f.text("x")); },
         [&](MergeFixture& f, CommitMutableState& s) { s.update(f.notes, f.key(1), title, f.text("x")); },
         {}},
        {"updates of different fields",
         [&](MergeFixture& f, CommitMutableState& s) { s.update(f.notes, f.key(1), title, f.text("o")); },
         [&](MergeFixture& f, CommitMutableState& s) { s.unionInSet(f.notes, f.key(1), tagsPath, f.tags({"t"})); },
         {}},
        {"ours inserts a tag that theirs removes",
         [&](MergeFixture& f, CommitMutableState& s) { s.unionInSet(f.notes, f.key(1), tagsPath, f.tags({"c"})); },
         [&](MergeFixture& f, CommitMutableState& s) { s.subtractInSet(f.notes, f.key(1), tagsPath, f.tags({"c"})); },
         {note1 + ".tags: Optional({'a', 'b'}) | Optional({'a', 'b', 'c'}) | Optional({'a', 'b'}) | "
                  "Optional({'a', 'b'})"}},
        {"ours removes a tag that theirs inserts again",
         [&](MergeFixture& f, CommitMutableState& s) { s.subtractInSet(f.notes, f.key(1), tagsPath, f.tags({"a"})); },
         [&](MergeFixture& f, CommitMutableState& s) { s.unionInSet(f.notes, f.key(1), tagsPath, f.tags({"a"})); },
         {note1 + ".tags: Optional({'a', 'b'}) | Optional({'b'}) | Optional({'a', 'b'}) | Optional({'a', 'b'})"}},
        {"both insert tags",
         [&](MergeFixture& f, CommitMutableState& s) { s.unionInSet(f.notes, f.key(1), tagsPath, f.tags({"c"})); },
         [&](MergeFixture& f, CommitMutableState& s) { s.unionInSet(f.notes, f.key(1), tagsPath, f.tags({"d"})); },
         {}},
        {"both remove tags",
         [&](MergeFixture& f, CommitMutableState& s) { s.subtractInSet(f.notes, f.key(1), tagsPath, f.tags({"a"})); },
         [&](MergeFixture& f, CommitMutableState& s) { s.subtractInSet(f.notes, f.key(1), tagsPath, f.tags({"b"})); },
         {}},
        {"ours inserts an entry that theirs removes",
         [&](MergeFixture& f, CommitMutableState& s) {
             // The base has no 'c', so theirs' removal changes nothing on its own branch. Replayed
             // after ours it deletes the new 'c': 3, and ours' insertion is lost; that makes it a
             // conflict even though theirs' column equals the base.
             s.unionInMap(f.notes, f.key(1), countsPath, f.counts({{"c", 3}}));
         },
         [&](MergeFixture& f, CommitMutableState& s) { s.subtractInMap(f.notes, f.key(1), countsPath, f.tags({"c"})); },
         {note1 + ".counts: Optional({'a': 1, 'b': 2}) | Optional({'a': 1, 'b': 2, 'c': 3}) | "
                  "Optional({'a': 1, 'b': 2}) | Optional({'a': 1, 'b': 2})"}},
        {"ours removes an entry that theirs inserts again",
         [&](MergeFixture& f, CommitMutableState& s) { s.subtractInMap(f.notes, f.key(1), countsPath, f.tags({"a"})); },
         [&](MergeFixture& f, CommitMutableState& s) {
             // Theirs alone turns 'a': 1 into 'a': 5. In the merge ours first removes 'a' and the
             // union then puts it back as 5, so the removal does not survive.
             s.unionInMap(f.notes, f.key(1), countsPath, f.counts({{"a", 5}}));
         },
         {note1 + ".counts: Optional({'a': 1, 'b': 2}) | Optional({'b': 2}) | Optional({'a': 5, 'b': 2}) | "
                  "Optional({'a': 5, 'b': 2})"}},
        {"both update one entry",
         [&](MergeFixture& f, CommitMutableState& s) {
             // Replay writes 10 and then 20 under the same key, leaving 'a': 20. The locus is the
             // whole map at .counts, not the single entry, so the untouched 'b': 2 appears in all
             // four columns.
             s.updateInMap(f.notes, f.key(1), countsPath, f.counts({{"a", 10}}));
         },
         [&](MergeFixture& f, CommitMutableState& s) {
             s.updateInMap(f.notes, f.key(1), countsPath, f.counts({{"a", 20}}));
         },
         {note1 + ".counts: Optional({'a': 1, 'b': 2}) | Optional({'a': 10, 'b': 2}) | "
                  "Optional({'a': 20, 'b': 2}) | Optional({'a': 20, 'b': 2})"}},
        {"updates of two entries",
         [&](MergeFixture& f, CommitMutableState& s) {
             // Both sides touch the same map but different keys, so replay keeps both changes,
             // 'a': 10 and 'b': 20. Sharing a container is not a conflict by itself.
             s.updateInMap(f.notes, f.key(1), countsPath, f.counts({{"a", 10}}));
         },
         [&](MergeFixture& f, CommitMutableState& s) {
             s.updateInMap(f.notes, f.key(1), countsPath, f.counts({{"b", 20}}));
         },
         {}},
        {"both insert into the xarray",
         [&](MergeFixture& f, CommitMutableState& s) {
             // Both sides insert with the same default-constructed UUId but different element ids.
             // The merge keeps both values as [1, 2], yet a conflict is expected, unlike two
             // insertions into a set: here the elements have an order that the two sides never
             // agreed on.
             s.insertInXArray(f.notes, f.key(1), linesPath, UUId(), KorvidTest::idOf(40), ValueInt64::make(1));
         },
         [&](MergeFixture& f, CommitMutableState& s) {
             s.insertInXArray(f.notes, f.key(1), linesPath, UUId(), KorvidTest::idOf(41), ValueInt64::make(2));
         },
         {note1 + ".lines: Optional([]) | Optional([1]) | Optional([2]) | Optional([1, 2])"}},
        // Loci in the order of ours' opcodes: the structure's fields in order.
        {"theirs sets the whole document over two changes",
         [&](MergeFixture& f, CommitMutableState& s) {
             // The tag is recorded before the title, but the expected text names .title first, so
             // the order of loci is not the order of these calls. Theirs' new note also empties
             // the counts; ours never touched them, so .counts is not a locus.
             s.unionInSet(f.notes, f.key(1), tagsPath, f.tags({"c"}));
             s.update(f.notes, f.key(1), title, f.text("o"));
         },
         [&](MergeFixture& f, CommitMutableState& s) { s.set(f.notes, f.key(1), f.fullNote("t", {"a"}, {})); },
         {note1 + ".title: Optional('base') | Optional('o') | Optional('t') | Optional('t'); .tags: "
                  "Optional({'a', 'b'}) | Optional({'a', 'b', 'c'}) | Optional({'a'}) | Optional({'a'})"}},
        {"a document both create apart",
         [&](MergeFixture& f, CommitMutableState& s) { s.set(f.texts, f.key(2), f.text("o")); },
         [&](MergeFixture& f, CommitMutableState& s) { s.set(f.texts, f.key(2), f.text("t")); },
         {"texts#2 .: nil | Optional('o') | Optional('t') | Optional('t')"}},
        {"a document both create alike",
         [&](MergeFixture& f, CommitMutableState& s) { s.set(f.texts, f.key(2), f.text("same")); },
         [&](MergeFixture& f, CommitMutableState& s) { s.set(f.texts, f.key(2), f.text("same")); },
         {}},
        {"a string document both change",
         [&](MergeFixture& f, CommitMutableState& s) { s.set(f.texts, f.key(1), f.text("o")); },
         [&](MergeFixture& f, CommitMutableState& s) { s.set(f.texts, f.key(1), f.text("t")); },
         {"texts#1 .: Optional('x') | Optional('o') | Optional('t') | Optional('t')"}},
        {"a set document: ours inserts, theirs removes",
         [&](MergeFixture& f, CommitMutableState& s) {
             // An empty path addresses the document itself and prints as ".". It is needed here
             // because the set is the document and not a field of one.
             s.unionInSet(f.tagSets, f.key(1), Path::make(), f.tags({"b"}));
         },
         [&](MergeFixture& f, CommitMutableState& s) {
             // 'b' is absent from the base set {'a'}, so the removal has an effect only when it is
             // replayed after ours' insertion.
             s.subtractInSet(f.tagSets, f.key(1), Path::make(), f.tags({"b"}));
         },
         {"tagSets#1 .: Optional({'a'}) | Optional({'a', 'b'}) | Optional({'a'}) | Optional({'a'})"}},
        {"a map document: both update an entry",
         [&](MergeFixture& f, CommitMutableState& s) {
             // Ours writes 2 and theirs 3 over the base value 1. As with the note's map, the
             // replay order leaves 3 and the locus covers the whole document.
             s.updateInMap(f.countMaps, f.key(1), Path::make(), f.counts({{"a", 2}}));
         },
         [&](MergeFixture& f, CommitMutableState& s) {
             s.updateInMap(f.countMaps, f.key(1), Path::make(), f.counts({{"a", 3}}));
         },
         {"countMaps#1 .: Optional({'a': 1}) | Optional({'a': 2}) | Optional({'a': 3}) | Optional({'a': 3})"}},
        // Theirs updates the document without creating it, and disables
        // ours' commit: the merge lacks the document.
        {"the merge lacks ours' document",
         [&](MergeFixture& f, CommitMutableState& s) { s.set(f.notes, f.key(3), f.note("o")); },
         [&](MergeFixture& f, CommitMutableState& s) { s.update(f.notes, f.key(3), title, f.text("t")); },
         {"notes#3 .: nil | Optional({title='o', tags={}, counts={}, lines=[], "
          "picture=0000000000000000000000000000000000000000}) | nil | nil"},
         [](MergeFixture& f) { f.disable("theirs", "theirs2", "ours"); }},
        // Only ours changed the document: not examined, lost or not.
        {"the merge loses a change of ours alone",
         [&](MergeFixture& f, CommitMutableState& s) { s.update(f.notes, f.key(1), title, f.text("o")); },
         [&](MergeFixture& f, CommitMutableState& s) { s.set(f.texts, f.key(2), f.text("t")); },
         {},
         [](MergeFixture& f) { f.disable("theirs", "theirs2", "ours"); }},
    };
    // Each case runs the real merge and the virtual one against the same expectation, so a
    // difference between the two ways of analysing shows up under the case's name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case is needed because the cases reuse the labels "base", "ours",
        // "theirs" and "merge", and because the last commit of the database is consulted below.
        MergeFixture f;
        // The base columns of the table come from this content. Text 2 and note 3 are left out on
        // purpose of the creation cases, whose base column is nil; changing a value here means
        // changing the expected strings too.
        f.mutate("", "base", [&](CommitMutableState& s) {
            s.set(f.notes, f.key(1), f.fullNote("base", {"a", "b"}, {{"a", 1}, {"b", 2}}));
            s.set(f.texts, f.key(1), f.text("x"));
            s.set(f.tagSets, f.key(1), f.tags({"a"}));
            s.set(f.countMaps, f.key(1), f.counts({{"a", 1}}));
        });
        f.mutate("base", "ours", [&](CommitMutableState& s) { c.ours(f, s); });
        // Theirs also writes a document of its own, so that the two sides
        // never make the very same commit.
        f.mutate("base", "theirs", [&](CommitMutableState& s) {
            // Text 9 is written by theirs alone, so it adds no locus to any expectation. A case
            // must not let ours touch that key.
            c.theirs(f, s);
            s.set(f.texts, f.key(9), f.text("theirs"));
        });
        // The label of theirs' head, which moves when a case adds commits. The merge and the
        // analysis must both use the moved head, or the extra commits would stay outside the
        // merge.
        std::string theirs = "theirs";
        if (c.theirsMore) {
            c.theirsMore(f);
            // The head is taken to be the last commit written, so an extra step must end with the
            // commit that is to be merged. In the disabling cases that is "theirs2", which turns
            // off ours' commit in the replay.
            theirs = f.labelOf(f.database->lastCommitId().value());
        }
        // The first argument becomes the parent, read as ours, and the last one the target, read
        // as theirs. Swapping them would swap the columns and change which side wins the replay.
        const CommitId merge = f.merge("ours", "merge", theirs);
        const auto analysis = CommitMergeAnalyzer::analyzeMerge(f.database, merge);
        // The analysis gets only the merge commit's id, so ours, theirs and the base have to be
        // derived from the history.
        EXPECT_EQ(analysis->mergeCommit(), merge);
        EXPECT_EQ(analysis->ours(), f["ours"]);
        EXPECT_EQ(analysis->theirs(), f[theirs]);
        EXPECT_EQ(analysis->base(), f["base"]);
        EXPECT_FALSE(analysis->twoWay());
        EXPECT_EQ(analysis->hasConflicts(), !c.expected.empty());
        EXPECT_EQ(f.describe(*analysis), c.expected);
        // This takes the two heads directly, so the result carries no merge commit id. The loci
        // must still equal those of the written merge.
        const auto virtualAnalysis = CommitMergeAnalyzer::analyzeVirtualMerge(f.database, f["ours"], f[theirs]);
        EXPECT_FALSE(virtualAnalysis->mergeCommit());
        EXPECT_EQ(virtualAnalysis->base(), f["base"]);
        EXPECT_EQ(f.describe(*virtualAnalysis), c.expected);
    }
}

// The loci values are parts of the analysis's own documents: the conflicts
// of a document share its merged document, which is not the state's.
TEST(CommitMergeAnalyzer, ConflictValuesArePartsOfTheDocuments) {
    MergeFixture f;
    f.mutate("", "base", [&](CommitMutableState& s) { s.set(f.notes, f.key(1), f.fullNote("b", {"a"}, {})); });
    // Two changes by ours under one document, both overridden by theirs' whole-document set below,
    // give two conflicts that can be compared with one shared merged document.
    f.mutate("base", "ours", [&](CommitMutableState& s) {
        s.unionInSet(f.notes, f.key(1), Path::fromField("tags"), f.tags({"o"}));
        s.update(f.notes, f.key(1), Path::fromField("title"), f.text("o"));
    });
    f.mutate("base", "theirs", [&](CommitMutableState& s) { s.set(f.notes, f.key(1), f.fullNote("t", {}, {})); });
    const auto analysis = CommitMergeAnalyzer::analyzeMerge(f.database, f.merge("ours", "merge", "theirs"));
    ASSERT_EQ(analysis->documents().size(), 1u);
    const auto& document = analysis->documents().front();
    ASSERT_EQ(document->conflicts().size(), 2u);
    // The optional is opened once, so that each conflict's value can be looked up by path inside
    // this one document.
    const auto merged = document->mergedValue()->held();
    for (const auto& conflict : document->conflicts()) {
        SCOPED_TRACE(conflict->path()->representation());
        // Both sides are shared pointers, so this compares identity and not content: the conflict
        // must point into the merged document itself. An equal copy would fail.
        EXPECT_EQ(conflict->mergedValue()->held(), conflict->path()->at(merged));
        // The optionals of one locus share their type, so a merged value can stand in for ours
        // without conversion.
        EXPECT_EQ(conflict->mergedValue()->typeOptional()->runtimeId(),
                  conflict->oursValue()->typeOptional()->runtimeId());
    }
    // The flat list of the analysis must hold the same two conflicts as its single document.
    EXPECT_EQ(analysis->conflicts().size(), 2u);
}

// Without a unique base: one root conflict per document the two sides left
// different, whatever the merge made of it.
TEST(CommitMergeAnalyzer, TwoWayScan) {
    MergeFixture f;
    // An empty parent label makes a commit without a parent. "left" and "right" are therefore two
    // separate histories with no common ancestor.
    f.mutate("", "left", [&](CommitMutableState& s) {
        // Both sides hold an equal note, so it is not reported, although each created it
        // independently.
        s.set(f.notes, f.key(1), f.note("same"));
        s.set(f.texts, f.key(1), f.text("left"));
    });
    f.mutate("", "right", [&](CommitMutableState& s) {
        s.set(f.notes, f.key(1), f.note("same"));
        s.set(f.texts, f.key(1), f.text("right"));
        // Present on theirs only, and still reported. In the three-way analysis a document changed
        // by one side alone is skipped, but without a base there is no telling which side changed.
        s.set(f.texts, f.key(2), f.text("only right"));
    });
    const CommitId merge = f.merge("left", "merge", "right");
    // Having no base is a normal answer, an empty optional, and not an error. The analysis then
    // reports two-way and an empty base.
    EXPECT_FALSE(CommitMergeAnalyzer::mergeBase(f.database, f["left"], f["right"]));
    const auto analysis = CommitMergeAnalyzer::analyzeMerge(f.database, merge);
    EXPECT_TRUE(analysis->twoWay());
    EXPECT_FALSE(analysis->base());
    EXPECT_EQ(f.describe(*analysis),
              (std::vector<std::string>{"texts#1 .: nil | Optional('left') | Optional('right') | Optional('right')",
                                        "texts#2 .: nil | nil | Optional('only right') | Optional('only right')"}));
    // The base value is nil for lack of a base, but it still carries the document's optional type,
    // so code handling a conflict can rely on that type in both modes.
    for (const auto& conflict : analysis->conflicts())
        EXPECT_EQ(conflict->baseValue()->typeOptional()->runtimeId(), f.texts->optionalDocumentType()->runtimeId());

    // A criss-cross history has two maximal common ancestors: two-way too.
    f.mutate("", "root", [&](CommitMutableState& s) { s.set(f.texts, f.key(5), f.text("r")); });
    // "x" and "y" both descend from "root" and both rewrite text 5, so merging them in the two
    // possible orders gives different results.
    f.setText("root", "x", 5, "x");
    f.setText("root", "y", 5, "y");
    // With "y" as the target, "xy" holds 'y'; the next merge has "x" as its target, so "yx" holds
    // 'x'.
    f.merge("x", "xy", "y");
    f.merge("y", "yx", "x");
    // "x" and "y" are both ancestors of both heads, and neither is an ancestor of the other.
    // "root" is common too but lies below them, so no single best base exists.
    EXPECT_FALSE(CommitMergeAnalyzer::mergeBase(f.database, f["xy"], f["yx"]));
    const auto crossed = CommitMergeAnalyzer::analyzeVirtualMerge(f.database, f["xy"], f["yx"]);
    EXPECT_TRUE(crossed->twoWay());
    // Each merge replays its target last; the merge of the two adds nothing
    // of its merged branch, which rejoins what ours walked already.
    EXPECT_EQ(f.describe(*crossed),
              (std::vector<std::string>{"texts#5 .: nil | Optional('y') | Optional('x') | Optional('y')"}));
}

// Walks a history made of a line a, b, c, d and a fork a, p, q, where "m" merges "c" into "q".
// "other" starts a history of its own. The base must be the one common ancestor that no other
// common ancestor descends from.
TEST(CommitMergeAnalyzer, MergeBase) {
    MergeFixture f;
    // A well-formed id for which this fixture writes no commit, used to reach the lookup error.
    const CommitId stranger = CommitId::parse("00000000000000000000000000000000000000ab");
    f.setText("", "a", 1, "a");
    f.setText("a", "b", 1, "b");
    f.setText("b", "c", 1, "c");
    f.setText("a", "p", 2, "p");
    f.setText("p", "q", 2, "q");
    // "m" has "q" as its parent and "c" as its target, so its ancestry covers both branches;
    // following parents alone would miss "b" and "c".
    f.merge("q", "m", "c");
    f.setText("c", "d", 1, "d");
    f.setText("", "other", 3, "o");
    struct Case {
        std::string a, b, base;
    };
    // An empty third string stands for no base. For "m" and "d" the common ancestors are a, b and
    // c, and c wins because it descends from the others. For "q" and "d" only "a" is shared, as
    // "q" comes before the merge.
    const std::vector<Case> cases = {
        {"b", "b", "b"},    // a commit is its own base
        {"a", "c", "a"},    // and the base of its descendants
        {"c", "a", "a"},    //
        {"c", "q", "a"},    // the fork point
        {"m", "d", "c"},    // through a merge's target
        {"q", "d", "a"},    //
        {"m", "q", "q"},    // through a merge's parent
        {"other", "c", ""}, // no common ancestor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " " + c.b);
        // The pair (a, c) is listed in both orders, since the result must not depend on which head
        // is given first.
        const auto base = CommitMergeAnalyzer::mergeBase(f.database, f[c.a], f[c.b]);
        if (c.base.empty())
            EXPECT_FALSE(base);
        else
            EXPECT_EQ(base, f[c.base]);
    }
    // An unknown commit must raise an error and not be mistaken for "no common ancestor", which is
    // what an empty result means.
    expectError(caught([&] { CommitMergeAnalyzer::mergeBase(f.database, f["a"], stranger); }), "Korvid.CommitDatabase",
                "CommitErrors", 1, "Missing header for commit " + stranger.encoded() + ".");
}

// The expected component and code show which step rejects the input: the analyzer itself, the
// header lookup or the building of the virtual state.
TEST(CommitMergeAnalyzer, Refusals) {
    MergeFixture f;
    f.setText("", "a", 1, "a");
    f.setText("a", "b", 1, "b");
    const CommitId stranger = CommitId::parse("00000000000000000000000000000000000000ab");
    // "b" exists but is an ordinary commit, so it has no second side to compare with. The analyzer
    // refuses it and does not return an empty analysis, which would read as a merge without
    // conflicts.
    expectError(caught([&] { CommitMergeAnalyzer::analyzeMerge(f.database, f["b"]); }), "Korvid.CommitMergeAnalyzer",
                "CommitMergeAnalyzerErrors", 0,
                "commit " + f["b"].encoded() +
                    " is not a merge commit; analyzeMerge must be anchored on the merge it analyses.");
    expectError(caught([&] { CommitMergeAnalyzer::analyzeMerge(f.database, stranger); }), "Korvid.CommitDatabase",
                "CommitErrors", 1, "Missing header for commit " + stranger.encoded() + ".");
    // The virtual merge reports the unknown id from the state builder, with another code and text
    // than the header lookup above. Callers that match on errors have to handle both.
    expectError(caught([&] { CommitMergeAnalyzer::analyzeVirtualMerge(f.database, stranger, f["a"]); }),
                "Korvid.CommitStateBuilder", "CommitErrors", 0, "Missing commit " + stranger.encoded() + ".");
    // "b" descends from "a", so there is nothing to merge. mergeBase does answer for such a pair,
    // so getting a base does not mean that a virtual merge will be accepted.
    expectError(caught([&] { CommitMergeAnalyzer::analyzeVirtualMerge(f.database, f["b"], f["a"]); }),
                "Korvid.CommitStateBuilder", "CommitErrors", 2,
                "commit " + f["b"].encoded() + " and " + f["a"].encoded() +
                    " is not mergeable (one is the ancestor of the other).");
}

// Builds the result records by hand, without running an analysis, to check what they derive from
// their parts and what they copy.
TEST(CommitMergeAnalysis, Records) {
    MergeFixture f;
    // The first argument is the merge commit and the fourth the base; both are absent here. The
    // missing base alone makes the analysis two-way, as the second analysis below shows by passing
    // one.
    const auto empty = CommitMergeAnalysis::make(std::nullopt, f["a"], f["b"], std::nullopt, {});
    EXPECT_FALSE(empty->hasConflicts());
    EXPECT_TRUE(empty->conflicts().empty());
    EXPECT_TRUE(empty->twoWay());
    EXPECT_FALSE(empty->mergeCommit());

    auto conflict = [&](const std::string& field) {
        // One nil optional fills all four values, since these checks look at grouping and order
        // and not at the content of a conflict.
        const auto nil = ValueOptional::make(TypeOptional::make(KorvidTest::str()));
        return CommitMergeConflict::make(f.notes, f.key(1), Path::fromField(field), nil, nil, nil, nil);
    };
    const auto c1 = conflict("title"), c2 = conflict("tags"), c3 = conflict("counts");
    // Two documents holding {c1, c2} and {c3} must flatten to c1, c2, c3: document order first,
    // then the order inside each document.
    const auto analysis = CommitMergeAnalysis::make(f["a"], f["a"], f["b"], f["a"],
                                                    {CommitMergeDocument::make(f.notes, f.key(1), nullptr, {c1, c2}),
                                                     CommitMergeDocument::make(f.notes, f.key(2), nullptr, {c3})});
    EXPECT_TRUE(analysis->hasConflicts());
    EXPECT_FALSE(analysis->twoWay());
    EXPECT_EQ(analysis->conflicts(), (CommitMergeAnalysis::Conflicts{c1, c2, c3}));

    // A resolution keeps its own copy of the chosen value.
    auto chosen = f.tags({"a"});
    const auto resolution = CommitMergeResolution::make(c2, chosen);
    // Changing the set after the resolution was made must not reach it. If the resolution shared
    // the pointer, its value would now contain 'later' as well.
    chosen->add(f.text("later"));
    EXPECT_EQ(resolution->chosen()->representation(), "{'a'}");
    EXPECT_EQ(resolution->conflict(), c2);
    // A resolution needs a value to write, so null is refused when it is made and cannot surface
    // later during reconciliation.
    expectError(caught([&] { CommitMergeResolution::make(c2, nullptr); }), "Korvid.CommitMergeResolution",
                "ContainerErrors", 0, "Unexpected null value [make].");
}

namespace {

// Note 1 and text 1 changed on both sides, the merge holding theirs: two
// conflicts, at note 1's title and at text 1's root.
struct Reconciling : MergeFixture {
    // The id of the merge commit that the analysis below belongs to. Both members are filled by
    // the constructor and then only read.
    CommitId merged;
    std::shared_ptr<CommitMergeAnalysis> analysis;

    Reconciling() {
        mutate("", "base", [&](CommitMutableState& s) {
            s.set(notes, key(1), fullNote("base", {"a"}, {{"a", 1}}));
            // Neither side changes note 2, so it has no conflict. It gives the tests a second
            // existing document to aim decrees at.
            s.set(notes, key(2), fullNote("two", {}, {}));
            s.set(texts, key(1), text("x"));
        });
        mutate("base", "ours", [&](CommitMutableState& s) {
            s.update(notes, key(1), Path::fromField("title"), text("o"));
            s.set(texts, key(1), text("o"));
        });
        mutate("base", "theirs", [&](CommitMutableState& s) {
            s.update(notes, key(1), Path::fromField("title"), text("t"));
            s.set(texts, key(1), text("t"));
        });
        // Theirs is the target and is replayed last, so the merge holds 't' in both places, and
        // choosing ours' 'o' is a real change.
        merged = merge("ours", "merge", "theirs");
        analysis = CommitMergeAnalyzer::analyzeMerge(database, merged);
    }

    // Returns the first match, which is enough because this history leaves one conflict per
    // attachment. Attachments are compared by runtime id, so different pointers to the same
    // attachment still match.
    std::shared_ptr<CommitMergeConflict> conflictOf(const std::shared_ptr<Attachment>& attachment) const {
        for (const auto& conflict : analysis->conflicts())
            if (conflict->attachment()->runtimeId() == attachment->runtimeId())
                return conflict;
        // ADD_FAILURE records the failure without leaving the function, so a return value is still
        // needed.
        ADD_FAILURE() << "no conflict";
        return nullptr;
    }
    // A locus of our own making on any document.
    std::shared_ptr<CommitMergeConflict> locus(const std::shared_ptr<Attachment>& attachment, uint8_t n,
                                               const std::shared_ptr<Path>& path) const {
        // All four values are nil, whatever the path points to. Decrees on such loci still take
        // effect, so reconciliation has to work from the attachment, key and path, and from the
        // merge state, not from the values stored in the conflict.
        const auto nil = ValueOptional::make(TypeOptional::make(KorvidTest::str()));
        return CommitMergeConflict::make(attachment, key(n), path, nil, nil, nil, nil);
    }
    // The chosen value is the plain value and not an optional, which is why callers unwrap a
    // conflict's value with held() first.
    static std::shared_ptr<CommitMergeResolution> decree(const std::shared_ptr<CommitMergeConflict>& conflict,
                                                         const std::shared_ptr<Value>& chosen) {
        return CommitMergeResolution::make(conflict, chosen);
    }

    // "kind path" of each pending opcode, in order, with the instance.
    static std::vector<std::string> opcodes(const CommitMutableState& state) {
        // A title update on note 1 reads "1 #1 .title". The leading number is the opcode type's
        // enumerator, so renumbering that enumeration would change the expected strings.
        std::vector<std::string> out;
        for (const auto& opcode : state.mutations()->allOpcodes()) {
            std::string path = ".";
            // Only document updates are cast, as the static cast is valid just for that type.
            // Other opcodes print "." even when they act on a field: the tags change in the
            // interleaved case reads "2 #2 .".
            if (opcode->type() == ValueOpcodeType::Document_Update)
                path = std::static_pointer_cast<ValueOpcodeDocumentUpdate>(opcode)->path()->representation();
            out.push_back(std::to_string(static_cast<int>(opcode->type())) + " #" +
                          std::to_string(opcode->key().instanceId().bytes()[15]) + " " + path);
        }
        return out;
    }
};

} // namespace

// Checks that no survival commit appears when the choices leave the merge as it is, whether there
// are no decrees or decrees that repeat the merged values.
TEST(CommitMergeReconciliation, NothingToReconcile) {
    Reconciling f;
    ASSERT_EQ(f.analysis->conflicts().size(), 2u);
    const auto state = CommitStateBuilder::state(f.database, f.merged);
    EXPECT_TRUE(CommitMergeAnalyzer::reconcileState(state, {})->mutations()->allOpcodes().empty());
    // Counted before the calls, so that the later comparisons prove nothing was written.
    const std::size_t commits = f.database->commitIds().size();
    // With nothing to change, the merge's own id comes back, so a caller can continue from the
    // returned commit in either case.
    EXPECT_EQ(CommitMergeAnalyzer::reconcile(f.database, f.merged, {}, "survival"), f.merged);
    // Every decree accepts what the merge holds.
    CommitMergeAnalyzer::Resolutions accepting;
    // Each decree picks the value the merge already holds. Opcodes come from the difference to the
    // merge state, and here there is none.
    for (const auto& conflict : f.analysis->conflicts())
        accepting.push_back(f.decree(conflict, conflict->mergedValue()->held()));
    EXPECT_TRUE(CommitMergeAnalyzer::reconcileState(state, accepting)->mutations()->allOpcodes().empty());
    EXPECT_EQ(CommitMergeAnalyzer::reconcile(f.database, f.merged, accepting, "survival"), f.merged);
    EXPECT_EQ(f.database->commitIds().size(), commits);

    // Before any merge: only the Merge commit is written, returned twice.
    f.setText("theirs", "later", 4, "later");
    // The first id is the merge and the second the commit to continue from. With no decrees both
    // are the same.
    const auto [merge, survival] =
        CommitMergeAnalyzer::materializeMerge(f.database, f["ours"], f["later"], {}, "merge later", "survival");
    EXPECT_EQ(merge, survival);
    EXPECT_EQ(f.database->commitHeader(merge)->commitType(), CommitType::Merge);
    EXPECT_EQ(f.database->commitHeader(merge)->label(), "merge later");
    // The two new commits are "later" and the merge itself; a survival commit would make it three.
    EXPECT_EQ(f.database->commitIds().size(), commits + 2);
}

// Checks the commit that carries the chosen values: where it hangs in the history, how little it
// records, and what the documents hold after it.
TEST(CommitMergeReconciliation, SurvivalCommit) {
    Reconciling f;
    // Ours' title survives; nothing else of the document changes.
    const auto title = f.conflictOf(f.notes);
    // Only the title conflict gets a decree. The text conflict is left open, which is allowed and
    // keeps the merged value.
    const CommitId survival =
        CommitMergeAnalyzer::reconcile(f.database, f.merged, {f.decree(title, title->oursValue()->held())}, "keep o");
    const auto header = f.database->commitHeader(survival);
    EXPECT_EQ(header->parentCommitId(), f.merged);
    EXPECT_EQ(header->label(), "keep o");
    const auto program = f.database->commit(survival)->program();
    // The merge had 't' as the title and the decree says 'o', so one field update is enough.
    // Setting the whole note would also rewrite fields that nobody chose.
    ASSERT_EQ(program->allOpcodes().size(), 1u);
    EXPECT_EQ(program->allOpcodes().front()->type(), ValueOpcodeType::Document_Update);
    const auto state = CommitStateBuilder::state(f.database, survival);
    EXPECT_EQ(ValueStructure::cast(state->get(f.notes, f.key(1))->unwrap())->at("title")->representation(), "'o'");
    // Still theirs' value from the merge, as no decree covered text 1.
    EXPECT_EQ(f.textAt(*state, 1), "t");

    // Written in one go before any merge exists.
    const auto text = f.conflictOf(f.texts);
    // The sides are swapped here, so ours is replayed last and this merge holds 'o' for text 1
    // before the decree makes it 'both'. The conflict comes from the analysis of the other merge
    // and can be reused because it names the same locus.
    const auto [merge, written] = CommitMergeAnalyzer::materializeMerge(
        f.database, f["theirs"], f["ours"], {f.decree(text, f.text("both"))}, "merge back", "both");
    // The two ids differ this time because the decree changes the merged state. The checks below
    // pin the chain: "theirs" is the merge's parent and the merge is the survival commit's parent.
    EXPECT_NE(merge, written);
    EXPECT_EQ(f.database->commitHeader(merge)->parentCommitId(), f["theirs"]);
    EXPECT_EQ(f.database->commitHeader(merge)->targetCommitId(), f["ours"]);
    EXPECT_EQ(f.database->commitHeader(written)->parentCommitId(), merge);
    EXPECT_EQ(f.textAt(*CommitStateBuilder::state(f.database, written), 1), "both");
}

// How decrees combine, as the pending opcodes show.
TEST(CommitMergeReconciliation, DecreesCombine) {
    Reconciling f;
    const auto title = Path::fromField("title");
    const auto tags = Path::fromField("tags");
    struct Case {
        std::string name;
        // A function and not a ready list, because the values and loci are built with the
        // fixture's own helpers.
        std::function<CommitMergeAnalyzer::Resolutions(Reconciling&)> decrees;
        std::vector<std::string> opcodes;
        std::string note1; // title of note 1 afterwards
    };
    const std::vector<Case> cases = {
        {"the later of two decrees at one locus",
         [&](Reconciling& r) {
             // Both decrees hit the same title, and a single update to 'second' remains. The first
             // one leaves no opcode behind.
             return CommitMergeAnalyzer::Resolutions{r.decree(r.locus(r.notes, 1, title), r.text("first")),
                                                     r.decree(r.locus(r.notes, 1, title), r.text("second"))};
         },
         {"1 #1 .title"},
         "'second'"},
        {"a path decree on a document the merge lacks",
         [&](Reconciling& r) {
             // The merge has no note 7, and a title alone cannot create one. The decree is dropped
             // without an error, and note 1 keeps 't'.
             return CommitMergeAnalyzer::Resolutions{r.decree(r.locus(r.notes, 7, title), r.text("nowhere"))};
         },
         {},
         "'t'"},
        {"a root decree creates the document, a path decree after it lands inside",
         [&](Reconciling& r) {
             // The order matters: the root decree makes note 7 exist, so the title decree has a
             // place to land. The result is one opcode for the new document, with no separate
             // title update.
             return CommitMergeAnalyzer::Resolutions{r.decree(r.locus(r.notes, 7, Path::make()), r.note("new")),
                                                     r.decree(r.locus(r.notes, 7, title), r.text("newer"))};
         },
         {"0 #7 ."},
         "'t'"},
        {"a root decree replaces earlier path decrees",
         [&](Reconciling& r) {
             // The root decree replaces the note, including the title 'lost' chosen before it. Its
             // tags and counts equal those in the merge, so the difference shrinks to the title
             // and no whole-document opcode is recorded.
             return CommitMergeAnalyzer::Resolutions{
                 r.decree(r.locus(r.notes, 1, title), r.text("lost")),
                 r.decree(r.locus(r.notes, 1, Path::make()), r.fullNote("whole", {"a"}, {{"a", 1}}))};
         },
         {"1 #1 .title"},
         "'whole'"},
        // Each document once, in the order of its first decree.
        {"decrees on two documents, interleaved",
         [&](Reconciling& r) {
             // The decrees go to notes 2, 1 and 2 again. Grouping by document puts both changes of
             // note 2 first, ahead of note 1, although its second decree came last.
             return CommitMergeAnalyzer::Resolutions{r.decree(r.locus(r.notes, 2, title), r.text("2")),
                                                     r.decree(r.locus(r.notes, 1, title), r.text("1")),
                                                     r.decree(r.locus(r.notes, 2, tags), r.tags({"z"}))};
         },
         {"1 #2 .title", "2 #2 .", "1 #1 .title"},
         "'1'"},
    };
    // One merge state serves all the cases, which works only as long as reconcileState leaves its
    // argument unchanged. The last check of the loop guards that.
    const auto state = CommitStateBuilder::state(f.database, f.merged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto resolutions = c.decrees(f);
        const auto mutableState = CommitMergeAnalyzer::reconcileState(state, resolutions);
        EXPECT_EQ(Reconciling::opcodes(*mutableState), c.opcodes);
        EXPECT_EQ(ValueStructure::cast(mutableState->get(f.notes, f.key(1))->unwrap())->at("title")->representation(),
                  c.note1);
        // The merge state itself is untouched.
        EXPECT_EQ(ValueStructure::cast(state->get(f.notes, f.key(1))->unwrap())->at("title")->representation(), "'t'");
    }
}

// Checks the errors of reconciliation, and that a refused call leaves the number of commits as it
// was.
TEST(CommitMergeReconciliation, Refusals) {
    Reconciling f;
    const std::size_t commits = f.database->commitIds().size();
    expectError(caught([&] {
                    // "base" is an ancestor of "ours". The refusal must come before the merge
                    // commit is written, which the count below confirms. The code matches that of
                    // the virtual analysis, but the error comes from the database here.
                    CommitMergeAnalyzer::materializeMerge(f.database, f["base"], f["ours"], {}, "merge", "survival");
                }),
                "Korvid.CommitDatabase", "CommitErrors", 2,
                "commit " + f["base"].encoded() + " and " + f["ours"].encoded() +
                    " is not mergeable (one is the ancestor of the other).");
    EXPECT_EQ(f.database->commitIds().size(), commits);
    const CommitId stranger = CommitId::parse("00000000000000000000000000000000000000ab");
    expectError(caught([&] { CommitMergeAnalyzer::reconcile(f.database, stranger, {}, "survival"); }),
                "Korvid.CommitStateBuilder", "CommitErrors", 0, "Missing commit " + stranger.encoded() + ".");
    // A locus the document has no place for.
    const auto nowhere = f.decree(f.locus(f.notes, 1, Path::fromField("nowhere")), f.text("x"));
    // Note 1 exists, so the path is followed into it and the structure type rejects the unknown
    // field. The error reaches the caller before a commit is written.
    expectError(caught([&] { CommitMergeAnalyzer::reconcile(f.database, f.merged, {nowhere}, "survival"); }),
                "Korvid.TypeStructure", "TypeErrors", 41, "the field nowhere is not defined in struct App::Note.");
    EXPECT_EQ(f.database->commitIds().size(), commits);
    // A null entry in the list is reported as an error naming reconcileState, and is not skipped
    // like a path decree on a missing document.
    expectError(caught([&] {
                    CommitMergeAnalyzer::reconcileState(CommitStateBuilder::state(f.database, f.merged), {nullptr});
                }),
                "Korvid.CommitMergeAnalyzer", "ContainerErrors", 0, "Unexpected null value [reconcileState].");
}

} // namespace KORVID_UNITY_ID
