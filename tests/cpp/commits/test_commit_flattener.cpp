/*
 * Copies the state of one commit, with its documents and the blobs they refer to, into another
 * database: either as a single parentless commit or as plain documents in a flat database. The
 * tests build a source, run the flattener or the converter on it, and compare the returned pair of
 * counts, the blob ids and documents found in the target, and the progress reported on the way.
 * Two wrappers with the same signature let one table of cases drive both kinds of target. The
 * other tests cover targets that already hold blobs or commits, refused arguments, and a blob
 * larger than the copy buffer.
 */
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseFlattener.h"
#include "Korvid_CommitDatabaseToDatabaseConverter.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_Database.h"
#include "Korvid_StepperDelegate.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueSet.h"

#include "Korvid_TestCommitDatabasing.h"
#include "Korvid_TestCommits.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::CommitFixture;
using KorvidTest::expectError;

namespace {

// Keeps the steps in the order they arrive, so a test can compare the whole sequence at once,
// repeated values included.
class Heard : public StepperDelegate {
public:
    void step(const std::string& action, float progress) override { heard.emplace_back(action, progress); }
    std::vector<std::pair<std::string, float>> heard;
};

// A source whose "old" commit refers to one blob and whose "head" commit
// refers to two others: one shared by two notes, and an empty one. A fourth
// blob is stored and referred to by nothing.
struct Source : CommitFixture {
    // No expectation names alone: copying it would add an id to the target and break the exact
    // comparison of blob id sets.
    BlobId old, shared, empty, alone;

    Source() {
        old = database->createBlob(BlobLayout(), Blob{9, 9});
        shared = database->createBlob(BlobLayout(), Blob{1, 2, 3});
        empty = database->createBlob(BlobLayout(), Blob());
        alone = database->createBlob(BlobLayout(), Blob(50, 7));
        // Key 1 is written here and overwritten in "head". The blob old thus stays in the history
        // of "head" but not in its state, and flattening "head" has to leave it out.
        mutate("", "old", [&](CommitMutableState& s) { s.set(notes, key(1), pictured("old", old)); });
        mutate("old", "head", [&](CommitMutableState& s) {
            s.set(notes, key(1), pictured("one", shared));
            s.set(notes, key(2), pictured("two", shared));
            s.set(notes, key(3), pictured("three", empty));
            // A document without a blob, which brings "head" to 4 documents but only 2 distinct
            // blobs, since shared counts once for its two notes.
            s.set(texts, key(1), text("text"));
        });
    }

    std::shared_ptr<Value> pictured(const std::string& title, const BlobId& blobId) const {
        auto document = note(title);
        document->set("picture", ValueBlobId::make(blobId));
        return document;
    }

    // Every document of every attachment at a reader, as text.
    std::vector<std::string> documents(const AttachmentGetting& reader) const {
        // The attachments come from the source's definitions whatever the reader is, so the source
        // and a target are asked the same questions in the same order. The resulting lists are
        // compared as they stand, so the order of keys within an attachment counts too.
        std::vector<std::string> out;
        for (const auto& attachment : database->definitions()->attachments()) {
            const auto keys = reader.keys(attachment);
            for (const auto& element : keys->elements())
                out.push_back(attachment->typeName().name() + " " + element->representation() + " " +
                              reader.get(attachment, ValueKey::cast(element))->representation());
        }
        return out;
    }
};

// Materialises `label` of the source into a new target of each kind; the
// counts, the target's blobs and what its reader shows.
struct Materialised {
    // Documents first, blobs second.
    std::pair<uint64_t, uint64_t> counts;
    std::set<BlobId> blobIds;
    std::vector<std::string> documents;
};

using Materialise = std::function<Materialised(Source&, const CommitId&, const std::shared_ptr<Heard>&)>;

Materialised flatten(Source& source, const CommitId& commitId, const std::shared_ptr<Heard>& heard) {
    const auto target = CommitDatabase::createInMemory();
    Materialised m;
    m.counts = CommitDatabaseFlattener::make()->flatten(source.database, commitId, target, "flat", heard);
    m.blobIds = target->blobIds();
    const auto heads = target->headCommitIds();
    EXPECT_EQ(heads.size(), 1u);
    const auto header = target->commitHeader(*heads.begin());
    EXPECT_EQ(header->label(), "flat");
    // An invalid parent id marks a root commit: the source's history is not carried over.
    EXPECT_EQ(header->parentCommitId(), CommitId::Invalid());
    EXPECT_EQ(header->commitType(), CommitType::Mutations);
    // The target was created without being given any definitions, so equal digests show that the
    // run brought the source's along.
    EXPECT_EQ(target->definitionsHexDigest(), source.database->definitionsHexDigest());
    EXPECT_FALSE(target->commitDatabasing()->inTransaction());
    // The state is rebuilt from the target's own commit, so the documents listed are those stored
    // there and not the source's.
    m.documents = source.documents(*CommitStateBuilder::state(target, header->commitId()));
    return m;
}

// A flat database has no commits, so there is no label to give or header to check, and the
// database itself serves as the reader.
Materialised convert(Source& source, const CommitId& commitId, const std::shared_ptr<Heard>& heard) {
    const auto target = Database::createInMemory();
    Materialised m;
    m.counts = CommitDatabaseToDatabaseConverter::make()->convert(source.database, commitId, target, heard);
    m.blobIds = target->blobIds();
    EXPECT_EQ(target->definitionsHexDigest(), source.database->definitionsHexDigest());
    EXPECT_FALSE(target->inTransaction());
    m.documents = source.documents(*target);
    return m;
}

} // namespace

// What each commit of the source turns into, in a commit database and in a
// flat one, and what the delegate hears on the way.
TEST(CommitDatabaseFlattener, CountsAndProgress) {
    const std::vector<std::pair<std::string, Materialise>> kinds = {{"flatten", flatten}, {"convert", convert}};
    struct Case {
        std::string at;
        uint64_t documents, blobs;
        // A function rather than a set, because the ids exist only once a Source has been built,
        // which happens inside the loop.
        std::function<std::set<BlobId>(const Source&)> blobIds;
        // What the delegate hears, by action, in order.
        std::vector<std::pair<std::string, float>> heard;
    };
    // Each phase opens by repeating the progress reached so far under its own label, then steps
    // once per item. For "head" the blobs go from 0 to 2/6 and the documents from 2/6 to 1; for
    // "old" there are 1 + 1 items, so each is worth a half. With no items the progress stays at 0.
    const std::vector<Case> cases = {
        // 4 keys and 2 blobs: a step is a sixth.
        {"head",
         4,
         2,
         [](const Source& s) { return std::set<BlobId>{s.shared, s.empty}; },
         {{"Copying Blobs ...", 0.0f},
          {"Copying Blobs ...", 1.0f / 6},
          {"Copying Blobs ...", 2.0f / 6},
          {"Copying Documents ...", 2.0f / 6},
          {"Copying Documents ...", 3.0f / 6},
          {"Copying Documents ...", 4.0f / 6},
          {"Copying Documents ...", 5.0f / 6},
          {"Copying Documents ...", 1.0f}}},
        {"old",
         1,
         1,
         [](const Source& s) { return std::set<BlobId>{s.old}; },
         {{"Copying Blobs ...", 0.0f},
          {"Copying Blobs ...", 0.5f},
          {"Copying Documents ...", 0.5f},
          {"Copying Documents ...", 1.0f}}},
        // The invalid id: the empty state, with both labels all the same.
        {"",
         0,
         0,
         [](const Source&) { return std::set<BlobId>{}; },
         {{"Copying Blobs ...", 0.0f}, {"Copying Documents ...", 0.0f}}},
    };
    for (const auto& [kind, materialise] : kinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(kind + " " + c.at);
            // A new source for each pair of kind and case, so no run sees what another left
            // behind.
            Source source;
            const auto heard = std::make_shared<Heard>();
            const Materialised m = materialise(source, source[c.at], heard);
            EXPECT_EQ(m.counts, std::make_pair(c.documents, c.blobs));
            EXPECT_EQ(m.blobIds, c.blobIds(source));
            // The expected documents are read from the source at the same commit through the same
            // function, so the table doesn't have to spell them out.
            EXPECT_EQ(m.documents, source.documents(*CommitStateBuilder::state(source.database, source[c.at])));
            EXPECT_EQ(heard->heard, c.heard);
        }
}

// A target holding a blob frozen already skips it; a reservation left there
// is filled and counted; either way the steps reach the end.
TEST(CommitDatabaseFlattener, BlobsTheTargetHolds) {
    struct Kind {
        std::string name;
        std::function<std::pair<uint64_t, uint64_t>(Source&, const std::shared_ptr<Heard>&)> run;
    };
    const std::vector<Kind> kinds = {
        {"flatten",
         [](Source& s, const std::shared_ptr<Heard>& heard) {
             const auto target = CommitDatabase::createInMemory();
             // The same layout and bytes as the source's shared blob give the same id, which is
             // what lets the copy recognise it; the two-element set checked below depends on this.
             target->createBlob(BlobLayout(), Blob{1, 2, 3});
             // Reserves the id of the source's empty blob with a matching size of 0, but doesn't
             // freeze it.
             target->commitDatabasing()->createZeroBlob(s.empty, BlobLayout(), 0);
             const auto counts = CommitDatabaseFlattener::make()->flatten(s.database, s["head"], target, "", heard);
             EXPECT_EQ(target->blobIds(), (std::set<BlobId>{s.shared, s.empty}));
             return counts;
         }},
        {"convert",
         [](Source& s, const std::shared_ptr<Heard>& heard) {
             const auto target = Database::createInMemory();
             target->beginTransaction(TransactionMode::Deferred);
             target->createBlob(BlobLayout(), Blob{1, 2, 3});
             target->databasing()->createZeroBlob(s.empty, BlobLayout(), 0);
             // Committed before converting, so the conversion starts on a target with no
             // transaction open.
             target->commit();
             const auto counts = CommitDatabaseToDatabaseConverter::make()->convert(s.database, s["head"], target,
                                                                                    heard);
             EXPECT_EQ(target->blobIds(), (std::set<BlobId>{s.shared, s.empty}));
             return counts;
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Source source;
        const auto heard = std::make_shared<Heard>();
        // All 4 documents are counted, but only 1 blob: shared was already there, and the reserved
        // empty one was completed.
        EXPECT_EQ(kind.run(source, heard), std::make_pair(uint64_t(4), uint64_t(1)));
        // A skipped blob must still advance the progress. If it stayed in the total of 6 without
        // taking its step, the last value would be 5/6.
        EXPECT_EQ(heard->heard.back(), std::make_pair(std::string("Copying Documents ..."), 1.0f));
    }
}

TEST(CommitDatabaseFlattener, IntoATargetWithHistory) {
    Source source;
    CommitFixture target;
    // Gives the target a root commit of its own, so the flattened commit has to land beside it.
    target.setText("", "own", 5, "own");
    const auto flattener = CommitDatabaseFlattener::make();
    EXPECT_EQ(flattener->flatten(source.database, source["head"], target.database, "flat", nullptr),
              std::make_pair(uint64_t(4), uint64_t(2)));
    // A second root, a second head.
    EXPECT_EQ(target.database->headCommitIds().size(), 2u);
    // The same run again makes the same commit, stored once; one flattener
    // serves both runs.
    EXPECT_EQ(flattener->flatten(source.database, source["head"], target.database, "again", nullptr),
              std::make_pair(uint64_t(4), uint64_t(0)));
    // The label changed from "flat" to "again", yet no third commit appears: a commit's identity
    // doesn't depend on its label. The second run still counts its 4 documents, but 0 blobs, since
    // both are already frozen in the target.
    EXPECT_EQ(target.database->commitIds().size(), 2u);
}

TEST(CommitDatabaseFlattener, Refusals) {
    Source source;
    // Well formed, so parsing succeeds and the failure comes from looking the commit up in the
    // source.
    const CommitId stranger = CommitId::parse("00000000000000000000000000000000000000ab");
    const auto commitTarget = CommitDatabase::createInMemory();
    const auto flatTarget = Database::createInMemory();
    // One digest serves for both targets, as neither has been given definitions yet.
    const std::string digest = commitTarget->definitionsHexDigest();
    expectError(caught([&] {
                    CommitDatabaseFlattener::make()->flatten(source.database, stranger, commitTarget, "", nullptr);
                }),
                "Korvid.CommitStateBuilder", "CommitErrors", 0, "Missing commit " + stranger.encoded() + ".");
    expectError(caught([&] {
                    CommitDatabaseToDatabaseConverter::make()->convert(source.database, stranger, flatTarget, nullptr);
                }),
                "Korvid.CommitStateBuilder", "CommitErrors", 0, "Missing commit " + stranger.encoded() + ".");
    // Refused before the targets are touched.
    EXPECT_EQ(commitTarget->definitionsHexDigest(), digest);
    EXPECT_EQ(flatTarget->definitionsHexDigest(), digest);
    // A null source is refused under the flattener's own name, with the method in brackets,
    // whereas the missing commit above is reported by the state builder.
    expectError(caught([&] {
                    CommitDatabaseFlattener::make()->flatten(nullptr, source["head"], commitTarget, "", nullptr);
                }),
                "Korvid.CommitDatabaseFlattener", "ContainerErrors", 0, "Unexpected null value [flatten].");
}

// Opt-in (KORVID_LARGE_TESTS=1): a blob one byte larger than the copy
// buffer goes in two pieces and arrives whole.
TEST(CommitDatabaseFlattenerLarge, BlobLargerThanTheBuffer) {
    const char* enabled = std::getenv("KORVID_LARGE_TESTS");
    // The null test has to come first, since a string can't be built from a null pointer. Only the
    // exact value "1" enables the test.
    if (enabled == nullptr || std::string(enabled) != "1")
        GTEST_SKIP() << "set KORVID_LARGE_TESTS=1 to copy a 64 MiB blob";
    CommitFixture source;
    // 67108864 is 64 * 1024 * 1024, so the extra byte alone makes up the second piece.
    Blob bytes(67108864 + 1);
    // Marks one byte in every 4096 with a counter that wraps after 256 marks, that is every 1 MiB,
    // so misplaced data shows up in the comparison.
    for (std::size_t i = 0; i < bytes.size(); i += 4096)
        bytes[i] = static_cast<uint8_t>(i / 4096);
    // The loop's last mark falls on this same byte and wraps to 0, as 16384 is a multiple of 256.
    // A non-zero value makes a lost second piece visible.
    bytes.back() = 0xee;
    const BlobId blobId = source.database->createBlob(BlobLayout(), bytes);
    source.mutate("", "big", [&](CommitMutableState& s) {
        auto document = source.note("big");
        document->set("picture", ValueBlobId::make(blobId));
        s.set(source.notes, source.key(1), document);
    });
    // Passes calls on to an in-memory database while counting them by name, which is how the
    // number of writes can be seen from outside.
    const auto seen = std::make_shared<KorvidTest::ForwardingCommitDatabasing>(
        CommitDatabase::createInMemory()->commitDatabasing());
    const auto target = CommitDatabase::make(seen);
    EXPECT_EQ(CommitDatabaseFlattener::make()->flatten(source.database, source["big"], target, "", nullptr),
              std::make_pair(uint64_t(1), uint64_t(1)));
    EXPECT_EQ(seen->calls["writeBlob"], 2);
    EXPECT_EQ(target->blob(blobId), bytes);
}

} // namespace KORVID_UNITY_ID
