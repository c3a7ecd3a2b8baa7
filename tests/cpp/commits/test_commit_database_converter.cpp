// Tests of DatabaseToCommitDatabaseConverter: a root commit for every document, empty and repeated runs.
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_Database.h"
#include "Korvid_CommitDatabaseFlattener.h"
#include "Korvid_CommitDatabaseToDatabaseConverter.h"
#include "Korvid_DatabaseCopier.h"
#include "Korvid_DatabaseToCommitDatabaseConverter.h"
#include "Korvid_SQLite.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_StepperDelegate.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestDatabase.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"
#include "Korvid_ValueProgram.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::instance;

namespace {

// Keeps the reports in the order they arrive, so a test can check the first, the last and one in
// between after the conversion has returned.
class RecordingDelegate : public StepperDelegate {
public:
    void step(const std::string& action, float progress) override { heard.emplace_back(action, progress); }
    std::vector<std::pair<std::string, float>> heard;
};

// A flat shop with two orders (the first refers to a blob), a note, and a
// blob no document refers to.
struct Source {
    KorvidTest::Shop shop = KorvidTest::makeShop();
    std::shared_ptr<Database> database = Database::createInMemory();
    BlobId referred, alone;

    // The members above are initialised before this body runs, so the shop's definitions and the
    // database are ready. Both blobs and all three documents are written in one transaction, and a
    // conversion must run only after the commit that ends it.
    Source() {
        database->extendDefinitions(shop.definitions);
        database->beginTransaction(TransactionMode::Deferred);
        referred = database->createBlob(BlobLayout(), Blob{1, 2, 3});
        // Parentheses make this 100 bytes of value 4; braces, as in the blob above, would list the
        // bytes themselves. Its id is kept so that the two blobs can be told apart, but no
        // document below is given it.
        alone = database->createBlob(BlobLayout(), Blob(100, 4));
        // Order 1 carries the id of the three-byte blob; order 2 carries a default BlobId, which
        // must not count as a reference to a blob.
        for (uint8_t i = 1; i <= 2; ++i)
            database->set(shop.orders, shop.orders->createKey(instance(i)),
                          KorvidTest::orderOf(shop, "o" + std::to_string(i), i, i == 1 ? referred : BlobId()));
        database->set(shop.notes, shop.notes->createKey(instance(9)), ValueString::make("a note"));
        database->commit();
    }
};

} // namespace

TEST(DatabaseToCommitDatabaseConverter, OneRootCommitOfEveryDocument) {
    Source source;
    const auto target = CommitDatabase::createInMemory();
    const auto delegate = std::make_shared<RecordingDelegate>();
    const auto info = DatabaseToCommitDatabaseConverter::make()->convert(source.database, target, "import", delegate);
    // Three documents are the two orders and the note. The source holds two blobs, but the count
    // is 1 because the unreferenced one is left behind.
    EXPECT_EQ(info.documents, 3u);
    EXPECT_EQ(info.blobs, 1u);
    EXPECT_EQ(target->definitionsHexDigest(), source.shop.definitions->hexDigest());
    // Only the blob a document refers to.
    EXPECT_EQ(target->blobIds(), std::set<BlobId>{source.referred});
    const auto heads = target->headCommitIds();
    // An assertion that stops the test, because the next line dereferences the first head.
    ASSERT_EQ(heads.size(), 1u);
    const auto header = target->commitHeader(*heads.begin());
    EXPECT_EQ(header->label(), "import");
    EXPECT_EQ(header->parentCommitId(), CommitId::Invalid());
    // One opcode for each document: two orders and one note make 3.
    EXPECT_EQ(target->commit(header->commitId())->program()->allOpcodes().size(), 3u);
    // The state is rebuilt from the stored commit, so the comparisons below cover what can be read
    // back and not just the counts the converter returned.
    const auto state = CommitStateBuilder::state(target, header->commitId());
    for (uint8_t i = 1; i <= 2; ++i) {
        const auto key = source.shop.orders->createKey(instance(i));
        EXPECT_EQ(KorvidTest::documentText(state->get(source.shop.orders, key)),
                  KorvidTest::documentText(source.database->get(source.shop.orders, key)));
    }
    EXPECT_EQ(KorvidTest::documentText(state->get(source.shop.notes, source.shop.notes->createKey(instance(9)))),
              "'a note'");
    // Both labels; the total is the documents and the referred blobs.
    ASSERT_FALSE(delegate->heard.empty());
    // With 3 documents and 1 referred blob the total is 4. The first report is 0/4, before any
    // blob is done, and the last is 4/4.
    EXPECT_EQ(delegate->heard.front(), std::make_pair(std::string("Copying Blobs..."), 0.0f));
    EXPECT_EQ(delegate->heard.back(), std::make_pair(std::string("Copying Documents..."), 1.0f));
    // The one blob done gives 1/4, reported under the documents' label, so progress carries on
    // across the two phases instead of starting again at 0. Comparing floats exactly works here
    // because 0.25 has an exact binary form.
    EXPECT_NE(std::find(delegate->heard.begin(), delegate->heard.end(),
                        std::make_pair(std::string("Copying Documents..."), 0.25f)),
              delegate->heard.end());
}

// One target goes through three conversions in turn, and the later counts build on what the
// earlier ones left there, so the order of the steps matters.
TEST(DatabaseToCommitDatabaseConverter, EmptySourcesAndRepeatedConversions) {
    const auto target = CommitDatabase::createInMemory();
    // A source with no definitions, documents or blobs still yields a commit, one whose program
    // has no opcodes. The null delegate shows that progress reporting is optional.
    const auto empty = DatabaseToCommitDatabaseConverter::make()->convert(Database::createInMemory(), target, "empty",
                                                                          nullptr);
    EXPECT_EQ(empty.documents + empty.blobs, 0u);
    ASSERT_EQ(target->commitIds().size(), 1u);
    EXPECT_TRUE(target->commit(*target->commitIds().begin())->program()->allOpcodes().empty());

    // Converting again onto a target holding the blob frozen skips it, and
    // a reservation of it is filled: neither fails.
    Source source;
    const auto converter = DatabaseToCommitDatabaseConverter::make();
    // Reserves the id with the same length as the blob's bytes, 3, but without its content. The
    // conversion below must therefore count the blob as written (1) although its id is already
    // present, and the bytes read back must be 1, 2, 3.
    target->commitDatabasing()->createZeroBlob(source.referred, BlobLayout(), 3);
    EXPECT_EQ(converter->convert(source.database, target, "first", nullptr).blobs, 1u);
    EXPECT_EQ(target->blob(source.referred), std::optional<Blob>(Blob{1, 2, 3}));
    // The blob now has its content, so 0 blobs are written, while the 3 documents are still
    // counted. The label differs from the previous run's, yet no new commit appears: the 2 commits
    // at the end are the empty one and the one shared by "first" and "again".
    const auto again = converter->convert(source.database, target, "again", nullptr);
    EXPECT_EQ(again.blobs, 0u);
    EXPECT_EQ(again.documents, 3u);
    // The same documents make the same commit, stored once.
    EXPECT_EQ(target->commitIds().size(), 2u);
}


// Each copy that writes its blobs under one transaction of its own, from a
// source file whose second blob is made wrong by hand after a first blob
// that copies well: its size column claims more than its rows hold (the
// blob step fails), or its rows are gone while a document still refers to
// it (the documents' step or the commit fails). The copy fails and leaves
// no transaction open on the target, and no blob of its own: the target's
// own blob stays, and a later write through the same target is durable,
// found after a reopen.
TEST(BlobCopies, AFailedCopyLeavesNoTransactionOnTheTarget) {
    // The lengths 50, 100 and 2 are all different because the SQL below picks its victim by
    // size=100. Changing the length of the second blob without changing that SQL would leave the
    // source intact, and the copies would then have nothing to fail on.
    const Blob first(50, 5), bytes(100, 7), own{4, 4};
    const BlobId ownId(BlobLayout(), own);
    const struct {
        const char* name;
        const char* sql;
    } faults[] = {
        {"a size the rows do not hold", "UPDATE kr_blob SET size=1000 WHERE size=100"},
        {"a blob that is gone", "DELETE FROM kr_blob WHERE size=100"},
    };
    // Captured by reference and set at the top of the fault loop, so it must be assigned before
    // any case builds its source.
    const char* sql = nullptr;
    // Edits the file through a plain SQLite connection, beneath the database classes. The
    // connection is local and is released on return, before the file is opened again for the copy.
    const auto spoil = [&](const std::filesystem::path& path) {
        const auto connection = SQLite::make(path);
        connection->open(false);
        connection->exec(sql);
    };
    // A flat file with two orders that refer to the blobs.
    const auto flatSource = [&](const std::filesystem::path& path) {
        const KorvidTest::Shop shop = KorvidTest::makeShop();
        const auto database = Database::create(path, "");
        database->extendDefinitions(shop.definitions);
        database->beginTransaction(TransactionMode::Deferred);
        int n = 0;
        // The sound blob goes in first and the one to be spoiled second. Each gets its own order,
        // so both are referred to and both have to be copied.
        for (const Blob& blob : {first, bytes}) {
            const BlobId id = database->createBlob(BlobLayout(), blob);
            ++n;
            database->set(shop.orders, shop.orders->createKey(instance(n)), KorvidTest::orderOf(shop, "o", n, id));
        }
        database->commit();
        // Closed before the file is edited, so that the change is made to a finished file and seen
        // by the fresh open below.
        database->close();
        spoil(path);
        return Database::open(path, true);
    };
    // A commit file whose last commit shows the blobs.
    const auto commitSource = [&](const std::filesystem::path& path, CommitId& last) {
        {
            // The inner scope ends the fixture, and its hold on the database, before the file is
            // spoiled.
            KorvidTest::CommitFixture fixture(CommitDatabase::create(path, ""));
            uint8_t n = 0;
            for (const Blob& blob : {first, bytes}) {
                const BlobId id = fixture.database->createBlob(BlobLayout(), blob);
                ++n;
                // The first commit has no parent and the second is built on "pictured1", so the
                // state at the last commit shows both documents and thereby both blobs. The id of
                // that commit goes back to the caller through the reference.
                last = fixture.mutate(n == 1 ? "" : "pictured1", "pictured" + std::to_string(n),
                                      [&](CommitMutableState& state) {
                                          auto document = fixture.note("pictured");
                                          document->set("picture", ValueBlobId::make(id));
                                          state.set(fixture.notes, fixture.key(n), document);
                                      });
            }
        }
        spoil(path);
        return CommitDatabase::open(path, true);
    };
    // Each case receives both target pointers, but only the one chosen by commitTarget is set; the
    // other is null and must not be used.
    const struct {
        const char* name;
        bool commitTarget;
        std::function<void(const std::filesystem::path& folder, const std::shared_ptr<Database>& flat,
                           const std::shared_ptr<CommitDatabase>& commits)>
            copy;
    } cases[] = {
        {"the flat copier", false,
         [&](const auto& folder, const auto& flat, const auto&) {
             DatabaseCopier::make()->copy(flatSource(folder / "source.db"), flat, nullptr);
         }},
        {"the conversion into a flat database", false,
         [&](const auto& folder, const auto& flat, const auto&) {
             CommitId last;
             // A statement of its own, because it fills last. Inside the argument list below, last
             // might be read before it was set, as C++ leaves the order of evaluating arguments
             // open.
             const auto source = commitSource(folder / "source.db", last);
             CommitDatabaseToDatabaseConverter::make()->convert(source, last, flat, nullptr);
         }},
        {"the conversion into a commit database", true,
         [&](const auto& folder, const auto&, const auto& commits) {
             DatabaseToCommitDatabaseConverter::make()->convert(flatSource(folder / "source.db"), commits, "import",
                                                                nullptr);
         }},
        {"the flattener", true,
         [&](const auto& folder, const auto&, const auto& commits) {
             CommitId last;
             const auto source = commitSource(folder / "source.db", last);
             CommitDatabaseFlattener::make()->flatten(source, last, commits, "flat", nullptr);
         }},
    };
    // Two faults and four cases make eight runs, each with a newly built source and target.
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        sql = fault.sql;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Declared before the databases, so it is destroyed after them and outlives their use
            // of the files in it.
            KorvidTest::TempFolder folder;
            const auto path = folder / "target.db";
            std::shared_ptr<Database> flat;
            std::shared_ptr<CommitDatabase> commits;
            if (c.commitTarget) {
                commits = CommitDatabase::create(path, "");
                // Written before the copy as the content that has to survive it. The commit
                // database takes the blob without an explicit transaction, while the flat one
                // needs one around it.
                commits->createBlob(BlobLayout(), own);
            } else {
                flat = Database::create(path, "");
                flat->beginTransaction(TransactionMode::Deferred);
                flat->createBlob(BlobLayout(), own);
                flat->commit();
            }
            const Error refused = KorvidTest::caught([&] { c.copy(folder.path(), flat, commits); });
            if (std::string(fault.name) == "a blob that is gone") {
                // The code depends on the target for a missing blob, 20 for a commit database and
                // 11 for a flat one; the wrong size gives 40 in all four cases.
                EXPECT_EQ(refused.code(), c.commitTarget ? 20 : 11) << refused.what();
            } else {
                EXPECT_EQ(refused.code(), 40) << refused.what();
            }
            // Asked before the later write, which opens a transaction itself on the flat target
            // and would blur the answer.
            EXPECT_FALSE(c.commitTarget ? commits->commitDatabasing()->inTransaction() : flat->inTransaction());
            // Only the target's own blob may remain. The 50-byte blob is sound, so finding its id
            // here would mean that part of the failed copy was kept.
            EXPECT_EQ(KorvidTest::encodedIds(c.commitTarget ? commits->blobIds() : flat->blobIds()),
                      KorvidTest::encodedIds({ownId}));
            const Blob later{1, 2};
            // Writes and closes through the same object that took part in the failed copy. Had
            // that copy's transaction stayed open, this write could have become part of it and
            // been lost on closing.
            EXPECT_NO_THROW({
                if (c.commitTarget) {
                    commits->createBlob(BlobLayout(), later);
                    commits->close();
                } else {
                    flat->beginTransaction(TransactionMode::Deferred);
                    flat->createBlob(BlobLayout(), later);
                    flat->commit();
                    flat->close();
                }
            });
            const BlobId laterId(BlobLayout(), later);
            // Read through a new object opened on the path, so the ids come from the file and not
            // from anything the closed one held in memory.
            EXPECT_EQ(KorvidTest::encodedIds(c.commitTarget ? CommitDatabase::open(path, true)->blobIds()
                                                            : Database::open(path, true)->blobIds()),
                      KorvidTest::encodedIds({ownId, laterId}));
        }
    }
}

} // namespace KORVID_UNITY_ID
