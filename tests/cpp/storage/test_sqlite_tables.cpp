// Tests of the SQLite tables: metadata, attachment and commit rows, and operations on a closed database.
#include "Korvid_Codec.h"
#include "Korvid_DatabaseMetadataKeys.h"
#include "Korvid_Definitions.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteHelper.h"
#include "Korvid_SQLiteTableAttachment.h"
#include "Korvid_SQLiteTableCommit.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_StringHelper.h"

#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
using KorvidTest::memoryDatabase;
using KorvidTest::scalar;

namespace {

// The tables take and return Blob values, so the tests turn literals into bytes here, both for
// what they write and for what they expect back.
Blob bytesOf(const std::string& text) { return StringHelper::toBytes(text); }

// Writes the full set of metadata records in one exclusive transaction and commits it, so the
// caller gets a connection with no transaction open. Tests call it again whenever they need an
// undamaged file, since a changed record would otherwise carry over into the next check.
std::shared_ptr<SQLite> newMetadataFile(const std::string& documentation) {
    auto connection = memoryDatabase();
    connection->beginTransaction(TransactionMode::Exclusive);
    SQLiteHelper::writeMetadata(connection, Definitions::make(), documentation, StreamBinaryCodec::instance());
    connection->commit();
    return connection;
}

// Fills the whole id with one byte value, so commitIdOf(1) is twenty bytes of 0x01. Small numbers
// then name commits in a readable way, and the same number gives an equal id each time. The tests
// start at 1, because commitOf reads 0 as "no commit".
CommitId commitIdOf(uint8_t n) {
    CommitId::Bytes bytes{};
    bytes.fill(n);
    return CommitId(bytes);
}

// Builds a commit from small numbers instead of ids. A parent or target of 0 becomes
// CommitId::Invalid(), the mark for a root commit or for a commit that refers to no other. For
// example, commitOf(2, 1, CommitType::Disable, 1, 11.0) is commit 2, made on commit 1 and aimed at
// commit 1, with the default label and empty data.
std::shared_ptr<CommitData> commitOf(uint8_t id, uint8_t parent, CommitType type, uint8_t target, double time,
                                     const std::string& label = "label", Blob data = {}) {
    return CommitData::make(CommitHeader::make(commitIdOf(id), parent == 0 ? CommitId::Invalid() : commitIdOf(parent),
                                               label, type,
                                               target == 0 ? CommitId::Invalid() : commitIdOf(target), time),
                            std::move(data));
}

} // namespace

TEST(StorageMetadata, RecordsOfANewFile) {
    const auto connection = newMetadataFile("");
    // The ids are compared as a whole set, so a record that is added, renamed or left out by
    // writeMetadata fails here.
    EXPECT_EQ(SQLiteTableMetadata::ids(connection),
              (std::set<std::string>{"CodecName", "Definitions", "DefinitionsHexDigest", "Documentation", "UUID",
                                     "Version"}));
    EXPECT_EQ(SQLiteHelper::codecName(connection), "StreamBinary");
    // An empty documentation text is not stored as such: the reader gets a fixed phrase instead.
    // The second file below shows that a text that is not empty comes back unchanged.
    EXPECT_EQ(SQLiteHelper::documentation(connection), "not documented.");
    EXPECT_EQ(SQLiteHelper::version(connection), "1.2");
    EXPECT_EQ(SQLiteHelper::codec(connection), StreamBinaryCodec::instance());
    EXPECT_EQ(SQLiteHelper::definitionsHexDigest(connection), Definitions::make()->hexDigest());
    // The UUID record holds the encoded text of the id, not its raw bytes, so the bytes read as a
    // string equal encoded().
    EXPECT_EQ(StringHelper::fromBytes(SQLiteHelper::checkMetadata(connection, "UUID")),
              SQLiteHelper::uuid(connection).encoded());
    // There is no result to compare: the call passes by not throwing, and an exception would fail
    // the test.
    SQLiteHelper::checkVersion(connection, "Korvid.Caller", "open");
    const auto first = SQLiteHelper::definitions(connection);
    const auto second = SQLiteHelper::definitions(connection);
    // The handles are compared, not the contents: each read decodes a separate registry, so two
    // callers do not share one object. The next check compares the contents.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isEqual(Definitions::make()));

    // Two files: different identities, the same digest of the empty registry.
    const auto other = newMetadataFile("doc");
    EXPECT_EQ(SQLiteHelper::documentation(other), "doc");
    // The identity is drawn anew for each file while the digest depends on the definitions alone,
    // so two files with different documentation can still have equal digests.
    EXPECT_NE(SQLiteHelper::uuid(other), SQLiteHelper::uuid(connection));
    EXPECT_EQ(SQLiteHelper::definitionsHexDigest(other), SQLiteHelper::definitionsHexDigest(connection));
}

TEST(StorageMetadata, SetKeepsTheRowAndReplacesTheValue) {
    const auto connection = memoryDatabase();
    EXPECT_FALSE(SQLiteTableMetadata::has(connection, "k"));
    // A missing key gives nullopt, which a caller can tell from a stored empty value: the last
    // round of the loop below expects an optional that holds an empty blob.
    EXPECT_EQ(SQLiteTableMetadata::get(connection, "k"), std::nullopt);
    // Deleting a key that is not there does nothing and must not throw.
    SQLiteTableMetadata::del(connection, "k");
    SQLiteTableMetadata::set(connection, "k", bytesOf("medium"));
    // The row id is taken after the first set and compared after each later one. Deleting and
    // inserting again could give the value another row, so an equal id shows that the row itself
    // was kept.
    const auto rowId = connection->rowId("kr_metadata", "identifier", "k");
    // The value goes from 6 bytes to 31, then to 1 and then to 0, so the replacement has to grow
    // it, shrink it and empty it without leaving old bytes behind.
    for (const char* value : {"a much longer value than before", "s", ""}) {
        SCOPED_TRACE(value);
        SQLiteTableMetadata::set(connection, "k", bytesOf(value));
        EXPECT_EQ(connection->rowId("kr_metadata", "identifier", "k"), rowId);
        EXPECT_EQ(SQLiteTableMetadata::get(connection, "k"), std::optional<Blob>(bytesOf(value)));
    }
    EXPECT_TRUE(SQLiteTableMetadata::has(connection, "k"));
    SQLiteTableMetadata::del(connection, "k");
    EXPECT_FALSE(SQLiteTableMetadata::has(connection, "k"));
}

// Each case damages one new file with tamper, runs one reader on it and compares the resulting
// error in full: component, domain, code and message.
TEST(StorageMetadata, ReaderFailures) {
    const std::string helper = "Korvid.SQLiteHelper";
    struct Case {
        const char* label;
        std::function<void(const std::shared_ptr<SQLite>&)> tamper;
        std::function<void(const std::shared_ptr<SQLite>&)> read;
        // The component depends on the reader: a version mismatch is reported under the name the
        // caller passed to checkVersion, the other failures here under the helper's own name. A
        // missing Version record belongs to the second group, even though it is found by
        // checkVersion.
        std::string component;
        std::string domain;
        int64_t code;
        std::string message;
    };
    // The returned function runs long after this call, when the loop reaches its case. It
    // therefore captures by value: key and text refer to temporaries that are gone by then, and
    // [=] copies the strings themselves.
    auto setText = [](const std::string& key, const std::string& text) {
        return [=](const std::shared_ptr<SQLite>& c) { SQLiteTableMetadata::set(c, key, bytesOf(text)); };
    };
    // Removes several records at once, so that a case can show which of two missing records a
    // reader asks for first.
    auto drop = [](std::vector<std::string> keys) {
        return [=](const std::shared_ptr<SQLite>& c) {
            for (const auto& key : keys)
                SQLiteTableMetadata::del(c, key);
        };
    };
    // The three readers below discard their results, because only the error they raise is of
    // interest.
    auto checkVersion = [](const std::shared_ptr<SQLite>& c) {
        SQLiteHelper::checkVersion(c, "Korvid.Caller", "open");
    };
    auto codec = [](const std::shared_ptr<SQLite>& c) {
        SQLiteHelper::codec(c);
    };
    // Reading the definitions needs two records, the encoded registry and the name of the codec
    // that decodes it, so it can fail on either of them.
    auto definitions = [](const std::shared_ptr<SQLite>& c) {
        SQLiteHelper::definitions(c);
    };
    // The version is compared as text, not as a number: "1.20" is refused although it equals 1.2
    // in value, and so is "1.2 " with its trailing blank, which shows as two spaces in the
    // message. Codec names are case sensitive in the same way. The case "both missing" fixes the
    // order of the lookups: Definitions is asked for before the codec, so its absence is the one
    // reported.
    const std::vector<Case> cases = {
        {"version 1.20", setText("Version", "1.20"), checkVersion, "Korvid.Caller", "DatabaseErrors", 20,
         "expected database version 1.2, got 1.20 [open]."},
        {"version with a blank", setText("Version", "1.2 "), checkVersion, "Korvid.Caller", "DatabaseErrors", 20,
         "expected database version 1.2, got 1.2  [open]."},
        {"version missing", drop({"Version"}), checkVersion, helper, "SQLiteTableMetadataErrors", 0,
         "Metadata Version is missing."},
        {"codec in other case", setText("CodecName", "streambinary"), codec, helper, "SQLiteErrors", 10,
         "The codec streambinary is not supported."},
        {"codec unknown, definitions", setText("CodecName", "Json"), definitions, helper, "SQLiteErrors", 10,
         "The codec Json is not supported."},
        {"both missing", drop({"Definitions", "CodecName"}), definitions, helper, "SQLiteTableMetadataErrors", 0,
         "Metadata Definitions is missing."},
        {"uuid missing", drop({"UUID"}),
         [](const auto& c) {
             SQLiteHelper::uuid(c);
         },
         helper, "SQLiteTableMetadataErrors", 0, "Metadata UUID is missing."},
        {"documentation missing", drop({"Documentation"}),
         [](const auto& c) {
             SQLiteHelper::documentation(c);
         },
         helper, "SQLiteTableMetadataErrors", 0, "Metadata Documentation is missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new file for each case keeps the damage of one from hiding or causing the failure of
        // another.
        const auto connection = newMetadataFile("");
        c.tamper(connection);
        expectError(caught([&] { c.read(connection); }), c.component, c.domain, c.code, c.message);
    }
    // The other two codecs are accepted.
    for (const auto& name : {"StreamRaw", "StreamTokenBinary"}) {
        const auto connection = newMetadataFile("");
        setText("CodecName", name)(connection);
        // The stored name alone decides the codec: the file was written with StreamBinary and only
        // its CodecName record was changed, yet the helper returns what Codec::query gives for the
        // new name.
        EXPECT_EQ(SQLiteHelper::codec(connection), Codec::query(name));
    }
    // A "UUID" record that is no UUId fails as the parser does.
    const auto connection = newMetadataFile("");
    setText("UUID", "not-a-uuid")(connection);
    // The record exists, so this is not the "missing" error. Only the type is checked here, not
    // the wording.
    EXPECT_THROW(SQLiteHelper::uuid(connection), Error);
}

// The registry and its digest are two records that must change together. If only the first were
// rewritten, the digest would go on describing the old registry.
TEST(StorageMetadata, WriteDefinitionsRewritesBothRecords) {
    const auto connection = newMetadataFile("");
    auto definitions = Definitions::make();
    // The concept makes this registry differ from the empty one already in the file. Without it
    // both checks below would hold even if nothing had been written.
    definitions->createConcept(NameSpace(UUId::create(), "Shop"), "Customer", "");
    // The codec is the one named by the file's CodecName record, which is what definitions() uses
    // to decode the bytes again.
    SQLiteHelper::writeDefinitions(connection, StreamBinaryCodec::instance(), definitions);
    EXPECT_EQ(SQLiteHelper::definitionsHexDigest(connection), definitions->hexDigest());
    EXPECT_TRUE(SQLiteHelper::definitions(connection)->isEqual(definitions));
}

// A document is found by its attachment id together with a pair of ids. The test varies one part
// at a time, to show that each belongs to the address of the row.
TEST(StorageAttachment, DocumentsByAttachmentAndKey) {
    const auto connection = memoryDatabase();
    const UUId attachment = UUId::create();
    const UUId otherAttachment = UUId::create();
    const UUId instance = UUId::create();
    const SQLiteTableAttachment::Key key{instance, UUId::create()};
    // Shares the first id with key and differs only in the second, so a lookup that ignored the
    // second half would mix up the two documents.
    const SQLiteTableAttachment::Key otherConcept{instance, UUId::create()};
    EXPECT_TRUE(SQLiteTableAttachment::keys(connection, attachment).empty());
    EXPECT_FALSE(SQLiteTableAttachment::has(connection, attachment, key));
    EXPECT_EQ(SQLiteTableAttachment::get(connection, attachment, key), std::nullopt);
    // The result of del tells whether a row was removed: false here and for the repeated delete at
    // the end, true when the document was present.
    EXPECT_FALSE(SQLiteTableAttachment::del(connection, attachment, key));

    EXPECT_TRUE(SQLiteTableAttachment::set(connection, attachment, key, bytesOf("first")));
    // Setting an existing key replaces the document and still returns true, so the result does not
    // tell an insert from an update.
    EXPECT_TRUE(SQLiteTableAttachment::set(connection, attachment, key, bytesOf("second, longer")));
    EXPECT_TRUE(SQLiteTableAttachment::set(connection, attachment, otherConcept, bytesOf("")));
    // The same pair under another attachment is a separate document: it must not overwrite the
    // first one or turn up in keys(connection, attachment).
    EXPECT_TRUE(SQLiteTableAttachment::set(connection, otherAttachment, key, bytesOf("elsewhere")));
    EXPECT_EQ(SQLiteTableAttachment::get(connection, attachment, key), std::optional<Blob>(bytesOf("second, longer")));
    // An empty document is a document: get returns an optional holding an empty blob, not nullopt,
    // and has returns true.
    EXPECT_EQ(SQLiteTableAttachment::get(connection, attachment, otherConcept), std::optional<Blob>(Blob{}));
    EXPECT_TRUE(SQLiteTableAttachment::has(connection, attachment, otherConcept));
    EXPECT_EQ(SQLiteTableAttachment::get(connection, otherAttachment, key), std::optional<Blob>(bytesOf("elsewhere")));
    auto keys = SQLiteTableAttachment::keys(connection, attachment);
    // The ids are random and no order of keys is promised here, so both lists are sorted before
    // they are compared.
    std::sort(keys.begin(), keys.end());
    auto expected = std::vector<SQLiteTableAttachment::Key>{key, otherConcept};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
    // Ids are stored in lower case.
    EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM kr_attachment WHERE attachment_rid='" + attachment.encoded() +
                                     "'"),
              2);

    EXPECT_TRUE(SQLiteTableAttachment::del(connection, attachment, key));
    EXPECT_FALSE(SQLiteTableAttachment::has(connection, attachment, key));
    EXPECT_EQ(SQLiteTableAttachment::get(connection, attachment, key), std::nullopt);
    EXPECT_FALSE(SQLiteTableAttachment::del(connection, attachment, key));
}

// Documents are stored as blobs of their bytes, the empty one too; a row
// whose data is not a blob (a damaged file) is refused by get.
TEST(StorageAttachment, StoredFormAndRowsThatAreNotBlobs) {
    const auto connection = memoryDatabase();
    const UUId attachment = UUId::create();
    // The expected text is what SQLite's hex() gives, two upper-case digits per byte: {0, 7, 0,
    // 255} becomes 000700FF. That value starts with a zero byte, so code that treated it as a C
    // string would store nothing.
    const struct {
        const char* label;
        Blob bytes;
        const char* hex;
    } cases[] = {{"empty", {}, ""}, {"with zeros", {0, 7, 0, 255}, "000700FF"}, {"text", bytesOf("abc"), "616263"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new pair for each case lets the queries below pick out its row by instance_id alone,
        // which holds the first id of the pair.
        const SQLiteTableAttachment::Key key{UUId::create(), UUId::create()};
        EXPECT_TRUE(SQLiteTableAttachment::set(connection, attachment, key, c.bytes));
        const std::string row = " FROM kr_attachment WHERE instance_id='" + key.first.encoded() + "'";
        // The comparison gives 1 or 0. The empty document is the delicate case: an empty vector
        // may hand out a null pointer, and sqlite3_bind_blob stores NULL for a null pointer, which
        // typeof would report as 'null'.
        EXPECT_EQ(scalar(connection, "SELECT typeof(data)='blob'" + row), 1);
        EXPECT_EQ(scalar(connection, "SELECT hex(data)='" + std::string(c.hex) + "'" + row), 1);
        EXPECT_EQ(SQLiteTableAttachment::get(connection, attachment, key), std::optional<Blob>(c.bytes));
    }
    const SQLiteTableAttachment::Key key{UUId::create(), UUId::create()};
    SQLiteTableAttachment::set(connection, attachment, key, bytesOf("x"));
    // Plain SQL goes past SQLiteTableAttachment::set to produce a row that exists but holds no
    // blob.
    connection->exec("UPDATE kr_attachment SET data=NULL WHERE instance_id='" + key.first.encoded() + "'");
    // The damaged row is not passed off as a missing or an empty document. The error comes from
    // the component that reads blob columns, not from the attachment table, and names the table,
    // the column and the type it found.
    expectError(caught([&] { SQLiteTableAttachment::get(connection, attachment, key); }), "Korvid.SQLiteBlob",
                "SQLiteErrors", 41, "Corrupted row in kr_attachment: column data holds NULL, BLOB required.");
}

// A database may hold the tables for attachments, for commits, for both or for neither, and each
// hasTables answers for its own kind only.
TEST(StorageAttachment, HasTablesOfEachKind) {
    const auto both = memoryDatabase();
    EXPECT_TRUE(SQLiteTableAttachment::hasTables(both));
    EXPECT_TRUE(SQLiteTableCommit::hasTables(both));
    // This database starts without either kind, so the test can add and drop tables step by step
    // and watch both answers change.
    const auto flat = SQLite::make("InMemory");
    flat->create(true);
    EXPECT_FALSE(SQLiteTableAttachment::hasTables(flat));
    EXPECT_FALSE(SQLiteTableCommit::hasTables(flat));
    SQLiteTableMetadata::createTable(flat);
    SQLiteTableAttachment::createTable(flat);
    SQLiteTableBlob::createTable(flat);
    EXPECT_TRUE(SQLiteTableAttachment::hasTables(flat));
    EXPECT_FALSE(SQLiteTableCommit::hasTables(flat));
    // The metadata and blob tables stay in place. They are not enough for the attachment kind, and
    // adding the commit table to them is enough for the commit kind.
    flat->exec("DROP TABLE kr_attachment");
    SQLiteTableCommit::createTable(flat);
    EXPECT_FALSE(SQLiteTableAttachment::hasTables(flat));
    EXPECT_TRUE(SQLiteTableCommit::hasTables(flat));
}

TEST(StorageCommit, StoresOnceAndReadsBack) {
    const auto connection = memoryDatabase();
    // An empty table is not an error. Queries for many commits give empty containers, the first
    // and last ids give nullopt, and the lookups of a single commit give a null pointer, which
    // callers must test before use.
    EXPECT_TRUE(SQLiteTableCommit::commitIds(connection).empty());
    EXPECT_TRUE(SQLiteTableCommit::headCommitIds(connection).empty());
    EXPECT_EQ(SQLiteTableCommit::firstCommitId(connection), std::nullopt);
    EXPECT_EQ(SQLiteTableCommit::lastCommitId(connection), std::nullopt);
    EXPECT_TRUE(SQLiteTableCommit::commitDatas(connection).empty());
    EXPECT_TRUE(SQLiteTableCommit::commitDatas(connection, {commitIdOf(1)}).empty());
    EXPECT_EQ(SQLiteTableCommit::commitHeader(connection, commitIdOf(1)), nullptr);
    EXPECT_EQ(SQLiteTableCommit::commitData(connection, commitIdOf(1)), nullptr);

    const Blob data = {9, 8, 7};
    // The explicit length 6 keeps the zero byte in the label; a plain literal would stop at it.
    // The label reads back as "la" below, cut at that byte, while the data keeps its full length.
    EXPECT_TRUE(
        SQLiteTableCommit::createCommitData(connection, commitOf(1, 0, CommitType::Mutations, 0, 10.5,
                                                                 std::string("la\0bel", 6), data)));
    // The id is already stored, so the call returns false and writes nothing, even though time,
    // label and data all differ. The checks below still find 10.5, "la" and {9, 8, 7}.
    EXPECT_FALSE(SQLiteTableCommit::createCommitData(connection, commitOf(1, 0, CommitType::Mutations, 0, 99.0, "other",
                                                                          Blob{1})));
    EXPECT_TRUE(SQLiteTableCommit::commitExists(connection, commitIdOf(1)));
    EXPECT_FALSE(SQLiteTableCommit::commitExists(connection, commitIdOf(2)));
    const auto header = SQLiteTableCommit::commitHeader(connection, commitIdOf(1));
    // ASSERT rather than EXPECT, because the lines that follow dereference the pointer.
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->commitId(), commitIdOf(1));
    EXPECT_EQ(header->parentCommitId(), CommitId::Invalid());
    EXPECT_EQ(header->targetCommitId(), CommitId::Invalid());
    // Exact comparison is enough here, as 10.5 has an exact binary form.
    EXPECT_EQ(header->timestamp(), 10.5);
    EXPECT_EQ(header->label(), "la");
    EXPECT_EQ(header->commitType(), CommitType::Mutations);
    const auto stored = SQLiteTableCommit::commitData(connection, commitIdOf(1));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->data(), data);
    EXPECT_EQ(stored->header()->label(), "la");
    // The invalid id is stored as forty zeros, never NULL.
    EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM kr_commit WHERE parent_id='" + std::string(40, '0') +
                                     "' AND target_id='" + std::string(40, '0') + "'"),
              1);

    // Empty data: an empty blob.
    EXPECT_TRUE(SQLiteTableCommit::createCommitData(connection, commitOf(2, 1, CommitType::Disable, 1, 11.0)));
    EXPECT_EQ(SQLiteTableCommit::commitData(connection, commitIdOf(2))->data(), Blob{});
    const auto all = SQLiteTableCommit::commitDatas(connection);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->header()->commitId(), commitIdOf(1));
    EXPECT_EQ(all[1]->header()->commitType(), CommitType::Disable);
    EXPECT_EQ(all[1]->header()->targetCommitId(), commitIdOf(1));
    // The list acts as a filter. The unknown commit 7 is left out without an error, and the result
    // comes as 1, 2 although 2, 7, 1 was asked for, so callers must match by id and not by
    // position.
    const auto some = SQLiteTableCommit::commitDatas(connection, {commitIdOf(2), commitIdOf(7), commitIdOf(1)});
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[0]->header()->commitId(), commitIdOf(1));
    EXPECT_EQ(some[1]->header()->commitId(), commitIdOf(2));
    // A null commit is refused with an Error and is not dereferenced.
    EXPECT_THROW(SQLiteTableCommit::createCommitData(connection, nullptr), Error);
}

// Builds a small history one commit at a time and checks after each step which commits are heads,
// that is, which ones no later commit builds on or merges.
TEST(StorageCommit, GraphQueries) {
    const auto connection = memoryDatabase();
    using Ids = std::set<CommitId>;
    // A root; B and C made on A; D disables C on B; M merges C into B.
    const uint8_t A = 1, B = 2, C = 3, D = 4, M = 5;
    SQLiteTableCommit::createCommitData(connection, commitOf(A, 0, CommitType::Mutations, 0, 1.0));
    // A single root is its own head, and both the first and the last commit.
    EXPECT_EQ(SQLiteTableCommit::headCommitIds(connection), Ids{commitIdOf(A)});
    EXPECT_EQ(SQLiteTableCommit::firstCommitId(connection), commitIdOf(A));
    EXPECT_EQ(SQLiteTableCommit::lastCommitId(connection), commitIdOf(A));
    SQLiteTableCommit::createCommitData(connection, commitOf(B, A, CommitType::Mutations, 0, 2.0));
    SQLiteTableCommit::createCommitData(connection, commitOf(C, A, CommitType::Mutations, 0, 2.0));
    // A drops out of the heads as soon as it is the parent of another commit. B and C have no
    // children yet, so both are heads.
    EXPECT_EQ(SQLiteTableCommit::headCommitIds(connection), (Ids{commitIdOf(B), commitIdOf(C)}));
    EXPECT_EQ(SQLiteTableCommit::childrenCommitIds(connection, commitIdOf(A)), (Ids{commitIdOf(B), commitIdOf(C)}));
    // Equal timestamps: the later row wins.
    EXPECT_EQ(SQLiteTableCommit::lastCommitId(connection), commitIdOf(C));
    SQLiteTableCommit::createCommitData(connection, commitOf(D, B, CommitType::Disable, C, 3.0));
    // D is made on B, so B is no longer a head. D also targets C, but disabling a commit does not
    // build on it, so C stays a head.
    EXPECT_EQ(SQLiteTableCommit::headCommitIds(connection), (Ids{commitIdOf(C), commitIdOf(D)}));
    SQLiteTableCommit::createCommitData(connection, commitOf(M, D, CommitType::Merge, C, 4.0));
    // M is made on D and merges C, so this one commit takes both off the list. Unlike a Disable, a
    // Merge does count for its target.
    EXPECT_EQ(SQLiteTableCommit::headCommitIds(connection), Ids{commitIdOf(M)});
    EXPECT_EQ(SQLiteTableCommit::childrenCommitIds(connection, commitIdOf(D)), Ids{commitIdOf(M)});
    // Nephews are found through the target, not the parent, and only merges count: D also targets
    // C, but as a Disable, and is not in the result.
    EXPECT_EQ(SQLiteTableCommit::nephewCommitIds(connection, commitIdOf(C)), Ids{commitIdOf(M)});
    // B has a child, D, but no commit merges it, so it has no nephews.
    EXPECT_TRUE(SQLiteTableCommit::nephewCommitIds(connection, commitIdOf(B)).empty());
    EXPECT_EQ(SQLiteTableCommit::commitIds(connection).size(), 5u);

    // Keeps the first commit and removes the other four, which leaves A as the only head again.
    SQLiteTableCommit::resetCommits(connection);
    EXPECT_EQ(SQLiteTableCommit::commitIds(connection), Ids{commitIdOf(A)});
    EXPECT_EQ(SQLiteTableCommit::headCommitIds(connection), Ids{commitIdOf(A)});

    SQLiteTableCommit::createCommitData(connection, commitOf(B, A, CommitType::Mutations, 0, 2.0));
    // Takes the root away from under B, whose parent id now points to a commit that is not stored.
    SQLiteTableCommit::deleteCommit(connection, commitIdOf(A));
    // Deleting an unknown id does nothing and must not throw.
    SQLiteTableCommit::deleteCommit(connection, commitIdOf(9));
    // The first commit is the one without a parent, not the earliest stored. B still names A as
    // its parent, so there is none, although the table is not empty.
    EXPECT_EQ(SQLiteTableCommit::firstCommitId(connection), std::nullopt);
    // With no first commit to keep, the reset removes nothing and B survives.
    SQLiteTableCommit::resetCommits(connection);
    EXPECT_EQ(SQLiteTableCommit::commitIds(connection), Ids{commitIdOf(B)});
}

// Every operation on a closed connection names its class and its operation.
TEST(StorageClosed, EveryOperationNamesItself) {
    // The connection is made but never opened, so every call below meets a missing handle. The
    // arguments are ordinary values prepared here, which leaves the closed database as the cause
    // to be reported.
    const auto c = SQLite::make("InMemory");
    const UUId u = UUId::create();
    const BlobId b = KorvidTest::sampleBlobId();
    const CommitId id = commitIdOf(1);
    const SQLiteTableAttachment::Key key{u, u};
    const BlobLayout layout;
    uint8_t buffer[4] = {};
    const std::string blob = "Korvid.SQLiteTableBlob ";
    const std::string meta = "Korvid.SQliteTableMetadata";
    const std::string att = "Korvid.SQLiteTableAttachment";
    const std::string com = "Korvid.SQLiteTableCommit";
    const std::string con = "Korvid.SQLite";
    const std::string helper = "Korvid.SQLiteHelper";
    // The lambdas capture the locals above by reference, which works because the table and the
    // loop that runs it end with this test.
    const struct {
        std::function<void()> call;
        std::string component;
        std::string operation;
    } cases[] = {
        {[&] { c->beginTransaction(TransactionMode::Deferred); }, con, "beginTransaction"},
        {[&] { c->beginTransaction(static_cast<TransactionMode>(7)); }, con, "beginTransaction"},
        {[&] { c->commit(); }, con, "commit"},
        {[&] { c->rollback(); }, con, "rollback"},
        {[&] { c->setPragma("user_version", "1"); }, con, "setPragma"},
        {[&] { c->setPragma("bad;", "1"); }, con, "setPragma"},
        {[&] { c->getPragma("user_version"); }, con, "getPragma"},
        {[&] { c->setBusyTimeout(5); }, con, "setPragma"},
        {[&] { c->dataVersion(); }, con, "getPragma"},
        {[&] { c->compileOptions(); }, con, "getPragma"},
        {[&] { c->tables(); }, con, "tables"},
        {[&] { c->checkHandle("Korvid.Caller", "op"); }, "Korvid.Caller", "op"},
        {[&] { SQLiteTableMetadata::createTable(c); }, meta, "createTable"},
        {[&] { SQLiteTableMetadata::ids(c); }, meta, "ids"},
        {[&] { SQLiteTableMetadata::has(c, "k"); }, meta, "has"},
        {[&] { SQLiteTableMetadata::get(c, "k"); }, meta, "get"},
        {[&] { SQLiteTableMetadata::set(c, "k", {}); }, meta, "set"},
        {[&] { SQLiteTableMetadata::del(c, "k"); }, meta, "del"},
        {[&] { SQLiteHelper::writeMetadata(c, Definitions::make(), "", StreamBinaryCodec::instance()); }, helper,
         "writeMetadata"},
        {[&] { SQLiteHelper::writeDefinitions(c, StreamBinaryCodec::instance(), Definitions::make()); }, helper,
         "writeDefinitions"},
        {[&] { SQLiteHelper::writeVersion(c); }, helper, "writeVersion"},
        {[&] { SQLiteHelper::checkMetadata(c, "UUID"); }, helper, "checkMetadata"},
        {[&] { SQLiteHelper::codecName(c); }, helper, "codecName"},
        {[&] { SQLiteHelper::definitionsHexDigest(c); }, helper, "definitionsHexDigest"},
        {[&] { SQLiteHelper::documentation(c); }, helper, "documentation"},
        {[&] { SQLiteHelper::version(c); }, helper, "version"},
        {[&] { SQLiteHelper::uuid(c); }, helper, "uuid"},
        {[&] { SQLiteHelper::checkVersion(c, "Korvid.Caller", "open"); }, helper, "checkVersion"},
        {[&] { SQLiteHelper::codec(c); }, helper, "codec"},
        {[&] { SQLiteHelper::definitions(c); }, helper, "definitions"},
        {[&] { SQLiteTableAttachment::createTable(c); }, att, "createTable"},
        {[&] { SQLiteTableAttachment::hasTables(c); }, con, "tables"},
        {[&] { SQLiteTableAttachment::keys(c, u); }, att, "keys"},
        {[&] { SQLiteTableAttachment::has(c, u, key); }, att, "has"},
        {[&] { SQLiteTableAttachment::get(c, u, key); }, att, "get"},
        {[&] { SQLiteTableAttachment::set(c, u, key, {}); }, att, "set"},
        {[&] { SQLiteTableAttachment::del(c, u, key); }, att, "del"},
        {[&] { SQLiteTableCommit::createTable(c); }, com, "createTable"},
        {[&] { SQLiteTableCommit::hasTables(c); }, com, "hasTables"},
        {[&] { SQLiteTableCommit::createCommitData(c, commitOf(1, 0, CommitType::Mutations, 0, 1)); }, com,
         "createCommitData"},
        {[&] { SQLiteTableCommit::commitExists(c, id); }, com, "commitExists"},
        {[&] { SQLiteTableCommit::commitHeader(c, id); }, com, "commitHeader"},
        {[&] { SQLiteTableCommit::commitData(c, id); }, com, "commitData"},
        {[&] { SQLiteTableCommit::commitDatas(c, {id}); }, com, "commitDatas"},
        {[&] { SQLiteTableCommit::commitDatas(c); }, com, "commitDatas"},
        {[&] { SQLiteTableCommit::commitIds(c); }, com, "commitIds"},
        {[&] { SQLiteTableCommit::childrenCommitIds(c, id); }, com, "commitIds"},
        {[&] { SQLiteTableCommit::nephewCommitIds(c, id); }, com, "commitIds"},
        {[&] { SQLiteTableCommit::headCommitIds(c); }, com, "headCommitIds"},
        {[&] { SQLiteTableCommit::firstCommitId(c); }, com, "firstCommitId"},
        {[&] { SQLiteTableCommit::lastCommitId(c); }, com, "lastCommitId"},
        {[&] { SQLiteTableCommit::resetCommits(c); }, com, "firstCommitId"},
        {[&] { SQLiteTableBlob::createTable(c); }, blob, "createTable"},
        {[&] { SQLiteTableBlob::create(c, b, layout, {}); }, blob, "create"},
        {[&] { SQLiteTableBlob::creates(c, {BlobData::make(b, layout, {})}); }, blob, "create"},
        {[&] { SQLiteTableBlob::get(c, b); }, blob, "get"},
        {[&] { SQLiteTableBlob::blobRead(c, 1, buffer, 4); }, blob, "blobRead"},
        {[&] { SQLiteTableBlob::datas(c, {b}); }, blob, "datas"},
        {[&] { SQLiteTableBlob::ids(c); }, blob, "ids"},
        {[&] { SQLiteTableBlob::info(c, b); }, blob, "info"},
        {[&] { SQLiteTableBlob::infos(c, {b}); }, blob, "infos"},
        {[&] { SQLiteTableBlob::statistics(c); }, blob, "statistics"},
        {[&] { SQLiteTableBlob::del(c, b); }, blob, "del"},
        {[&] { SQLiteTableBlob::createZero(c, b, layout, 4); }, blob, "createZero"},
        {[&] { SQLiteTableBlob::write(c, b, buffer, 4, 0); }, blob, "write"},
        {[&] { SQLiteTableBlob::read(c, b, buffer, 4, 0); }, blob, "read"},
        {[&] { SQLiteTableBlob::freeze(c, b); }, blob, "freeze"},
        {[&] { SQLiteTableBlob::streamCreate(c, layout, 4); }, blob, "streamCreate"},
        {[&] { SQLiteTableBlob::streamWrite(c, u, buffer, 4, 0); }, blob, "streamWrite"},
        {[&] { SQLiteTableBlob::streamClose(c, u, b); }, blob, "streamClose"},
        {[&] { SQLiteTableBlob::streamDelete(c, u); }, blob, "streamDelete"},
    };
    // Domain, code and message pattern are the same for every row; only the component and the
    // operation change.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.component + " " + k.operation);
        expectError(caught(k.call), k.component, "SQLiteErrors", 1, "The database in closed [" + k.operation + "]");
    }
    // deleteCommit tests nothing itself: its statement fails on the missing handle.
    const Error e = caught([&] { SQLiteTableCommit::deleteCommit(c, id); });
    EXPECT_EQ(e.component(), "Korvid.SQLiteStatement");
    EXPECT_EQ(e.code(), 30);
    // Only the start of the message is compared, since the rest is the text that SQLite supplies.
    // rfind with position 0 looks at the beginning alone and returns 0 when the prefix matches.
    EXPECT_EQ(e.message().rfind("SQLite function prepare failed with error ", 0), 0u);
    // With an empty list there is nothing to create, so the closed connection is never noticed and
    // the result is simply empty.
    EXPECT_TRUE(SQLiteTableBlob::creates(c, {}).empty());
}

} // namespace KORVID_UNITY_ID
