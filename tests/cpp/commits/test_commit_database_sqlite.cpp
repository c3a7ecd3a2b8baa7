// Tests of CommitDatabaseSQLite: factories, metadata, commit operations, transactions, reset, read-only.
#include "Korvid_Codec.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitNode.h"
#include "Korvid_Database.h"
#include "Korvid_DatabaseSQLite.h"
#include "Korvid_Definitions.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteHelper.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteTableAttachment.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableCommit.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StringHelper.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueOpcodeEncoder.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestHostileCommits.h"
#include "Korvid_TestStatementTrace.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::CommitFixture;
using KorvidTest::expectError;
using KorvidTest::TempFolder;
namespace fs = std::filesystem;

namespace {

// The component named by errors the commit database raises itself. Errors from the layers below it
// carry their own, such as "Korvid.SQLiteHelper" for a missing metadata record, so a test that
// expects this one also fixes which layer refuses.
const std::string kComponent = "Korvid.CommitDatabaseSQLite";

// A record under the id its content gives. A Mutations commit holds an
// empty program followed by `tag`, which its readers leave unread: siblings
// of one parent differ by it.
std::shared_ptr<CommitData> dataOf(const CommitId& parent, const std::string& label, CommitType type,
                                   const CommitId& target, double timestamp, uint8_t tag = 0) {
    // The id follows from the parent, the type, the target and the data, not from the label or the
    // timestamp. Two records that differ in those two alone share an id, and the second is not
    // stored. That is why siblings need `tag`.
    const auto codec = StreamBinaryCodec::instance();
    Blob data;
    // Disable and Merge records keep an empty data blob, so `tag` has no effect on them.
    if (type == CommitType::Mutations) {
        data = ValueOpcodeEncoder::encode({}, codec);
        data.push_back(tag);
    }
    return KorvidTest::commitRecord(codec, parent, label, type, target, timestamp, data);
}

CommitId idOf(const std::shared_ptr<CommitData>& data) { return data->header()->commitId(); }

// An id that is 19 zero bytes and then `n`, chosen by hand rather than computed from content as
// BlobId(layout, bytes) does. It serves where a test needs distinct, predictable ids and does not
// care how they relate to the bytes.
BlobId blobIdOf(uint8_t n) {
    BlobId::Bytes bytes{};
    bytes[19] = n;
    return BlobId(bytes);
}

// The stream is a temporary, destroyed at the end of the statement, so the bytes are flushed and
// the file is closed before the caller goes on. Binary mode keeps newlines as they are.
void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A commit database file whose metadata record `identifier` is replaced by
// `value`, or dropped when it is empty.
fs::path withRecord(const TempFolder& folder, const std::string& identifier, const std::string& value) {
    // The name joins both arguments, for example "Version1.1.db", so different records can share
    // one folder. The same pair twice in a folder would fail, since create refuses a file that
    // exists.
    const fs::path path = folder / (identifier + value + ".db");
    // Made as a valid database first and closed, so that the one record changed below is the sole
    // difference from a file that opens.
    CommitDatabaseSQLite::create(path, "")->close();
    const auto connection = SQLiteHelper::open(path, false);
    if (value.empty())
        SQLiteTableMetadata::del(connection, identifier);
    else
        SQLiteTableMetadata::set(connection, identifier, StringHelper::toBytes(value));
    return path;
}

} // namespace

// The empty path and ":memory:" are no file to SQLite: a database made there
// would lose every write at its close. Both kinds of database refuse them
// when made and when opened, through their facades too; a file named
// ":memory:" in a folder is a file like another.
TEST(CommitDatabaseSQLite, BothDatabasesRefusePathsThatNameNoFile) {
    // The eight entry points take the same two paths, which gives sixteen refusals. Their errors
    // must match word for word, whether a call goes through the facade or straight to the SQLite
    // class; the component alone tells the two kinds of database apart.
    TempFolder folder;
    const struct {
        const char* name;
        std::string component;
        std::function<void(const fs::path&)> call;
    } factories[] = {
        {"commit database create", kComponent, [](const fs::path& p) { CommitDatabaseSQLite::create(p, ""); }},
        {"commit database open", kComponent, [](const fs::path& p) { CommitDatabaseSQLite::open(p, false); }},
        {"commit database facade create", kComponent, [](const fs::path& p) { CommitDatabase::create(p, ""); }},
        {"commit database facade open", kComponent, [](const fs::path& p) { CommitDatabase::open(p, true); }},
        {"flat database create", "Korvid.DatabaseSQLite", [](const fs::path& p) { DatabaseSQLite::create(p, ""); }},
        {"flat database open", "Korvid.DatabaseSQLite", [](const fs::path& p) { DatabaseSQLite::open(p, false); }},
        {"flat database facade create", "Korvid.DatabaseSQLite", [](const fs::path& p) { Database::create(p, ""); }},
        {"flat database facade open", "Korvid.DatabaseSQLite", [](const fs::path& p) { Database::open(p, true); }},
    };
    for (const auto& factory : factories)
        for (const std::string path : {"", ":memory:"}) {
            SCOPED_TRACE(std::string(factory.name) + " '" + path + "'");
            // The operation in the expected message comes from the row's name: "flat database
            // facade create" gives "create", and a name with another ending gives "open". A new
            // row must therefore end in the word its call reports.
            const std::string operation = std::string(factory.name).ends_with("create") ? "create" : "open";
            expectError(caught([&] { factory.call(path); }), factory.component, "DatabaseErrors", 2,
                        "the path '" + path +
                            "' names no file: SQLite keeps such a database only until it is closed (createInMemory "
                            "makes one in memory) [" + operation + "].");
        }
    // Both files are to be named ":memory:", so they need separate folders. With a folder in
    // front, the path is no longer SQLite's special name and a real file is made.
    fs::create_directory(folder / "flat");
    const fs::path commits = folder / ":memory:", flat = folder / "flat" / ":memory:";
    CommitDatabaseSQLite::create(commits, "")->close();
    DatabaseSQLite::create(flat, "")->close();
    EXPECT_TRUE(CommitDatabaseSQLite::isCompatible(commits));
    EXPECT_TRUE(DatabaseSQLite::isCompatible(flat));
    // The databases that made these files are closed by now, so a successful open shows that their
    // content went to disk and not into a database in memory.
    CommitDatabaseSQLite::open(commits, true)->close();
    DatabaseSQLite::open(flat, true)->close();
}

// Each refusal is checked by domain, code, message and component together, because a wrong file
// can be turned away at several stages: the path, the schema, the version or the codec. The files
// that are not to be opened must also come out unchanged.
TEST(CommitDatabaseSQLite, FactoriesRefuseWhatIsNotACommitDatabase) {
    TempFolder folder;
    const fs::path existing = folder / "existing.db";
    writeFile(existing, "keep me");
    // A database with the metadata, attachment and blob tables but no commit table. It is valid
    // SQLite and has a table in common with a commit database, so the schema check has to look for
    // the commit table to tell them apart.
    const fs::path flat = folder / "flat.db";
    {
        auto connection = SQLite::make(flat);
        connection->create(false);
        SQLiteTableMetadata::createTable(connection);
        SQLiteTableAttachment::createTable(connection);
        SQLiteTableBlob::createTable(connection);
    }
    // The call is kept as a function so that it runs inside `caught`, one case at a time. For the
    // metadata cases this includes building the altered file, so a failure there would show up as
    // a wrong error and not end the test.
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string component, domain;
        int64_t code;
        std::string message;
    };
    // A version that is present but old is refused by the commit database itself, with the
    // expected and the found version. A missing version, a missing codec name and an unknown codec
    // are refused by the helper, so those rows expect another component.
    const std::vector<Case> cases = {
        {"create over a file", [&] { CommitDatabaseSQLite::create(existing, ""); }, kComponent, "DatabaseErrors", 0,
         "file " + existing.native() + " exists [create]."},
        {"create over a folder", [&] { CommitDatabaseSQLite::create(folder.path(), ""); }, kComponent,
         "DatabaseErrors", 0, "file " + folder.path().native() + " exists [create]."},
        {"open a missing file", [&] { CommitDatabaseSQLite::open(folder / "missing.db", false); }, kComponent,
         "DatabaseErrors", 1, "no such file " + (folder / "missing.db").native() + " [open]."},
        {"open a flat database", [&] { CommitDatabaseSQLite::open(flat, true); }, kComponent,
         "SQLiteTableCommitErrors", 0, "The SQL schema of " + flat.native() + " is not compatible with commit [open]."},
        {"older version", [&] { CommitDatabaseSQLite::open(withRecord(folder, "Version", "1.1"), false); }, kComponent,
         "DatabaseErrors", 20, "expected database version 1.2, got 1.1 [open]."},
        {"no version", [&] { CommitDatabaseSQLite::open(withRecord(folder, "Version", ""), false); },
         "Korvid.SQLiteHelper", "SQLiteTableMetadataErrors", 0, "Metadata Version is missing."},
        {"unknown codec", [&] { CommitDatabaseSQLite::open(withRecord(folder, "CodecName", "Nope"), false); },
         "Korvid.SQLiteHelper", "SQLiteErrors", 10, "The codec Nope is not supported."},
        {"no codec", [&] { CommitDatabaseSQLite::open(withRecord(folder, "CodecName", ""), false); },
         "Korvid.SQLiteHelper", "SQLiteTableMetadataErrors", 0, "Metadata CodecName is missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Error e = caught(c.call);
        EXPECT_EQ(e.domain(), c.domain);
        EXPECT_EQ(e.code(), c.code);
        EXPECT_EQ(e.message(), c.message);
        EXPECT_EQ(e.component(), c.component);
    }
    // The refused create must not have truncated or rewritten the file in its way, so its bytes
    // are read back.
    std::ifstream kept(existing, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");

    writeFile(folder / "text.db", "a text file, long enough to fill an SQLite header and more\n");
    const fs::path commits = folder / "commits.db";
    CommitDatabaseSQLite::create(commits, "")->close();
    // Where open throws, isCompatible answers false: for a missing file, for a file that is not
    // SQLite and for a database without the commit table.
    EXPECT_FALSE(CommitDatabaseSQLite::isCompatible(folder / "missing.db"));
    EXPECT_FALSE(CommitDatabaseSQLite::isCompatible(folder / "text.db"));
    EXPECT_FALSE(CommitDatabaseSQLite::isCompatible(flat));
    EXPECT_TRUE(CommitDatabaseSQLite::isCompatible(commits));
    // The version is not looked at.
    EXPECT_TRUE(CommitDatabaseSQLite::isCompatible(withRecord(folder, "Version", "0.9")));
}

// Pins what a fresh database holds before anything is stored, in memory and on disk alike, so that
// a change to the set of tables or metadata records does not pass unnoticed.
TEST(CommitDatabaseSQLite, MetadataOfNewDatabases) {
    TempFolder folder;
    const auto memory = CommitDatabaseSQLite::createInMemory();
    EXPECT_EQ(memory->path(), "InMemory");
    EXPECT_EQ(memory->documentation(), "In Memory");
    // An empty documentation is replaced by a default text, while a given one is kept as it is, as
    // "notes" shows below. The database in memory has a text of its own.
    const auto file = CommitDatabaseSQLite::create(folder / "a.db", "");
    EXPECT_EQ(file->path(), folder / "a.db");
    EXPECT_EQ(file->documentation(), "not documented.");
    EXPECT_EQ(CommitDatabaseSQLite::create(folder / "b.db", "notes")->documentation(), "notes");
    for (const auto& database : {memory, file}) {
        EXPECT_EQ(database->codecName(), "StreamBinary");
        EXPECT_TRUE(database->uuid().isValid());
        EXPECT_EQ(database->definitionsHexDigest(), Definitions::make()->hexDigest());
        // Decoded anew on every call.
        EXPECT_NE(database->definitions(), database->definitions());
        EXPECT_EQ(SQLiteTableMetadata::ids(database->sqlite()),
                  (std::set<std::string>{"CodecName", "Definitions", "DefinitionsHexDigest", "Documentation", "UUID",
                                         "Version"}));
        EXPECT_EQ(database->sqlite()->tables(), (std::set<std::string>{"kr_blob", "kr_commit", "kr_metadata"}));
        EXPECT_EQ(database->dataVersion(), 1);
    }
    // The identifier is made per database, not per schema. Reopening the file gives the same one,
    // since it is read from the metadata.
    EXPECT_NE(memory->uuid(), file->uuid());
    // `file` is still open here, so this is a second connection to the same database, and a
    // read-only one.
    const auto reopened = CommitDatabaseSQLite::open(folder / "a.db", true);
    EXPECT_EQ(reopened->uuid(), file->uuid());
    // Compares pointers: opening resolves the stored codec name to the shared instance and does
    // not make another codec.
    EXPECT_EQ(reopened->codec(), StreamBinaryCodec::instance());
}

// The commit operations as every implementation must answer them.
TEST(CommitDatabaseSQLite, CommitOperations) {
    const auto database = CommitDatabaseSQLite::createInMemory();
    // On an empty database the sets and lists are empty, and the first and last ids have no value.
    // None of these look-ups throws.
    EXPECT_TRUE(database->commitIds().empty());
    EXPECT_TRUE(database->headCommitIds().empty());
    EXPECT_TRUE(database->commitDataAll().empty());
    EXPECT_FALSE(database->firstCommitId());
    EXPECT_FALSE(database->lastCommitId());

    const auto first = dataOf(CommitId(), "a", CommitType::Mutations, CommitId(), 5.0, 1);
    const CommitId a = idOf(first);
    EXPECT_TRUE(database->createCommitData(first));
    // The label and the timestamp differ from the stored record, but the id is the same, so the
    // answer is false. The checks below show that the earlier record stays untouched, with label
    // "a" and timestamp 5.0.
    EXPECT_FALSE(database->createCommitData(dataOf(CommitId(), "again", CommitType::Mutations, CommitId(), 9.0, 1)));
    EXPECT_EQ(database->commitHeader(a)->label(), "a");
    EXPECT_EQ(database->commitHeader(a)->timestamp(), 5.0);
    EXPECT_EQ(database->commitData(a)->data(), first->data());
    // For commits expected to be new: a false answer, which would mean the id was stored already,
    // fails the test here and not at a later look-up.
    const auto store = [&](const std::shared_ptr<CommitData>& data) {
        EXPECT_TRUE(database->createCommitData(data));
        return idOf(data);
    };
    // The history built here is a, then b and c on a, then d on b. Tags 2 and 3 keep b and c
    // apart, as their parent, type and data would otherwise be equal.
    const CommitId b = store(dataOf(a, "b", CommitType::Mutations, CommitId(), 6.0, 2));
    const CommitId c = store(dataOf(a, "c", CommitType::Mutations, CommitId(), 6.0, 3));
    // A Disable commit leaves its target a head; a Merge commit does not.
    const CommitId d = store(dataOf(b, "d", CommitType::Disable, c, 6.0));
    EXPECT_EQ(database->headCommitIds(), (std::set<CommitId>{c, d}));
    // b, c and d share the timestamp 6.0, so the time cannot settle which is last. The answer is
    // the one stored latest, and it moves to m once m is stored.
    EXPECT_EQ(database->lastCommitId(), d);
    const CommitId m = store(dataOf(d, "m", CommitType::Merge, c, 6.0));
    // m has d as parent and c as target, so it takes both heads away and is left as the single
    // one.
    EXPECT_EQ(database->headCommitIds(), (std::set<CommitId>{m}));
    EXPECT_EQ(database->childrenCommitIds(a), (std::set<CommitId>{b, c}));
    // d targets c as well, but as a Disable commit. Only the Merge counts as a nephew.
    EXPECT_EQ(database->nephewCommitIds(c), (std::set<CommitId>{m}));
    EXPECT_EQ(database->firstCommitId(), a);
    EXPECT_EQ(database->lastCommitId(), m);
    // In id order.
    const CommitId absent(KorvidTest::sequence20(9));
    // std::minmax returns references to its arguments. That is fine here because a and c are named
    // variables that outlive the pair; with temporaries the references would dangle.
    const auto [low, high] = std::minmax(a, c);
    // The absent id is left out of the answer without an error, so the result can be shorter than
    // the request: two records for three ids. A caller cannot match the two by position.
    const auto datas = database->commitDatas({absent, c, a});
    ASSERT_EQ(datas.size(), 2u);
    EXPECT_EQ(datas[0]->header()->commitId(), low);
    EXPECT_EQ(datas[1]->header()->commitId(), high);
    const auto sync = database->syncData({c, absent, a});
    EXPECT_EQ(sync->codecName(), "StreamBinary");
    EXPECT_EQ(sync->definitionsHexDigest(), database->definitionsHexDigest());
    ASSERT_EQ(sync->commitDatas().size(), 2u);
    EXPECT_EQ(sync->commitDatas()[1]->header()->commitId(), high);
    EXPECT_EQ(database->commitDataAll().size(), 5u);
    // m is a head with no children, so nothing refers to it when it goes. Afterwards the look-ups
    // answer null and do not throw.
    database->deleteCommit(m);
    EXPECT_FALSE(database->commitExists(m));
    EXPECT_EQ(database->commitHeader(m), nullptr);
    EXPECT_EQ(database->commitData(m), nullptr);
}

// A commit its readers would refuse is refused before it is stored: once
// stored, it would make every read of the history through it fail.
TEST(CommitDatabaseSQLite, CommitsThatWouldNotReadBackAreRefusedAndNothingIsStored) {
    CommitFixture fixture;
    const CommitId root = fixture.setText("", "root", 1, "kept");
    // The initializers in braces are evaluated from left to right, and this relies on it: "first"
    // must be stored before "last" can name it as its parent.
    const KorvidTest::HostileHistory history{root, fixture.setText("root", "first", 2, "one"),
                                             fixture.setText("first", "last", 3, "two"),
                                             KorvidTest::storeForeignConcept(fixture)};
    const auto storage = fixture.database->commitDatabasing();
    const auto codec = Codec::check(storage->codecName());
    // Taken after the whole history is stored, so that the comparison in the loop shows both that
    // no refused commit got in and that no honest one was lost.
    const std::set<CommitId> stored = storage->commitIds();
    for (const auto& c : KorvidTest::hostileCommits(fixture, codec, history)) {
        SCOPED_TRACE(c.name);
        KorvidTest::expectRefused(caught([&] { storage->createCommitData(c.commitData); }), kComponent, c);
        EXPECT_EQ(storage->commitIds(), stored);
    }
    // Rules out a store that refuses too much, or one that a refusal has left unusable.
    KorvidTest::expectHonestStepsWork(fixture, storage, history.last, 3);
    // The reset leaves the root alone, so the counts at the end of the test depend on just the two
    // commits stored from here on.
    storage->resetCommits();
    // Inside a transaction too, which the refusal leaves open and usable.
    storage->beginTransaction(TransactionMode::Deferred);
    // Which error a hostile commit gets has been compared in the loop above. Here it matters that
    // one is thrown while the caller's transaction is open, and that this same transaction can
    // still store and commit afterwards.
    const auto first = KorvidTest::hostileCommits(fixture, codec, history).at(1);
    EXPECT_THROW(storage->createCommitData(first.commitData), Error);
    const Blob note = KorvidTest::documentSetData(fixture, fixture.notes->runtimeId(), fixture.note("n"), codec);
    const auto honest =
        KorvidTest::commitRecord(codec, root, "note", CommitType::Mutations, CommitId::Invalid(), 2.0, note);
    EXPECT_TRUE(storage->createCommitData(honest));
    storage->commit();
    const CommitId child = honest->header()->commitId();
    // Stored outside the transaction, once `child` is committed. It switches off the root, which
    // is an ancestor of its parent, and so changes the state without removing a commit.
    const auto disable = KorvidTest::commitRecord(codec, child, "off", CommitType::Disable, root, 3.0, Blob());
    EXPECT_TRUE(storage->createCommitData(disable));
    // What was stored reads back, and so does every state through it.
    const auto facade = CommitDatabase::make(storage);
    // At `child` the state has two documents, the root's text and the note. At the Disable commit
    // the root's text is gone and the note alone is left, hence 2 and then 1.
    EXPECT_EQ(KorvidTest::stateDocuments(facade, child).size(), 2u);
    EXPECT_EQ(KorvidTest::stateDocuments(facade, disable->header()->commitId()).size(), 1u);
    EXPECT_EQ(CommitNode::build(facade)->children().size(), 1u);
}

// Over a line of commits on the root, with a side commit on the root stored
// right after it: a Merge of the side and the line's head, and isMergeable
// of the two, read the rows between them in one pass, not a row at a time;
// a Merge stored already is answered by one look-up.
TEST(CommitDatabaseSQLite, TheMergeCheckReadsTheRowsBetweenItsCommitsInOnePass) {
    // Long enough that a walk which reads a commit per statement goes far beyond the limit of 20
    // statements set below.
    constexpr int kLine = 300;
    CommitFixture fixture;
    const CommitId root = fixture.setText("", "root", 1, "root");
    const auto storage = std::static_pointer_cast<CommitDatabaseSQLite>(fixture.database->commitDatabasing());
    // The record is built twice, once for its id and once to be stored. Both give the same id
    // because it comes from the content. Tag 1 keeps the side apart from the line's first commit,
    // which has the same parent and tag 0.
    const CommitId side = idOf(dataOf(root, "side", CommitType::Mutations, CommitId::Invalid(), 2.0, 1));
    ASSERT_TRUE(storage->createCommitData(dataOf(root, "side", CommitType::Mutations, CommitId::Invalid(), 2.0, 1)));
    // line[0] is the root and line[i] the i-th commit after it, so the head is line[300]. The
    // commits carry equal data and differ by their parents alone.
    std::vector<CommitId> line{root};
    // One transaction for the whole line saves a commit to the database per record.
    storage->beginTransaction(TransactionMode::Deferred);
    for (int i = 0; i < kLine; ++i) {
        const auto data = dataOf(line.back(), "line", CommitType::Mutations, CommitId::Invalid(), 3.0);
        ASSERT_TRUE(storage->createCommitData(data));
        line.push_back(idOf(data));
    }
    storage->commit();
    const CommitId head = line.back();
    // Counts the statements run on this connection. It is reset before each measured call, so
    // building the history is not included.
    KorvidTest::StatementTrace trace(storage->sqlite()->handle());
    struct Case {
        const char* name;
        std::shared_ptr<CommitData> merge;
        // Empty when stored.
        std::string refusal;
    };
    const std::string unmergeable = "is not mergeable (one is the ancestor of the other).";
    // Both orders of each pair are tried, since the ancestor may be the parent or the target of
    // the Merge. The side and the head have just the root in common and can be merged; line[3]
    // lies below the head, so those two are refused.
    const std::vector<Case> cases = {
        {"a Merge of the side and the head", dataOf(side, "merge", CommitType::Merge, head, 4.0), ""},
        {"a Merge of the head and the side", dataOf(head, "merge", CommitType::Merge, side, 4.0), ""},
        {"a Merge of the head and an early ancestor", dataOf(head, "merge", CommitType::Merge, line[3], 4.0),
         unmergeable},
        {"a Merge of an early commit and the head", dataOf(line[3], "merge", CommitType::Merge, head, 4.0),
         unmergeable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.reset();
        if (c.refusal.empty()) {
            EXPECT_TRUE(storage->createCommitData(c.merge));
        } else {
            const Error refused = caught([&] { storage->createCommitData(c.merge); });
            EXPECT_NE(refused.message().find(c.refusal), std::string::npos) << refused.what();
        }
        // The limit holds for refused merges too, so finding an ancestor must not cost a statement
        // per commit either.
        EXPECT_LT(trace.count(), 20u);
        trace.reset();
        if (c.refusal.empty()) {
            // The id is looked up first, and finding it ends the call before the ancestry is
            // examined at all.
            EXPECT_FALSE(storage->createCommitData(c.merge));
            EXPECT_EQ(trace.count(), 1u);
        }
    }
    // The facade's walk asks for the rows below a commit with it.
    const auto facade = CommitDatabase::make(storage);
    // One limit covers the two questions together. The side is not on the line, so it can be
    // merged with line[299], whereas line[5] is an ancestor of line[299].
    trace.reset();
    EXPECT_TRUE(facade->isMergeable(side, line[kLine - 1]));
    EXPECT_FALSE(facade->isMergeable(line[kLine - 1], line[5]));
    EXPECT_LT(trace.count(), 20u);
}

// Over branches on the root, their rows interleaved, joined one by one by
// Merges into a head that reaches more of them than the walk follows in a
// short list: the store refuses a Merge exactly where the facade, walking
// commit by commit, finds one commit an ancestor of the other.
TEST(CommitDatabaseSQLite, TheMergeCheckAgreesWithTheFacadesWalkAcrossManyBranches) {
    // With 24 branches of 3 commits, the last merge reaches 72 branch commits and 23 merges
    // besides the root.
    constexpr int kBranches = 24;
    constexpr int kLength = 3;
    CommitFixture fixture;
    const CommitId root = fixture.setText("", "root", 1, "root");
    const auto storage = std::static_pointer_cast<CommitDatabaseSQLite>(fixture.database->commitDatabasing());
    const auto stored = [&](const std::shared_ptr<CommitData>& data) {
        EXPECT_TRUE(storage->createCommitData(data));
        return idOf(data);
    };
    // Hangs from the root and is never merged, which makes it the one commit here that can be
    // merged with the head of all the branches.
    const CommitId side = stored(dataOf(root, "side", CommitType::Mutations, CommitId::Invalid(), 2.0, 1));
    std::vector<std::vector<CommitId>> branches(kBranches, std::vector<CommitId>{root});
    // The step is the outer loop, so the rows of the branches alternate: the first commits of all
    // 24, then the second ones, and so on. A branch's commits are therefore not neighbours in the
    // table. Tags 2 to 25 keep the first commits apart from each other and from the side, which
    // has tag 1.
    for (int step = 0; step < kLength; ++step)
        for (int b = 0; b < kBranches; ++b)
            branches[b].push_back(stored(dataOf(branches[b].back(), "branch", CommitType::Mutations,
                                                CommitId::Invalid(), 3.0, static_cast<uint8_t>(b + 2))));
    // merges[0] is no merge but the tip of branch 0. From there on merges[k] joins branch k, so
    // merges[3] reaches branches 0 to 3 and the last entry reaches all of them.
    std::vector<CommitId> merges{branches[0].back()};
    for (int b = 1; b < kBranches; ++b)
        merges.push_back(stored(dataOf(merges.back(), "merge", CommitType::Merge, branches[b].back(), 4.0)));
    // Grows from a tip that was merged long before and is stored after the head. It shares branch
    // 7 with the head, yet neither is an ancestor of the other.
    const CommitId late = stored(dataOf(branches[7].back(), "late", CommitType::Mutations, CommitId::Invalid(), 5.0));
    // Nine commits give 72 ordered pairs. They cover ancestors near and far, both directions, and
    // pairs that are related just through the root.
    const std::vector<std::pair<const char*, CommitId>> commits = {
        {"root", root},
        {"side", side},
        {"first of branch 5", branches[5][1]},
        {"tip of branch 5", branches[5].back()},
        {"tip of branch 20", branches[20].back()},
        {"tip of the last branch", branches[kBranches - 1].back()},
        {"an early merge", merges[3]},
        {"the head", merges.back()},
        {"a late commit on branch 7", late},
    };
    const auto facade = CommitDatabase::make(storage);
    const std::string unmergeable = "is not mergeable (one is the ancestor of the other).";
    for (const auto& [parentName, parent] : commits)
        for (const auto& [targetName, target] : commits) {
            // A commit merged with itself is not what this test compares.
            if (parent == target)
                continue;
            SCOPED_TRACE(std::string(parentName) + " and " + targetName);
            const bool mergeable = facade->isMergeable(parent, target);
            // Each trial runs in a transaction that is rolled back, whether the Merge was stored
            // or refused, so that every pair is judged on the same history.
            storage->beginTransaction(TransactionMode::Immediate);
            const auto merge = dataOf(parent, "merge", CommitType::Merge, target, 6.0);
            if (mergeable) {
                EXPECT_TRUE(storage->createCommitData(merge));
            } else {
                const Error refused = caught([&] { storage->createCommitData(merge); });
                EXPECT_NE(refused.message().find(unmergeable), std::string::npos) << refused.what();
            }
            storage->rollback();
        }
    // The walk's answers themselves, for a few of them.
    EXPECT_FALSE(facade->isMergeable(merges.back(), branches[5][1]));
    // Without direct answers for a few pairs, the loop would also pass if the store and the facade
    // were wrong in the same way.
    EXPECT_TRUE(facade->isMergeable(merges.back(), side));
    EXPECT_TRUE(facade->isMergeable(late, merges.back()));
    // merges[3] reaches branches 0 to 3, so the tip of branch 20 is unknown to it and the two can
    // be merged.
    EXPECT_TRUE(facade->isMergeable(merges[3], branches[20].back()));
}

// The definitions a commit is checked with are those read last, read again
// when a commit does not pass with them: another connection extended them.
TEST(CommitDatabaseSQLite, CommitsAreCheckedWithTheDefinitionsStoredNow) {
    TempFolder folder;
    // This connection stores the root first and so has read the definitions once, before they
    // change.
    CommitFixture fixture(CommitDatabase::create(folder / "c.db", ""));
    const CommitId root = fixture.setText("", "root", 1, "kept");
    const auto storage = fixture.database->commitDatabasing();
    const auto codec = Codec::check(storage->codecName());
    // Holds only what is to be added; the extension keeps what the database already has. The
    // concept comes first because the attachment is declared on it.
    auto later = Definitions::make();
    const auto item = later->createConcept(KorvidTest::kApp, "Item", "");
    const auto added = later->createAttachment(KorvidTest::kApp, "added", item, KorvidTest::str(), "");
    // Goes through a second connection, so nothing tells the fixture's database that its
    // definitions are out of date.
    CommitDatabaseSQLite::open(folder / "c.db", false)->extendDefinitions(later);
    // The data names an attachment that the fixture's connection has not read yet. With the
    // definitions it read before, the commit would not decode, so storing it depends on reading
    // them again.
    const Blob data = KorvidTest::documentSetData(fixture, added->runtimeId(), CommitFixture::text("new"), codec);
    EXPECT_TRUE(storage->createCommitData(
        KorvidTest::commitRecord(codec, root, "added", CommitType::Mutations, CommitId::Invalid(), 2.0, data)));
}

TEST(CommitDatabaseSQLite, NullRecordsAreRefusedBeforeAnyWrite) {
    const auto database = CommitDatabaseSQLite::createInMemory();
    // A valid blob that stands in front of the null one. If records were checked while being
    // written, this one would be stored before the null was met, and the check that no blob ids
    // exist would fail.
    const auto blob = BlobData::make(blobIdOf(1), BlobLayout(), Blob{1, 2});
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string operation;
    };
    const std::vector<Case> cases = {
        {"commit data", [&] { database->createCommitData(nullptr); }, "createCommitData"},
        {"header", [&] { database->createCommitData(CommitData::make(nullptr, Blob{1})); }, "createCommitData"},
        {"blob data", [&] { database->createBlobs({blob, nullptr}); }, "createBlobs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(caught(c.call), kComponent, "ContainerErrors", 0, "Unexpected null value [" + c.operation + "].");
        // The refusal comes before a transaction is begun, or at least leaves none open behind it.
        EXPECT_FALSE(database->inTransaction());
    }
    EXPECT_TRUE(database->blobIds().empty());
    EXPECT_TRUE(database->commitIds().empty());
}

// createBlobs and extendDefinitions begin a transaction themselves, so they cannot run inside the
// caller's. They refuse at that point and must neither end the caller's transaction nor leave one
// of their own.
TEST(CommitDatabaseSQLite, OperationsWithTransactionsOfTheirOwn) {
    CommitFixture f;
    const auto database = std::static_pointer_cast<CommitDatabaseSQLite>(f.database->commitDatabasing());
    const auto first = BlobData::make(blobIdOf(1), BlobLayout(), Blob{1, 2});
    const auto second = BlobData::make(blobIdOf(2), BlobLayout(), Blob{3});
    // The answer holds the ids newly stored, not the ids given: the same blob again gives an empty
    // set and no error.
    EXPECT_EQ(database->createBlobs({first, second}), (std::set<BlobId>{blobIdOf(1), blobIdOf(2)}));
    EXPECT_EQ(database->createBlobs({first}), std::set<BlobId>{});
    EXPECT_FALSE(database->inTransaction());

    // Both refuse the caller's transaction and leave it open.
    database->beginTransaction(TransactionMode::Deferred);
    expectError(caught([&] { database->extendDefinitions(f.definitions); }), kComponent, "SQLiteErrors", 20,
                "Start a transaction while a transaction is already in progress [extendDefinitions].");
    EXPECT_TRUE(database->inTransaction());
    const Error nested = caught([&] { database->createBlobs({BlobData::make(blobIdOf(3), BlobLayout(), Blob{})}); });
    EXPECT_EQ(nested.domain(), "SQLiteErrors");
    EXPECT_TRUE(database->inTransaction());
    database->rollback();
    // The refused call wrote nothing.
    EXPECT_EQ(database->blobInfo(blobIdOf(3)), nullptr);

    // Extending with what is held adds nothing; a conflict changes nothing.
    const std::string digest = database->definitionsHexDigest();
    EXPECT_EQ(database->extendDefinitions(f.definitions).count(), 0u);
    EXPECT_EQ(database->definitionsHexDigest(), digest);
    // Declares a structure with the name Note, which the fixture has as well, but with a different
    // field. Two definitions of one name cannot be joined, and the digest compared below shows
    // that no part of the attempt was kept.
    auto conflicting = Definitions::make();
    KorvidTest::createStructure(*conflicting, KorvidTest::kApp, "Note", {{"other", KorvidTest::i64()}});
    EXPECT_ANY_THROW(database->extendDefinitions(conflicting));
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(database->definitionsHexDigest(), digest);

    // The value 3 is no valid mode, and the SQLite layer refuses it, not the commit database,
    // hence the other component.
    expectError(caught([&] { database->beginTransaction(static_cast<TransactionMode>(3)); }), "Korvid.SQLite",
                "SQLiteErrors", 23, "Invalid transaction mode 3 [beginTransaction].");
}

TEST(CommitDatabaseSQLite, UnknownBlobIdsAreTheUnfrozenAndTheMissing) {
    const auto database = CommitDatabaseSQLite::createInMemory();
    database->createBlob(blobIdOf(1), BlobLayout(), Blob{1});
    // A blob made this way exists but can still be written to until it is frozen. Until then it
    // counts as unknown, just like id 3, which was never created. A blob stored with its bytes is
    // known at once.
    database->createZeroBlob(blobIdOf(2), BlobLayout(), 4);
    EXPECT_EQ(database->unknownBlobIds({}), std::set<BlobId>{});
    EXPECT_EQ(database->unknownBlobIds({blobIdOf(1), blobIdOf(2), blobIdOf(3)}),
              (std::set<BlobId>{blobIdOf(2), blobIdOf(3)}));
    database->freezeBlob(blobIdOf(2));
    EXPECT_EQ(database->unknownBlobIds({blobIdOf(1), blobIdOf(2)}), std::set<BlobId>{});
}

// A reset keeps the first commit; the blobs it uses stay, the others go,
// unless it uses none (then all stay).
TEST(CommitDatabaseSQLite, ResetKeepsTheFirstCommitAndItsBlobs) {
    // In both runs the second commit uses `other`, so a blob's use by a commit that the reset
    // drops does not protect it. With a first commit that uses `used`, `other` goes; with one that
    // uses no blob, both stay.
    for (const bool firstUsesABlob : {false, true}) {
        SCOPED_TRACE(firstUsesABlob);
        CommitFixture f;
        const BlobId used = f.database->createBlob(BlobLayout(), Blob{1, 2, 3});
        const BlobId other = f.database->createBlob(BlobLayout(), Blob{4});
        f.mutate("", "first", [&](CommitMutableState& s) {
            auto document = f.note("one");
            if (firstUsesABlob)
                document->set("picture", ValueBlobId::make(used));
            s.set(f.notes, f.key(1), document);
        });
        f.mutate("first", "second", [&](CommitMutableState& s) {
            auto document = f.note("two");
            document->set("picture", ValueBlobId::make(other));
            s.set(f.notes, f.key(1), document);
        });
        // Called on the storage directly, after the two commits were made through the facade.
        f.database->commitDatabasing()->resetCommits();
        EXPECT_EQ(f.database->commitIds(), std::set<CommitId>{f["first"]});
        EXPECT_EQ(f.database->blobIds(),
                  firstUsesABlob ? std::set<BlobId>{used} : (std::set<BlobId>{used, other}));
    }
}

TEST(CommitDatabaseSQLite, ReadOnlyAndClosed) {
    TempFolder folder;
    const fs::path path = folder / "c.db";
    const auto first = dataOf(CommitId(), "a", CommitType::Mutations, CommitId(), 1.0);
    // The database is a temporary, so the file is not held open by its maker when it is opened
    // read-only below.
    CommitDatabaseSQLite::create(path, "")->createCommitData(first);
    const auto readOnly = CommitDatabaseSQLite::open(path, true);
    EXPECT_EQ(readOnly->commitIds(), std::set<CommitId>{idOf(first)});
    // The record is valid and its parent is stored, so no check of the commit itself refuses it.
    // The error is SQLite's own, from the attempt to write.
    const Error write = caught([&] {
        readOnly->createCommitData(dataOf(idOf(first), "b", CommitType::Mutations, CommitId(), 2.0));
    });
    EXPECT_EQ(write.domain(), "SQLiteErrors");
    EXPECT_NE(write.message().find("readonly"), std::string::npos) << write.message();

    readOnly->close();
    EXPECT_TRUE(readOnly->isClosed());
    // After close, reads fail in the table classes, so the expected component is the table's and
    // not the commit database's.
    expectError(caught([&] { readOnly->commitIds(); }), "Korvid.SQLiteTableCommit", "SQLiteErrors", 1,
                "The database in closed [commitIds]");
    expectError(caught([&] { readOnly->blobIds(); }), "Korvid.SQLiteTableBlob ", "SQLiteErrors", 1,
                "The database in closed [ids]");
}

namespace {

// A file commit database whose write lock another connection holds while
// `body` runs, the file's own connection waiting for it not at all.
void whileAnotherHoldsTheWriteLock(const fs::path& path, const std::function<void(CommitDatabaseSQLite&)>& body) {
    // Opened before the lock is taken. With a wait of 0 a call that needs the write lock fails at
    // once as busy, which lets `body` tell the calls that ask for the lock from those that do not.
    const auto impatient = CommitDatabaseSQLite::open(path, false, 0);
    const auto holder = CommitDatabaseSQLite::open(path, false);
    // Immediate takes the write lock right at the start. A Deferred transaction would take it at
    // its first write, and there is none here.
    holder->beginTransaction(TransactionMode::Immediate);
    body(*impatient);
    holder->commit();
}

// Both the domain and the code are compared, since codes are numbered per domain.
bool isBusy(const Error& error) {
    return error.domain() == SQLiteErrors::domain &&
           error.code() == static_cast<int64_t>(SQLiteErrors::Code::databaseBusy);
}

} // namespace

// Every check that no other connection's write can change (the record, the
// id's hash, a Merge's ancestry, the decoding of a Mutations commit's data)
// runs before the write lock: a commit they refuse is refused while another
// connection holds the lock, and only the links and the insert wait for it.
TEST(CommitDatabaseSQLiteLock, WhatTheRecordAndTheDataTellIsAskedBeforeTheWriteLock) {
    TempFolder folder;
    const fs::path path = folder / "locked.db";
    // The file is created first and opened by the fixture afterwards, so that further connections
    // can share it.
    CommitDatabaseSQLite::create(path, "");
    CommitFixture fixture(CommitDatabase::open(path, false));
    const CommitId root = fixture.setText("", "root", 1, "kept");
    const KorvidTest::HostileHistory history{root, fixture.setText("root", "first", 2, "one"),
                                             fixture.setText("first", "last", 3, "two"),
                                             KorvidTest::storeForeignConcept(fixture)};
    const auto codec = StreamBinaryCodec::instance();
    const Blob note = KorvidTest::documentSetData(fixture, fixture.notes->runtimeId(), fixture.note("n"), codec);
    const auto honest =
        KorvidTest::commitRecord(codec, root, "note", CommitType::Mutations, CommitId::Invalid(), 2.0, note);
    // Counts the refusals given while the lock was held elsewhere. Without it the loop could pass
    // with few such cases or none.
    std::size_t refusedUnlocked = 0;
    whileAnotherHoldsTheWriteLock(path, [&](CommitDatabaseSQLite& storage) {
        for (const auto& c : KorvidTest::hostileCommits(fixture, codec, history)) {
            SCOPED_TRACE(c.name);
            const Error error = caught([&] { storage.createCommitData(c.commitData); });
            // A link not stored is asked under the lock: a head may be
            // deleted meanwhile. A Merge's are asked before it too.
            const bool link = c.domain == "CommitErrors" && c.code == 0 &&
                              c.commitData->header()->commitType() != CommitType::Merge;
            if (link) {
                EXPECT_TRUE(isBusy(error)) << error.message();
                continue;
            }
            // An error other than busy, received now, shows that the check ran without waiting for
            // the lock.
            KorvidTest::expectRefused(error, kComponent, c);
            ++refusedUnlocked;
        }
        // What passes them waits for the lock, and one stored already does not.
        EXPECT_TRUE(isBusy(caught([&] { storage.createCommitData(honest); })));
        // The look-up by id needs no write lock, so a commit stored already is answered false even
        // now. The fixture's own connection can read the record as well, because the holder blocks
        // writers and not readers.
        EXPECT_FALSE(storage.createCommitData(fixture.database->commitDatabasing()->commitData(root)));
    });
    EXPECT_GT(refusedUnlocked, 10u);
    // The holder has committed by now, so the commit that was busy before is stored. The lock was
    // the one thing that stood in its way.
    EXPECT_TRUE(CommitDatabaseSQLite::open(path, false)->createCommitData(honest));
}

// Opt-in (KORVID_LARGE_TESTS=1; about 1 GiB resident, 10 s): a peer that
// stores Mutations commits of 64 MiB in a loop holds the write lock for
// each one's insert alone, so an honest writer beside it waits no longer
// than such an insert takes by itself, not for the peer's hash and decode.
// Prints the figures.
TEST(CommitDatabaseSQLiteLockLarge, APeersLargeCommitsHoldTheWriteLockOnlyForTheirInsert) {
    const char* enabled = std::getenv("KORVID_LARGE_TESTS");
    if (enabled == nullptr || std::string(enabled) != "1")
        GTEST_SKIP() << "set KORVID_LARGE_TESTS=1 to store commits of 64 MiB beside an honest writer";
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    TempFolder folder;
    const fs::path path = folder / "shared.db";
    CommitDatabaseSQLite::create(path, "");
    CommitFixture fixture(CommitDatabase::open(path, false));
    const CommitId root = fixture.setText("", "root", 1, "root");
    const auto codec = StreamBinaryCodec::instance();
    // 64 MiB of whole-text sets, each of its own instance.
    std::vector<std::shared_ptr<ValueOpcode>> opcodes;
    // A set is reckoned at 90 bytes, its 40 of text and 50 for the rest, so the loop makes about
    // 745,000 of them. The estimate need not be exact, since the size of the encoded data is
    // asserted afterwards.
    const std::string text(40, 't');
    for (std::size_t bytes = 0; bytes < (std::size_t(64) << 20); bytes += text.size() + 50)
        opcodes.push_back(ValueOpcodeDocumentSet::make(
            ValueOpcodeKey(fixture.texts->runtimeId(), UUId::create(), fixture.item->runtimeId()),
            CommitFixture::text(text)));
    const Blob data = ValueOpcodeEncoder::encode(opcodes, codec);
    // Only the encoded bytes are needed from here on, and the opcodes would keep a large amount of
    // memory for the rest of the test.
    opcodes.clear();
    ASSERT_GE(data.size(), std::size_t(64) << 20);
    // The same data serves each large commit; the parent makes the ids differ.
    const auto large = [&](const CommitId& parent) {
        return KorvidTest::commitRecord(codec, parent, "large", CommitType::Mutations, CommitId::Invalid(), 1.0, data);
    };

    // One such insert alone, in its own transaction as a store takes it.
    const auto alone = CommitDatabaseSQLite::open(path, false);
    CommitId last = root;
    // The record is built, and so hashed, before the clock starts, and the table is called
    // directly without the checks of the commit database. What is timed is the transaction with
    // its insert and commit. The slower of two runs is kept as the measure.
    Clock::duration insertAlone{};
    for (int i = 0; i < 2; ++i) {
        const auto record = large(last);
        const auto started = Clock::now();
        alone->sqlite()->transaction(TransactionMode::Immediate,
                                     [&] { SQLiteTableCommit::createCommitData(alone->sqlite(), record); });
        insertAlone = std::max(insertAlone, Clock::now() - started);
        last = record->header()->commitId();
    }
    const auto whole = large(last);
    const auto started = Clock::now();
    ASSERT_TRUE(alone->createCommitData(whole));
    // The whole store, checks included. It is printed for comparison with the bare insert and not
    // tested.
    const Clock::duration storeAlone = Clock::now() - started;
    last = whole->header()->commitId();

    // Shared with the peer's thread, so both are atomic: `stop` goes to the peer and `stored`
    // comes back from it.
    std::atomic<bool> stop{false};
    std::atomic<int> stored{0};
    // The peer opens a connection of its own and extends its own line of commits from a copy of
    // `last`. The rest is captured by reference, so the thread must be joined before these
    // variables go. No ASSERT may stand between here and the join: it would return with the thread
    // still joinable, and that ends the process.
    std::thread peer([&, parent = last]() mutable {
        const auto database = CommitDatabaseSQLite::open(path, false);
        while (!stop) {
            const auto record = large(parent);
            database->createCommitData(record);
            parent = record->header()->commitId();
            ++stored;
        }
    });
    // The honest writes begin once the peer has stored a commit, so that they really compete with
    // it. This one deadline also bounds the loop of writes below.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (stored == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Clock::duration longest{};
    std::string parent = "root";
    for (int i = 0; i < 12 && Clock::now() < deadline; ++i) {
        // Pauses of 0, 37, 74, 111 and 148 ms in turn, so that the writes fall at different points
        // of the peer's cycle and not always in step with it.
        std::this_thread::sleep_for(std::chrono::milliseconds(37 * (i % 5)));
        const std::string label = "honest " + std::to_string(i);
        const auto begun = Clock::now();
        // The honest commits form a line of their own on the root. They share no parent with the
        // peer's commits, and the lock is all that the two writers contend for.
        fixture.setText(parent, label, static_cast<uint8_t>(10 + i), label);
        longest = std::max(longest, Clock::now() - begun);
        parent = label;
    }
    // Must be set before the join, as the peer loops until it sees it. It looks between commits,
    // so one already begun is finished first.
    stop = true;
    peer.join();
    std::printf("insert alone %.3f s, store alone %.3f s, peer commits %d, longest honest wait %.3f s\n",
                seconds(insertAlone), seconds(storeAlone), stored.load(), seconds(longest));
    // One commit may have been stored before the first honest write. A second shows that the peer
    // went on storing.
    EXPECT_GE(stored.load(), 2);
    // The allowance scales with the machine: a bare insert of 0.3 s permits a wait of up to 0.85
    // s. If the peer held the lock during its hash and decode as well, the wait would grow with
    // those.
    EXPECT_LT(longest, insertAlone * 2 + std::chrono::milliseconds(250));
}

} // namespace KORVID_UNITY_ID
