// Tests of CommitDatabase: commit ids, ancestry, checks, heads, caches, blob streams and the factories.
#include "Korvid_BlobStream.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_Definitions.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueProgram.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueStructure.h"

#include "Korvid_TestCommitDatabasing.h"
#include "Korvid_TestCommits.h"
#include "Korvid_TestStatementTrace.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::CommitFixture;
using KorvidTest::expectError;
using KorvidTest::TempFolder;
namespace fs = std::filesystem;

namespace {

// The component of errors the facade raises itself. Errors from the store, the state builder, a
// blob stream or the value writer carry other components, so those tests call expectError with the
// component spelled out.
const std::string kComponent = "Korvid.CommitDatabase";
// A well-formed id that no history here holds: a stored id is a SHA-1 of the commit's content, so
// none of these commits will come out as this one.
const CommitId kUnknown = CommitId::parse("00000000000000000000000000000000000000ee");

// Fixes the component and the domain, so a case states only its code and its whole message. A
// check that moved to another component would fail here even with the same text.
void expectCommitError(const Error& e, int64_t code, const std::string& message) {
    expectError(e, kComponent, "CommitErrors", code, message);
}

// A small history of every commit type in a file: a root setting two
// documents, a child, a Disable and an Enable of the child, a side branch
// and a Merge of it.
void writeHistory(CommitFixture& f) {
    // The order of these calls is the order of the rows, and
    // IdsMatchAnIndependentDigestOfTheStoredRows expects the types 0, 0, 1, 2, 0, 3 in it. Other
    // tests find commits by these labels, so a new or renamed commit changes their expectations
    // too.
    f.mutate("", "root", [&](CommitMutableState& s) {
        s.set(f.notes, f.key(1), f.note("first"));
        s.set(f.texts, f.key(2), CommitFixture::text("two"));
    });
    f.setText("root", "child", 2, "changed");
    f.disable("child", "off", "child");
    f.enable("off", "on", "child");
    // The branch starts at the root, beside the line child, off, on. Neither "on" nor "side" is
    // then an ancestor of the other, which the merge below needs to be accepted.
    f.setText("root", "side", 3, "side");
    f.merge("on", "merge", "side");
}

// Asked before each use of the interpreter: the digest test is skipped as a whole without it, the
// tampering test only passes over its one Python case.
bool havePython() { return fs::exists("/usr/bin/python3"); }

} // namespace

// Every stored id is the SHA-1 of parent, type byte, target, the data's
// length as 8 little-endian bytes and the data, as Python's hashlib computes
// it from the file's rows.
TEST(CommitDatabase, IdsMatchAnIndependentDigestOfTheStoredRows) {
    if (!havePython())
        GTEST_SKIP() << "no /usr/bin/python3";
    TempFolder folder;
    const fs::path path = folder / "ids.db";
    {
        // The fixture lives in a scope of its own, so its facade is gone before the script opens
        // the file and Python reads only what reached the disk.
        CommitFixture f(CommitDatabase::create(path, ""));
        writeHistory(f);
        ASSERT_EQ(f.database->commitIds().size(), 6u);
    }
    const fs::path script = folder / "ids.py";
    // `data or b''` makes a NULL data column hash like an empty one. Each row prints three words:
    // its type, the length of the hashed bytes, and whether the digest equals the stored id.
    std::ofstream(script) << "import hashlib, sqlite3, sys\n"
                             "c = sqlite3.connect(sys.argv[1])\n"
                             "rows = c.execute('SELECT commit_id, parent_id, type, target_id, data FROM kr_commit "
                             "ORDER BY rowid').fetchall()\n"
                             "for commit_id, parent, kind, target, data in rows:\n"
                             "    data = data or b''\n"
                             "    identity = bytes.fromhex(parent) + bytes([kind]) + bytes.fromhex(target) + "
                             "len(data).to_bytes(8, 'little') + data\n"
                             "    print(kind, len(identity), hashlib.sha1(identity).hexdigest() == commit_id)\n";
    // Standard error joins the output, so a Python traceback ends up in the messages of the
    // assertions below instead of being lost.
    const std::string output = KorvidTest::runCommand("/usr/bin/python3 " + script.native() + " " + path.native() + " 2>&1");
    // Mutations commits carry their encoded programs; the other three 49 bytes.
    std::istringstream lines(output);
    std::vector<std::string> kinds;
    std::string kind, size, same;
    while (lines >> kind >> size >> same) {
        kinds.push_back(kind);
        EXPECT_EQ(same, "True") << output;
        // A commit without data hashes 20 bytes of parent, 1 of type, 20 of target and 8 of
        // length: 49. A Mutations commit has its program on top, so its size varies and is not
        // checked.
        if (kind != "0") {
            EXPECT_EQ(size, "49");
        }
    }
    // Also guards the loop above, which checks nothing when the script prints nothing: six rows
    // must have come, in the order they were stored.
    EXPECT_EQ(kinds, (std::vector<std::string>{"0", "0", "1", "2", "0", "3"})) << output;
}

// The label is no part of the hashed content, so two Disable commits with the same parent and
// target share an id whatever they are called. The second store must then add no row and leave the
// first label in place.
TEST(CommitDatabase, TheSameCommitTwiceIsStoredOnce) {
    CommitFixture f;
    f.setText("", "root", 1, "a");
    f.setText("root", "target", 1, "b");
    const CommitId first = f.disable("root", "first label", "target");
    const CommitId second = f.database->disableCommit("second label", f["root"], f["target"]);
    EXPECT_EQ(first, second);
    // The root, the target and one Disable commit; a second row for "second label" would make it
    // 4.
    EXPECT_EQ(f.database->commitIds().size(), 3u);
    EXPECT_EQ(f.database->commitHeader(first)->label(), "first label");

    // Another facade that never saw the first store caches the stored
    // header, not the one it built.
    const auto other = CommitDatabase::make(f.database->commitDatabasing());
    // This facade starts with empty caches over the same store. Had it cached the header it built
    // for this call, it would answer "third label" for a row that says "first label".
    EXPECT_EQ(other->disableCommit("third label", f["root"], f["target"]), first);
    EXPECT_EQ(other->commitHeader(first)->label(), "first label");
    EXPECT_EQ(other->commit(first)->header()->label(), "first label");

    // Merge of a into b differs from merge of b into a.
    f.setText("root", "side", 2, "c");
    // Both merges have the same label and the same two commits, so only the places of parent and
    // target in the hashed bytes tell them apart. Both are accepted because "target" and "side"
    // are siblings on the root.
    EXPECT_NE(f.database->mergeCommit("m", f["target"], f["side"]),
              f.database->mergeCommit("m", f["side"], f["target"]));
}

TEST(CommitDatabase, AncestryAndMergeability) {
    CommitFixture f;
    f.setText("", "a", 1, "a");
    f.setText("a", "b", 1, "b");
    f.setText("a", "c", 1, "c");
    // Closes a diamond: m has b as its parent and c as its target, with a below both.
    f.merge("b", "m", "c");
    struct Case {
        const char* ancestor;
        const char* descendant;
        bool expected;
    };
    // "c" of "m" holds only if the walk follows the merge's target as well as its parent, since c
    // is not on m's parent line. "b" and "c" are siblings, so neither is an ancestor of the other.
    const std::vector<Case> cases = {
        {"a", "a", true}, {"a", "m", true}, {"c", "m", true}, {"b", "m", true},
        {"m", "a", false}, {"b", "c", false}, {"a", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ancestor) + " of " + c.descendant);
        EXPECT_EQ(f.database->isAncestor(f[c.ancestor], f[c.descendant]), c.expected);
    }
    // A commit counts as its own ancestor, and that is answered before any lookup: the same
    // unknown id raises an error two checks below, where the walk has to load it.
    EXPECT_TRUE(f.database->isAncestor(kUnknown, kUnknown));
    EXPECT_TRUE(f.database->isAncestor(CommitId::Invalid(), f["m"]));
    expectCommitError(caught([&] { f.database->isAncestor(f["a"], kUnknown); }), 2,
                      "Missing data for commit " + kUnknown.encoded() + ".");
    EXPECT_TRUE(f.database->isMergeable(f["b"], f["c"]));
    // A pair is mergeable when neither commit is an ancestor of the other. A commit with itself
    // fails this because it is its own ancestor, and the next two lines show that the order of the
    // arguments does not matter.
    EXPECT_FALSE(f.database->isMergeable(f["b"], f["b"]));
    EXPECT_FALSE(f.database->isMergeable(f["a"], f["m"]));
    EXPECT_FALSE(f.database->isMergeable(f["m"], f["a"]));
}

// Each builder must refuse its input before it writes. The cases share one database and each
// expects the same two commits afterwards, so a case that stored something would show at once and
// also upset those after it.
TEST(CommitDatabase, BuildersCheckBeforeStoring) {
    CommitFixture f;
    f.setText("", "a", 1, "a");
    f.setText("a", "b", 1, "b");
    const BlobId missing = BlobId(KorvidTest::sequence20(7));
    // Makes a state at whatever id it is given, with no database to look it up in, so even an
    // unknown parent gets as far as commitMutations and it is that check which is tested. It takes
    // the facade's own Definitions, so the check of those passes.
    auto stateAt = [&](const CommitId& id) { return CommitState::make(id, f.database->definitions(), {}); };
    struct Case {
        const char* name;
        std::function<void()> call;
        int64_t code;
        std::string message;
    };
    // The codes tell the checks apart: 0 for a commit that is not stored, 2 for a pair that cannot
    // be merged, 30 for a state on another Definitions object than the one the facade gives, 20
    // for a blob that is not stored.
    const std::vector<Case> cases = {
        {"disable on a missing parent", [&] { f.database->disableCommit("x", kUnknown, f["a"]); }, 0,
         "Missing commit " + kUnknown.encoded() + "."},
        {"enable of a missing target", [&] { f.database->enableCommit("x", f["a"], kUnknown); }, 0,
         "Missing commit " + kUnknown.encoded() + "."},
        {"merge with a missing target", [&] { f.database->mergeCommit("x", f["b"], kUnknown); }, 0,
         "Missing commit " + kUnknown.encoded() + "."},
        {"merge of an ancestor", [&] { f.database->mergeCommit("x", f["b"], f["a"]); }, 2,
         "commit " + f["b"].encoded() + " and " + f["a"].encoded() +
             " is not mergeable (one is the ancestor of the other)."},
        {"mutations on a missing commit",
         [&] { f.database->commitMutations("x", CommitMutableState::make(stateAt(kUnknown))); }, 0,
         "Missing commit " + kUnknown.encoded() + "."},
        {"mutations on other definitions",
         [&] { f.database->commitMutations("x", CommitMutableState::make(CommitState::make(f.definitions))); }, 30,
         "The Definitions used by the state is not the Database Definitions."},
        {"mutations using a missing blob",
         [&] {
             // The parent is stored and the Definitions are the facade's, so the picture is the
             // only thing left to refuse.
             auto state = CommitMutableState::make(stateAt(f["b"]));
             auto document = f.note("with picture");
             document->set("picture", ValueBlobId::make(missing));
             state->set(f.notes, f.key(1), document);
             f.database->commitMutations("x", state);
         },
         20, "Missing blob " + missing.encoded() + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectCommitError(caught(c.call), c.code, c.message);
        EXPECT_EQ(f.database->commitIds().size(), 2u);
    }
    // A state before the first commit gives a new root.
    const CommitId root = f.database->commitMutations("root", CommitMutableState::make(stateAt(CommitId::Invalid())));
    // An invalid parent means "no parent" and is not looked up, so a database that already has a
    // root accepts another. The state recorded nothing, and its empty program is still a commit.
    EXPECT_EQ(f.database->commitHeader(root)->parentCommitId(), CommitId::Invalid());
    EXPECT_EQ(f.database->commit(root)->program()->allOpcodes().size(), 0u);
}

// A head that another connection deletes between a builder's checks and its
// store is asked for again under the store's lock: the new commit is
// refused and none is left naming a commit that is gone.
TEST(CommitDatabase, ALinkDeletedAfterTheBuildersCheckIsRefusedUnderTheStoresLock) {
    TempFolder folder;
    const fs::path original = folder / "heads.db";
    {
        // Two heads on one root. Each case deletes one of them, and it has to be a head because
        // deleteCommit refuses any other commit.
        CommitFixture f(CommitDatabase::create(original, ""));
        f.setText("", "root", 1, "root");
        f.setText("root", "left", 2, "left");
        f.setText("root", "right", 3, "right");
    }
    // `deleted` is the label of the head that goes while `build` runs, and `role` is the link by
    // which the new commit names it, as the store's message words it.
    struct Case {
        const char* name;
        const char* deleted;
        const char* role;
        std::function<CommitId(CommitFixture&)> build;
    };
    const std::vector<Case> cases = {
        {"mutations on a head", "left", "parent", [](CommitFixture& f) { return f.setText("left", "x", 4, "x"); }},
        {"a disable on a head", "left", "parent", [](CommitFixture& f) { return f.disable("left", "x", "root"); }},
        {"an enable of a head", "right", "target", [](CommitFixture& f) { return f.enable("left", "x", "right"); }},
        {"a merge of a head", "right", "target", [](CommitFixture& f) { return f.merge("left", "x", "right"); }},
        {"a merge on a head", "left", "parent", [](CommitFixture& f) { return f.merge("left", "x", "right"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / "copy.db";
        // The deletion changes the file, so each case starts from a fresh copy with all three
        // commits.
        fs::copy_file(original, path, fs::copy_options::overwrite_existing);
        CommitFixture f(CommitDatabase::open(path, false));
        // A fixture over an existing file knows none of its labels. They are read back from the
        // headers, so that the cases can name commits as if they had just been made.
        for (const CommitId& id : f.database->commitIds())
            f.named(f.database->commitHeader(id)->label(), id);
        const CommitId deleted = f[c.deleted];
        const auto storage = std::static_pointer_cast<CommitDatabaseSQLite>(f.database->commitDatabasing());
        KorvidTest::StatementTrace trace(storage->sqlite()->handle());
        // Runs the deletion when the facade's connection comes to open its writing transaction:
        // the builder's checks have passed and the write lock is not yet held. SQLite lets one
        // connection write at a time, so the second connection could not delete any later.
        trace.onceAt("BEGIN IMMEDIATE TRANSACTION",
                     [&] { CommitDatabaseSQLite::open(path, false)->deleteCommit(deleted); });
        const Error refused = caught([&] { c.build(f); });
        // The component shows which check refused. The builder's own check would be the facade's
        // "Missing commit" error, while this one comes from the store, inside its transaction.
        EXPECT_EQ(refused.component(), "Korvid.CommitDatabaseSQLite");
        EXPECT_EQ(refused.domain(), "CommitErrors");
        EXPECT_EQ(refused.code(), 0);
        EXPECT_NE(refused.message().find(" names " + deleted.encoded() + " as its " + c.role + ", which is not stored."),
                  std::string::npos)
            << refused.what();
        const auto reopened = CommitDatabaseSQLite::open(path, true);
        // Three commits less the deleted head; a new commit stored in spite of the error would
        // make it 3.
        EXPECT_EQ(reopened->commitIds().size(), 2u);
        EXPECT_FALSE(reopened->commitExists(deleted));
    }
}

// A document holding a member of another type than declared would be
// committed as bytes that no state at or after the commit could read back:
// it is refused before anything is stored, and the history stays readable.
TEST(CommitDatabase, DocumentsOfOtherTypesThanDeclaredAreNotCommitted) {
    TempFolder folder;
    CommitFixture f(CommitDatabase::create(folder / "typed.db", ""));
    f.setText("", "a", 1, "a");
    // Supplies well-typed values for the other members, which are passed by position, so the title
    // is the only one that does not fit its declaration.
    const auto note = f.note("");
    // The title, declared a string, holds an int32.
    const auto bad = ValueStructure::make(
        f.noteType, {ValueInt32::make(3), note->at("tags"), note->at("counts"), note->at("lines"), note->at("picture")});
    const auto state = CommitMutableState::make(CommitStateBuilder::state(f.database, f["a"]));
    // Setting and committing share the lambda, so the refusal may come from either call. What
    // counts is the error, with the path of the wrong member, and that no commit follows.
    expectError(caught([&] {
                    state->set(f.notes, f.key(2), bad);
                    f.database->commitMutations("bad", state);
                }),
                "Korvid.ValueWriter", "TypeErrors", 110, "expected string, got int32 at $.title [writeValue].");
    EXPECT_EQ(f.database->commitIds().size(), 1u);
    // The refused commit must leave the facade usable: a further commit on the same parent goes
    // through and is read back below from the file.
    f.setText("a", "b", 1, "b");

    const auto reopened = CommitDatabase::open(folder / "typed.db", true);
    EXPECT_EQ(reopened->commitIds().size(), 2u);
    const auto atB = CommitStateBuilder::state(reopened, f["b"]);
    EXPECT_EQ(f.textAt(*atB, 1), "b");
    // The key of the refused document is empty in the later state, so no part of it slipped in
    // with the commit of "b".
    EXPECT_TRUE(atB->get(f.notes, f.key(2))->isNil());
}

// The mutable state goes on recording after a commit of it; the commit
// holds what was committed, in the cache as in the file.
TEST(CommitDatabase, ACommitKeepsWhatWasCommitted) {
    TempFolder folder;
    CommitFixture f(CommitDatabase::create(folder / "kept.db", ""));
    const auto state = CommitMutableState::make(CommitStateBuilder::state(f.database, CommitId::Invalid()));
    // Kept to compare the pointer later: committing must not swap the program that the state
    // records into.
    const auto live = state->mutations();
    state->set(f.texts, f.key(1), CommitFixture::text("one"));
    const CommitId first = f.database->commitMutations("first", state);
    // Recorded after the commit, once over the committed key and once on a new one. If the cached
    // commit shared the live program, both changes would turn up in it.
    state->set(f.texts, f.key(1), CommitFixture::text("changed"));
    state->set(f.texts, f.key(2), CommitFixture::text("two"));

    // The state is as its own: the live program holds all three.
    EXPECT_EQ(state->mutations(), live);
    // A second set of the same key adds an opcode and does not replace the first: "one", "changed"
    // and "two" make 3.
    EXPECT_EQ(live->allOpcodes().size(), 3u);
    EXPECT_EQ(f.textAt(*state, 1), "changed");

    // The facade that committed answers from what it kept in memory, the reopened one from the
    // stored bytes. Both must show the single opcode of the first commit.
    const auto reopened = CommitDatabase::open(folder / "kept.db", true);
    for (const auto& database : {f.database, reopened}) {
        SCOPED_TRACE(database == f.database ? "the facade that committed" : "a facade over the file");
        EXPECT_EQ(database->commit(first)->program()->allOpcodes().size(), 1u);
        const auto atFirst = CommitStateBuilder::state(database, first);
        EXPECT_EQ(f.textAt(*atFirst, 1), "one");
        EXPECT_EQ(f.textAt(*atFirst, 2), "<nil>");
    }

    // A second commit of the state holds everything it recorded, and the
    // first stays as it was.
    const CommitId second = f.database->commitMutations("second", state);
    // The data is hashed into the id, and it now holds three opcodes instead of one, so the two
    // commits differ although they come from the same state.
    EXPECT_NE(second, first);
    EXPECT_EQ(f.database->commit(second)->program()->allOpcodes().size(), 3u);
    EXPECT_EQ(f.database->commit(first)->program()->allOpcodes().size(), 1u);
}

// The facade hands out a shared copy of the stored Definitions. The copy stays the same object
// while the store is unchanged and is replaced, not edited, when the store is extended, so the
// comparisons here are of pointers.
TEST(CommitDatabase, DefinitionsFollowTheStore) {
    TempFolder folder;
    CommitFixture f(CommitDatabase::create(folder / "d.db", ""));
    const auto before = f.database->definitions();
    EXPECT_EQ(f.database->definitions(), before);
    EXPECT_EQ(f.database->definitionsHexDigest(), f.definitions->hexDigest());
    // Made on the Definitions of this moment, to be committed after they have been replaced.
    auto stale = CommitMutableState::make(CommitStateBuilder::initialState(f.database));

    // Another connection extends the stored definitions.
    auto more = Definitions::make();
    more->createConcept(KorvidTest::kLib, "Other", "");
    // Goes through a second connection, so the first facade is not told and has to notice the
    // change in the store at its next call.
    CommitDatabase::open(folder / "d.db", false)->extendDefinitions(more);
    const auto after = f.database->definitions();
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->queryConcept(more->concepts().front()->runtimeId()));
    // A state remains tied to the Definitions it was built on. After an extension it cannot be
    // committed, and a new state has to be built.
    expectCommitError(caught([&] { f.database->commitMutations("x", stale); }), 30,
                      "The Definitions used by the state is not the Database Definitions.");

    // Extending replaces the copy even when nothing is added.
    EXPECT_EQ(f.database->extendDefinitions(more).count(), 0u);
    // The object is a new one although the digest is the same, so an equal digest does not mean an
    // equal pointer.
    EXPECT_NE(f.database->definitions(), after);
    EXPECT_EQ(f.database->definitionsHexDigest(), after->hexDigest());
}

// A commit can go only when no other commit depends on it, or links to missing commits would be
// left behind. The order of the deletions below follows from that.
TEST(CommitDatabase, OnlyHeadsAreDeleted) {
    CommitFixture f;
    f.setText("", "a", 1, "a");
    f.setText("a", "b", 1, "b");
    f.setText("a", "c", 1, "c");
    f.merge("b", "m", "c");
    f.disable("m", "off", "m");
    f.setText("m", "head", 1, "d");
    // "a" is a parent, "c" is named only as the target of the merge, and "m" is a parent as well.
    // Being a merge's target is enough to be refused.
    for (const char* label : {"a", "c", "m"}) {
        SCOPED_TRACE(label);
        expectCommitError(caught([&] { f.database->deleteCommit(f[label]); }), 11, f[label].encoded() + " is not a head.");
    }
    // "m" is only the target of a Disable commit once "head" goes.
    EXPECT_EQ(f.database->commit(f["head"])->header()->label(), "head");
    // The commit was read just before, so it is cached. The two errors below show that a deletion
    // also clears the facade's copies of the commit and of its header.
    f.database->deleteCommit(f["head"]);
    expectCommitError(caught([&] { f.database->commit(f["head"]); }), 2,
                      "Missing data for commit " + f["head"].encoded() + ".");
    expectCommitError(caught([&] { f.database->commitHeader(f["head"]); }), 1,
                      "Missing header for commit " + f["head"].encoded() + ".");
    // "off" has to go before "m", which is its parent and its target.
    f.database->deleteCommit(f["off"]);
    f.database->deleteCommit(f["m"]);
    // With the merge gone, both of its sides are heads again: "b", its parent, and "c", its
    // target.
    EXPECT_EQ(f.database->headCommitIds(), (std::set<CommitId>{f["b"], f["c"]}));
}

// What a rolled-back transaction wrote leaves the caches too: no phantom
// commit is read back, built on or counted.
TEST(CommitDatabase, RolledBackCommitsLeaveTheCaches) {
    CommitFixture f;
    f.setText("", "a", 1, "a");
    const auto storage = f.database->commitDatabasing();
    // The transaction is opened on the store itself, beneath the facade. The commits that follow
    // take part in it, and the facade is not called when it ends.
    storage->beginTransaction(TransactionMode::Deferred);
    f.setText("a", "phantom", 1, "b");
    const CommitId off = f.disable("phantom", "phantom off", "phantom");
    // Builds a state inside the transaction on purpose, so that whatever the facade and the state
    // builder keep is filled with commits about to vanish.
    EXPECT_EQ(f.textAt(*CommitStateBuilder::state(f.database, f["phantom"]), 1), "b");
    storage->rollback();
    for (const CommitId& id : {f["phantom"], off}) {
        // The commit and its header are asked for separately, each with its own error, so both
        // have to forget the rolled-back ids.
        expectCommitError(caught([&] { f.database->commit(id); }), 2, "Missing data for commit " + id.encoded() + ".");
        expectCommitError(caught([&] { f.database->commitHeader(id); }), 1,
                          "Missing header for commit " + id.encoded() + ".");
    }
    expectError(caught([&] { CommitStateBuilder::state(f.database, f["phantom"]); }), "Korvid.CommitStateBuilder",
                "CommitErrors", 0, "Missing commit " + f["phantom"].encoded() + ".");

    // Committed ones stay, and are confirmed once only.
    storage->beginTransaction(TransactionMode::Deferred);
    f.setText("a", "kept", 1, "c");
    storage->commit();
    EXPECT_EQ(f.database->commit(f["kept"])->header()->label(), "kept");
    EXPECT_EQ(f.textAt(*CommitStateBuilder::state(f.database, f["kept"]), 1), "c");
}

// A new commit's blobs are asked for in one question, whatever their number
// (one round trip to a server), and the smallest missing id is named.
TEST(CommitDatabase, MutationsAskForTheirBlobsAtOnce) {
    // Wraps an in-memory store and counts the calls by method name, so the test can see how often
    // the facade turns to it.
    const auto seen =
        std::make_shared<KorvidTest::ForwardingCommitDatabasing>(CommitDatabase::createInMemory()->commitDatabasing());
    CommitFixture f(CommitDatabase::make(seen));
    f.setText("", "a", 1, "a");
    const BlobId stored = f.database->createBlob(BlobLayout(), KorvidTest::repeat(3, 10));
    const BlobId low(KorvidTest::sequence20(7));
    const BlobId high(KorvidTest::sequence20(9));
    // The third case relies on this order: the larger id sits on the first key, so naming the
    // smaller one shows that the choice goes by id and not by key.
    ASSERT_LT(low, high);
    struct Case {
        const char* name;
        std::vector<BlobId> pictures;
        std::optional<BlobId> named;
    };
    const std::vector<Case> cases = {
        {"no blob", {}, std::nullopt},
        {"a stored blob", {stored}, std::nullopt},
        {"the larger missing id on the first key", {high, stored, low}, low},
        {"one missing among stored", {stored, high}, high},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = CommitMutableState::make(CommitStateBuilder::state(f.database, f["a"]));
        for (std::size_t i = 0; i < c.pictures.size(); ++i) {
            auto document = f.note("with picture");
            document->set("picture", ValueBlobId::make(c.pictures[i]));
            // The keys 10, 11 and 12 for three pictures, one document each, so the blobs are
            // spread over several documents of the same commit.
            state->set(f.notes, f.key(static_cast<uint8_t>(10 + i)), document);
        }
        // Building the state also calls the store; those calls are dropped so that only the
        // commit's own are counted.
        seen->calls.clear();
        if (c.named)
            expectCommitError(caught([&] { f.database->commitMutations(c.name, state); }), 20,
                              "Missing blob " + c.named->encoded() + ".");
        else
            f.database->commitMutations(c.name, state);
        // A commit without blobs asks nothing, and one with three asks as often as one with one:
        // once. The two lines below rule out lookups blob by blob, and any store call for a
        // refused commit.
        EXPECT_EQ(seen->calls["unknownBlobIds"], c.pictures.empty() ? 0 : 1);
        EXPECT_EQ(seen->calls["blobInfo"], 0);
        EXPECT_EQ(seen->calls["createCommitData"], c.named ? 0 : 1);
    }
}

// A stream is created with its full size, filled in pieces and closed, and only closing gives the
// id. A stream that fails on the way must leave no row behind.
TEST(CommitDatabase, BlobStreams) {
    CommitFixture f;
    const Blob bytes = KorvidTest::repeat(9, 1000);
    const BlobLayout layout;
    auto stream = f.database->blobStreamCreate(layout, bytes.size());
    f.database->blobStreamAppend(stream, bytes.data(), 600);
    f.database->blobStreamAppend(stream, bytes.data() + 600, 400);
    const BlobId id = f.database->blobStreamClose(stream);
    // The id depends on the layout and the bytes, not on how they were cut: pieces of 600 and 400
    // give the id of the whole 1000, and storing them in one call finds the same blob.
    EXPECT_EQ(id, BlobId(layout, bytes));
    EXPECT_EQ(f.database->blob(id), bytes);
    EXPECT_EQ(f.database->createBlob(layout, bytes), id);
    const auto info = f.database->blobInfo(id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(f.database->blobRead(info->rowId(), info->size()), bytes);

    // Counts the rows of unfinished streams in the table itself, below the facade, to show that a
    // failed stream is really gone from the store.
    auto streamRows = [&] {
        const auto sqlite = std::static_pointer_cast<CommitDatabaseSQLite>(f.database->commitDatabasing())->sqlite();
        return KorvidTest::scalar(sqlite, "SELECT COUNT(*) FROM kr_blob WHERE stream=1");
    };
    // A write the store refuses drops the stream and reaches the caller.
    auto failing = f.database->blobStreamCreate(layout, 10);
    // One byte more than the declared 10. The error has the domain of the blob table, so it
    // reaches the caller as the store raised it.
    const Error tooMuch = caught([&] { f.database->blobStreamAppend(failing, bytes.data(), 11); });
    EXPECT_EQ(tooMuch.domain(), "SQLiteTableBlobErrors");
    EXPECT_EQ(streamRows(), 0);
    // So does closing a stream that misses bytes.
    auto partial = f.database->blobStreamCreate(layout, 10);
    // 4 of the 10 declared bytes, which leaves the 6 that the message names.
    f.database->blobStreamAppend(partial, bytes.data(), 4);
    expectError(caught([&] { f.database->blobStreamClose(partial); }), "Korvid.BlobStream", "BlobStreamErrors", 2,
                "missing 6 bytes to close the stream for the expected size of 10 bytes.");
    EXPECT_EQ(streamRows(), 0);
    // Neither failed stream counts as a blob: only the one closed in full is listed.
    EXPECT_EQ(f.database->blobIds(), std::set<BlobId>{id});
}

TEST(CommitDatabase, FacadeFactories) {
    TempFolder folder;
    EXPECT_TRUE(CommitDatabase::createInMemory()->inMemory());
    const auto file = CommitDatabase::create(folder / "f.db", "doc");
    EXPECT_FALSE(file->inMemory());
    EXPECT_EQ(file->documentation(), "doc");
    EXPECT_EQ(file->codecName(), "StreamBinary");
    EXPECT_EQ(file->streamCodecInstancing()->name(), "StreamBinary");
    EXPECT_TRUE(CommitDatabase::isCompatible(folder / "f.db"));
    // Read before closing and compared after reopening, to show that the identity lies in the file
    // and not in the facade.
    const UUId uuid = file->uuid();
    file->close();
    EXPECT_TRUE(file->isClosed());
    EXPECT_EQ(CommitDatabase::open(folder / "f.db", true)->uuid(), uuid);
    expectError(caught([] { CommitDatabase::make(nullptr); }), kComponent, "ContainerErrors", 0,
                "Unexpected null value [make].");
}

// A file written here reopens, and every commit in it verifies; a row whose
// data or header was changed on disk is refused, never used.
// A line of commits stored in one file, each setting one of eight texts.
CommitId writeLine(CommitFixture& f, int commits) {
    // Commit i sets the text of key 1 + i % 8 to its own number, so later commits keep overwriting
    // the same eight keys: commit 8 sets key 1 again. `commits` must be at least 1; with 1 the
    // loop does not run and c0 is the head.
    f.setText("", "c0", 1, "0");
    for (int i = 1; i < commits; ++i)
        f.setText("c" + std::to_string(i - 1), "c" + std::to_string(i), static_cast<uint8_t>(1 + i % 8),
                  std::to_string(i));
    return f["c" + std::to_string(commits - 1)];
}

// A state of a long history reads its rows a pass at a time, not each by a
// statement of its own, and what outlives it is what the state holds: a
// state that is dropped takes its commits' programs with it.
TEST(CommitDatabase, AStateReadsItsHistoryInPassesAndLeavesNoCommitBehind) {
    constexpr int kLine = 400;
    TempFolder folder;
    CommitFixture f(CommitDatabase::create(folder / "line.db", ""));
    const CommitId head = writeLine(f, kLine);
    struct Case {
        const char* name;
        std::function<std::shared_ptr<CommitState>(const std::shared_ptr<CommitDatabase>&)> build;
    };
    const std::vector<Case> cases = {
        {"the state", [&](const auto& database) { return CommitStateBuilder::state(database, head); }},
        {"the walked state", [&](const auto& database) { return CommitStateBuilder::walkedState(database, head); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new facade for each case, so the count below includes every row that has to be read
        // and the second case gains nothing from the first.
        const auto database = CommitDatabase::open(folder / "line.db", true);
        const auto storage = std::static_pointer_cast<CommitDatabaseSQLite>(database->commitDatabasing());
        KorvidTest::StatementTrace trace(storage->sqlite()->handle());
        auto state = c.build(database);
        // A statement for each commit would be at least 400. The bound leaves room for the passes
        // and the set-up queries without fixing their exact number.
        EXPECT_LT(trace.count(), 40u);
        ASSERT_EQ(state->evalActions().size(), static_cast<std::size_t>(kLine));
        // The expected text is the number of the last commit that set key n. For n = 1 it is 399 -
        // 399 % 8 = 392, and 392 % 8 = 0 does lead to key 1; for n = 8 it is 399 - 392 % 8 = 399.
        for (uint8_t n = 1; n <= 8; ++n)
            EXPECT_EQ(f.textAt(*state, n), std::to_string(kLine - 1 - (kLine - n) % 8));
        // Kept steps hold the state's commits for the next state; a walked
        // state keeps none.
        const std::weak_ptr<ValueProgram> program = state->evalActions().back()->program();
        // The weak pointer above does not keep the program alive, so once the state is dropped it
        // tells whether anything else still holds it.
        state.reset();
        EXPECT_EQ(program.expired(), std::string(c.name) == "the walked state");
        // Dropping the programs loses nothing: the head can still be loaded and has its id.
        EXPECT_EQ(database->commit(head)->header()->commitId(), head);
    }
}

// The heads this facade's own commits make are known without reading every
// commit again; another connection's commit is seen all the same.
TEST(CommitDatabase, TheHeadsFollowTheFacadesOwnCommitsWithoutAScan) {
    TempFolder folder;
    CommitFixture f(CommitDatabase::create(folder / "heads.db", ""));
    f.setText("", "root", 1, "root");
    // This first question fills the facade's knowledge of the heads, which the cases below then
    // expect to be kept up to date commit by commit.
    EXPECT_EQ(f.database->headCommitIds(), (std::set<CommitId>{f["root"]}));
    const auto storage = std::static_pointer_cast<CommitDatabaseSQLite>(f.database->commitDatabasing());
    KorvidTest::StatementTrace trace(storage->sqlite()->handle());
    bool scanned = false;
    // Sets the flag when the query that reads all links is next run. It has to be armed anew for
    // each question, since the hook fires once.
    const auto watch = [&] {
        scanned = false;
        trace.onceAt("SELECT commit_id, parent_id, type, target_id FROM kr_commit", [&] { scanned = true; });
    };
    struct Case {
        const char* name;
        std::function<void()> commit;
        std::vector<const char*> heads;
    };
    // Each case builds on the one before, so their order matters: the heads go from root to a,
    // then a and b, then b and d, then m. The disable sits on "a" and targets "b", which takes "a"
    // off the list and leaves "b" on it.
    const std::vector<Case> cases = {
        {"mutations on the head", [&] { f.setText("root", "a", 1, "a"); }, {"a"}},
        {"a side branch", [&] { f.setText("root", "b", 2, "b"); }, {"a", "b"}},
        {"a disable, which leaves its target a head", [&] { f.disable("a", "d", "b"); }, {"b", "d"}},
        {"a merge, which does not", [&] { f.merge("d", "m", "b"); }, {"m"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.commit();
        // Armed only after the commit, so the flag tells about the question for the heads and not
        // about what the commit itself ran.
        watch();
        std::set<CommitId> expected;
        for (const char* label : c.heads)
            expected.insert(f[label]);
        EXPECT_EQ(f.database->headCommitIds(), expected);
        EXPECT_FALSE(scanned);
    }
    // Another connection's commit moves the file's data version.
    {
        const auto other = CommitDatabase::open(folder / "heads.db", false);
        auto state = CommitMutableState::make(CommitStateBuilder::state(other, f["m"]));
        state->set(f.texts, f.key(3), CommitFixture::text("other"));
        f.named("o", other->commitMutations("o", state));
    }
    watch();
    EXPECT_EQ(f.database->headCommitIds(), (std::set<CommitId>{f["o"]}));
    // The facade cannot know what another connection added, so here the scan is required.
    // Answering without it would still give "m".
    EXPECT_TRUE(scanned);
    f.setText("o", "after", 1, "after");
    EXPECT_EQ(f.database->headCommitIds(), (std::set<CommitId>{f["after"]}));
    // Deletions are followed too: with its only child gone, "o" is a head again.
    f.database->deleteCommit(f["after"]);
    EXPECT_EQ(f.database->headCommitIds(), (std::set<CommitId>{f["o"]}));
}

TEST(CommitDatabase, ReopenVerifiesAndRefusesTamperedRows) {
    TempFolder folder;
    const fs::path path = folder / "t.db";
    std::map<std::string, CommitId> ids;
    {
        CommitFixture f(CommitDatabase::create(path, ""));
        writeHistory(f);
        // Copied out because the fixture ends with this scope, while the ids are needed to name
        // commits in the reopened file and its copies.
        ids = f.ids;
    }
    {
        const auto reopened = CommitDatabase::open(path, true);
        for (const CommitId& id : reopened->commitIds())
            EXPECT_EQ(reopened->commit(id)->header()->commitId(), id);
        EXPECT_EQ(reopened->headCommitIds(), std::set<CommitId>{ids["merge"]});
        // Six commits but three actions, one for each Mutations commit: root, child and side. The
        // child counts because "on" enables again what "off" disabled.
        EXPECT_EQ(CommitStateBuilder::state(reopened, ids["merge"])->evalActions().size(), 3u);
    }

    struct Case {
        const char* name;
        std::string tamper; // by our own SQLite, or by Python's when it starts with "python:"
        const char* label;
    };
    // Each case changes a part of the row that goes into the id and leaves the id itself alone:
    // the data, the parent, or the type, from 2 to 1. All four commits lie in the history of
    // "merge", which the last check relies on.
    const std::vector<Case> cases = {
        {"data byte flipped", "UPDATE kr_commit SET data = CAST(substr(data, 1, length(data) - 1) || x'ff' AS BLOB) WHERE label=?",
         "child"},
        {"parent changed", "UPDATE kr_commit SET parent_id = (SELECT commit_id FROM kr_commit WHERE label='child') "
                           "WHERE label=?",
         "side"},
        {"type changed", "UPDATE kr_commit SET type = 1 WHERE label=?", "on"},
        {"python: data replaced", "python:", "root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path copy = folder / "copy.db";
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
        if (c.tamper.rfind("python:", 0) == 0) {
            if (!havePython())
                continue;
            const fs::path script = folder / "tamper.py";
            std::ofstream(script) << "import sqlite3, sys\n"
                                     "c = sqlite3.connect(sys.argv[1])\n"
                                     "data = bytearray(c.execute('SELECT data FROM kr_commit WHERE label=?', "
                                     "(sys.argv[2],)).fetchone()[0])\n"
                                     "data[-1] ^= 1\n"
                                     "c.execute('UPDATE kr_commit SET data=? WHERE label=?', (bytes(data), sys.argv[2]))\n"
                                     "c.commit()\n";
            // The script prints nothing when it succeeds, and standard error is included, so any
            // output at all is a failure to tamper.
            EXPECT_EQ(KorvidTest::runCommand("/usr/bin/python3 " + script.native() + " " + copy.native() + " " +
                                             c.label + " 2>&1"),
                      "");
        } else {
            // A bare SQLite connection writes the row without the checks of the commit store. It
            // ends with this block, before the facade opens the copy.
            const auto sqlite = SQLite::make(copy);
            sqlite->open(false);
            SQLiteStatement statement(sqlite->handle());
            statement.prepare(c.tamper);
            statement.bindText(1, std::string(c.label));
            statement.step();
        }
        // Opening succeeds on a changed file. The damage is met when the commit is loaded and its
        // content is hashed against its id.
        const auto database = CommitDatabase::open(copy, true);
        const CommitId tampered = ids[c.label];
        const Error e = caught([&] { database->commit(tampered); });
        EXPECT_EQ(e.code(), 3);
        EXPECT_EQ(e.message().rfind("Corrupted Commit data, expect " + tampered.encoded() + ", got ", 0), 0u)
            << e.message();
        // The 80 characters are two ids of 40 hex digits, the expected and the computed one, so
        // the message ends with the second id and nothing after it.
        EXPECT_EQ(e.message().size(), std::string("Corrupted Commit data, expect , got ").size() + 80);
        // Nothing built on it stands.
        expectCommitError(caught([&] { CommitStateBuilder::state(database, ids["merge"]); }), 3, e.message());
    }
}

} // namespace KORVID_UNITY_ID
