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

Blob bytesOf(const std::string& text) { return StringHelper::toBytes(text); }

std::shared_ptr<SQLite> newMetadataFile(const std::string& documentation) {
    auto connection = memoryDatabase();
    connection->beginTransaction(TransactionMode::Exclusive);
    SQLiteTableMetadata metadata(*connection);
    SQLiteHelper::writeMetadata(metadata, Definitions::make(), documentation, StreamBinaryCodec::instance());
    connection->commit();
    return connection;
}

CommitId commitIdOf(uint8_t n) {
    CommitId::Bytes bytes{};
    bytes.fill(n);
    return CommitId(bytes);
}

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
    SQLiteTableMetadata metadata(*connection);
    EXPECT_EQ(metadata.ids(),
              (std::set<std::string>{"CodecName", "Definitions", "DefinitionsHexDigest", "Documentation", "UUID",
                                     "Version"}));
    EXPECT_EQ(SQLiteHelper::codecName(metadata), "StreamBinary");
    EXPECT_EQ(SQLiteHelper::documentation(metadata), "not documented.");
    EXPECT_EQ(SQLiteHelper::version(metadata), "1.2");
    EXPECT_EQ(SQLiteHelper::codec(metadata), StreamBinaryCodec::instance());
    EXPECT_EQ(SQLiteHelper::definitionsHexDigest(metadata), Definitions::make()->hexDigest());
    EXPECT_EQ(StringHelper::fromBytes(SQLiteHelper::checkMetadata(metadata, "UUID")),
              SQLiteHelper::uuid(metadata).encoded());
    SQLiteHelper::checkVersion(metadata, "Korvid.Caller", "open");
    const auto first = SQLiteHelper::definitions(metadata);
    const auto second = SQLiteHelper::definitions(metadata);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isEqual(Definitions::make()));

    // Two files: different identities, the same digest of the empty registry.
    const auto other = newMetadataFile("doc");
    SQLiteTableMetadata otherMetadata(*other);
    EXPECT_EQ(SQLiteHelper::documentation(otherMetadata), "doc");
    EXPECT_NE(SQLiteHelper::uuid(otherMetadata), SQLiteHelper::uuid(metadata));
    EXPECT_EQ(SQLiteHelper::definitionsHexDigest(otherMetadata), SQLiteHelper::definitionsHexDigest(metadata));
}

TEST(StorageMetadata, SetKeepsTheRowAndReplacesTheValue) {
    const auto connection = memoryDatabase();
    SQLiteTableMetadata metadata(*connection);
    EXPECT_FALSE(metadata.has("k"));
    EXPECT_EQ(metadata.get("k"), std::nullopt);
    metadata.del("k");
    metadata.set("k", bytesOf("medium"));
    const auto rowId = connection->rowId("kr_metadata", "identifier", "k");
    for (const char* value : {"a much longer value than before", "s", ""}) {
        SCOPED_TRACE(value);
        metadata.set("k", bytesOf(value));
        EXPECT_EQ(connection->rowId("kr_metadata", "identifier", "k"), rowId);
        EXPECT_EQ(metadata.get("k"), std::optional<Blob>(bytesOf(value)));
    }
    EXPECT_TRUE(metadata.has("k"));
    metadata.del("k");
    EXPECT_FALSE(metadata.has("k"));
}

TEST(StorageMetadata, ReaderFailures) {
    const std::string helper = "Korvid.SQLiteHelper";
    struct Case {
        const char* label;
        std::function<void(const std::shared_ptr<SQLite>&)> tamper;
        std::function<void(const std::shared_ptr<SQLite>&)> read;
        std::string component;
        std::string domain;
        int64_t code;
        std::string message;
    };
    auto setText = [](const std::string& key, const std::string& text) {
        return [=](const std::shared_ptr<SQLite>& c) { SQLiteTableMetadata(*c).set(key, bytesOf(text)); };
    };
    auto drop = [](std::vector<std::string> keys) {
        return [=](const std::shared_ptr<SQLite>& c) {
            for (const auto& key : keys)
                SQLiteTableMetadata(*c).del(key);
        };
    };
    auto checkVersion = [](const std::shared_ptr<SQLite>& c) {
        SQLiteTableMetadata metadata(*c);
        SQLiteHelper::checkVersion(metadata, "Korvid.Caller", "open");
    };
    auto codec = [](const std::shared_ptr<SQLite>& c) {
        SQLiteTableMetadata metadata(*c);
        SQLiteHelper::codec(metadata);
    };
    auto definitions = [](const std::shared_ptr<SQLite>& c) {
        SQLiteTableMetadata metadata(*c);
        SQLiteHelper::definitions(metadata);
    };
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
             SQLiteTableMetadata metadata(*c);
             SQLiteHelper::uuid(metadata);
         },
         helper, "SQLiteTableMetadataErrors", 0, "Metadata UUID is missing."},
        {"documentation missing", drop({"Documentation"}),
         [](const auto& c) {
             SQLiteTableMetadata metadata(*c);
             SQLiteHelper::documentation(metadata);
         },
         helper, "SQLiteTableMetadataErrors", 0, "Metadata Documentation is missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto connection = newMetadataFile("");
        c.tamper(connection);
        expectError(caught([&] { c.read(connection); }), c.component, c.domain, c.code, c.message);
    }
    // The other two codecs are accepted.
    for (const auto& name : {"StreamRaw", "StreamTokenBinary"}) {
        const auto connection = newMetadataFile("");
        setText("CodecName", name)(connection);
        SQLiteTableMetadata metadata(*connection);
        EXPECT_EQ(SQLiteHelper::codec(metadata), Codec::query(name));
    }
    // A "UUID" record that is no UUId fails as the parser does.
    const auto connection = newMetadataFile("");
    setText("UUID", "not-a-uuid")(connection);
    SQLiteTableMetadata metadata(*connection);
    EXPECT_THROW(SQLiteHelper::uuid(metadata), Error);
}

TEST(StorageMetadata, WriteDefinitionsRewritesBothRecords) {
    const auto connection = newMetadataFile("");
    auto definitions = Definitions::make();
    definitions->createConcept(NameSpace(UUId::create(), "Shop"), "Customer", "");
    SQLiteTableMetadata metadata(*connection);
    SQLiteHelper::writeDefinitions(metadata, StreamBinaryCodec::instance(), definitions);
    EXPECT_EQ(SQLiteHelper::definitionsHexDigest(metadata), definitions->hexDigest());
    EXPECT_TRUE(SQLiteHelper::definitions(metadata)->isEqual(definitions));
}

TEST(StorageAttachment, DocumentsByAttachmentAndKey) {
    const auto connection = memoryDatabase();
    SQLiteTableAttachment attachments(*connection);
    const UUId attachment = UUId::create();
    const UUId otherAttachment = UUId::create();
    const UUId instance = UUId::create();
    const SQLiteTableAttachment::Key key{instance, UUId::create()};
    const SQLiteTableAttachment::Key otherConcept{instance, UUId::create()};
    EXPECT_TRUE(attachments.keys(attachment).empty());
    EXPECT_FALSE(attachments.has(attachment, key));
    EXPECT_EQ(attachments.get(attachment, key), std::nullopt);
    EXPECT_FALSE(attachments.del(attachment, key));

    EXPECT_TRUE(attachments.set(attachment, key, bytesOf("first")));
    EXPECT_TRUE(attachments.set(attachment, key, bytesOf("second, longer")));
    EXPECT_TRUE(attachments.set(attachment, otherConcept, bytesOf("")));
    EXPECT_TRUE(attachments.set(otherAttachment, key, bytesOf("elsewhere")));
    EXPECT_EQ(attachments.get(attachment, key), std::optional<Blob>(bytesOf("second, longer")));
    EXPECT_EQ(attachments.get(attachment, otherConcept), std::optional<Blob>(Blob{}));
    EXPECT_TRUE(attachments.has(attachment, otherConcept));
    EXPECT_EQ(attachments.get(otherAttachment, key), std::optional<Blob>(bytesOf("elsewhere")));
    auto keys = attachments.keys(attachment);
    std::sort(keys.begin(), keys.end());
    auto expected = std::vector<SQLiteTableAttachment::Key>{key, otherConcept};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
    // Ids are stored in lower case.
    EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM kr_attachment WHERE attachment_rid='" + attachment.encoded() +
                                     "'"),
              2);

    EXPECT_TRUE(attachments.del(attachment, key));
    EXPECT_FALSE(attachments.has(attachment, key));
    EXPECT_EQ(attachments.get(attachment, key), std::nullopt);
    EXPECT_FALSE(attachments.del(attachment, key));
}

// Documents are stored as blobs of their bytes, the empty one too; a row
// whose data is not a blob (a damaged file) is refused by get.
TEST(StorageAttachment, StoredFormAndRowsThatAreNotBlobs) {
    const auto connection = memoryDatabase();
    SQLiteTableAttachment attachments(*connection);
    const UUId attachment = UUId::create();
    const struct {
        const char* label;
        Blob bytes;
        const char* hex;
    } cases[] = {{"empty", {}, ""}, {"with zeros", {0, 7, 0, 255}, "000700FF"}, {"text", bytesOf("abc"), "616263"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const SQLiteTableAttachment::Key key{UUId::create(), UUId::create()};
        EXPECT_TRUE(attachments.set(attachment, key, c.bytes));
        const std::string row = " FROM kr_attachment WHERE instance_id='" + key.first.encoded() + "'";
        EXPECT_EQ(scalar(connection, "SELECT typeof(data)='blob'" + row), 1);
        EXPECT_EQ(scalar(connection, "SELECT hex(data)='" + std::string(c.hex) + "'" + row), 1);
        EXPECT_EQ(attachments.get(attachment, key), std::optional<Blob>(c.bytes));
    }
    const SQLiteTableAttachment::Key key{UUId::create(), UUId::create()};
    attachments.set(attachment, key, bytesOf("x"));
    connection->exec("UPDATE kr_attachment SET data=NULL WHERE instance_id='" + key.first.encoded() + "'");
    expectError(caught([&] { attachments.get(attachment, key); }), "Korvid.SQLiteBlob",
                "SQLiteErrors", 41, "Corrupted row in kr_attachment: column data holds NULL, BLOB required.");
}

TEST(StorageAttachment, HasTablesOfEachKind) {
    const auto both = memoryDatabase();
    EXPECT_TRUE(SQLiteTableAttachment(*both).hasTables());
    EXPECT_TRUE(SQLiteTableCommit(*both).hasTables());
    const auto flat = SQLite::make("InMemory");
    SQLiteTableCommit flatCommits(*flat);
    SQLiteTableAttachment flatAttachments(*flat);
    flat->create(true);
    EXPECT_FALSE(flatAttachments.hasTables());
    EXPECT_FALSE(flatCommits.hasTables());
    SQLiteTableMetadata(*flat).createTable();
    flatAttachments.createTable();
    SQLiteTableBlob(*flat).createTable();
    EXPECT_TRUE(flatAttachments.hasTables());
    EXPECT_FALSE(flatCommits.hasTables());
    flat->exec("DROP TABLE kr_attachment");
    flatCommits.createTable();
    EXPECT_FALSE(flatAttachments.hasTables());
    EXPECT_TRUE(flatCommits.hasTables());
}

TEST(StorageCommit, StoresOnceAndReadsBack) {
    const auto connection = memoryDatabase();
    SQLiteTableCommit commits(*connection);
    EXPECT_TRUE(commits.commitIds().empty());
    EXPECT_TRUE(commits.headCommitIds().empty());
    EXPECT_EQ(commits.firstCommitId(), std::nullopt);
    EXPECT_EQ(commits.lastCommitId(), std::nullopt);
    EXPECT_TRUE(commits.commitDatas().empty());
    EXPECT_TRUE(commits.commitDatas({commitIdOf(1)}).empty());
    EXPECT_EQ(commits.commitHeader(commitIdOf(1)), nullptr);
    EXPECT_EQ(commits.commitData(commitIdOf(1)), nullptr);

    const Blob data = {9, 8, 7};
    EXPECT_TRUE(
        commits.createCommitData(commitOf(1, 0, CommitType::Mutations, 0, 10.5, std::string("la\0bel", 6), data)));
    EXPECT_FALSE(commits.createCommitData(commitOf(1, 0, CommitType::Mutations, 0, 99.0, "other",
                                                                          Blob{1})));
    EXPECT_TRUE(commits.commitExists(commitIdOf(1)));
    EXPECT_FALSE(commits.commitExists(commitIdOf(2)));
    const auto header = commits.commitHeader(commitIdOf(1));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->commitId(), commitIdOf(1));
    EXPECT_EQ(header->parentCommitId(), CommitId::Invalid());
    EXPECT_EQ(header->targetCommitId(), CommitId::Invalid());
    EXPECT_EQ(header->timestamp(), 10.5);
    EXPECT_EQ(header->label(), "la");
    EXPECT_EQ(header->commitType(), CommitType::Mutations);
    const auto stored = commits.commitData(commitIdOf(1));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->data(), data);
    EXPECT_EQ(stored->header()->label(), "la");
    // The invalid id is stored as forty zeros, never NULL.
    EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM kr_commit WHERE parent_id='" + std::string(40, '0') +
                                     "' AND target_id='" + std::string(40, '0') + "'"),
              1);

    // Empty data: an empty blob.
    EXPECT_TRUE(commits.createCommitData(commitOf(2, 1, CommitType::Disable, 1, 11.0)));
    EXPECT_EQ(commits.commitData(commitIdOf(2))->data(), Blob{});
    const auto all = commits.commitDatas();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->header()->commitId(), commitIdOf(1));
    EXPECT_EQ(all[1]->header()->commitType(), CommitType::Disable);
    EXPECT_EQ(all[1]->header()->targetCommitId(), commitIdOf(1));
    const auto some = commits.commitDatas({commitIdOf(2), commitIdOf(7), commitIdOf(1)});
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[0]->header()->commitId(), commitIdOf(1));
    EXPECT_EQ(some[1]->header()->commitId(), commitIdOf(2));
    EXPECT_THROW(commits.createCommitData(nullptr), Error);
}

TEST(StorageCommit, GraphQueries) {
    const auto connection = memoryDatabase();
    SQLiteTableCommit commits(*connection);
    using Ids = std::set<CommitId>;
    // A root; B and C made on A; D disables C on B; M merges C into B.
    const uint8_t A = 1, B = 2, C = 3, D = 4, M = 5;
    commits.createCommitData(commitOf(A, 0, CommitType::Mutations, 0, 1.0));
    EXPECT_EQ(commits.headCommitIds(), Ids{commitIdOf(A)});
    EXPECT_EQ(commits.firstCommitId(), commitIdOf(A));
    EXPECT_EQ(commits.lastCommitId(), commitIdOf(A));
    commits.createCommitData(commitOf(B, A, CommitType::Mutations, 0, 2.0));
    commits.createCommitData(commitOf(C, A, CommitType::Mutations, 0, 2.0));
    EXPECT_EQ(commits.headCommitIds(), (Ids{commitIdOf(B), commitIdOf(C)}));
    EXPECT_EQ(commits.childrenCommitIds(commitIdOf(A)), (Ids{commitIdOf(B), commitIdOf(C)}));
    // Equal timestamps: the later row wins.
    EXPECT_EQ(commits.lastCommitId(), commitIdOf(C));
    commits.createCommitData(commitOf(D, B, CommitType::Disable, C, 3.0));
    EXPECT_EQ(commits.headCommitIds(), (Ids{commitIdOf(C), commitIdOf(D)}));
    commits.createCommitData(commitOf(M, D, CommitType::Merge, C, 4.0));
    EXPECT_EQ(commits.headCommitIds(), Ids{commitIdOf(M)});
    EXPECT_EQ(commits.childrenCommitIds(commitIdOf(D)), Ids{commitIdOf(M)});
    EXPECT_EQ(commits.nephewCommitIds(commitIdOf(C)), Ids{commitIdOf(M)});
    EXPECT_TRUE(commits.nephewCommitIds(commitIdOf(B)).empty());
    EXPECT_EQ(commits.commitIds().size(), 5u);

    commits.resetCommits();
    EXPECT_EQ(commits.commitIds(), Ids{commitIdOf(A)});
    EXPECT_EQ(commits.headCommitIds(), Ids{commitIdOf(A)});

    commits.createCommitData(commitOf(B, A, CommitType::Mutations, 0, 2.0));
    commits.deleteCommit(commitIdOf(A));
    commits.deleteCommit(commitIdOf(9));
    EXPECT_EQ(commits.firstCommitId(), std::nullopt);
    commits.resetCommits();
    EXPECT_EQ(commits.commitIds(), Ids{commitIdOf(B)});
}

// Every operation on a closed connection names its class and its operation.
TEST(StorageClosed, EveryOperationNamesItself) {
    const auto c = SQLite::make("InMemory");
    SQLiteTableBlob cBlobs(*c);
    SQLiteTableCommit cCommits(*c);
    SQLiteTableMetadata cMetadata(*c);
    SQLiteTableAttachment cAttachments(*c);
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
        {[&] { cMetadata.createTable(); }, meta, "createTable"},
        {[&] { cMetadata.ids(); }, meta, "ids"},
        {[&] { cMetadata.has("k"); }, meta, "has"},
        {[&] { cMetadata.get("k"); }, meta, "get"},
        {[&] { cMetadata.set("k", {}); }, meta, "set"},
        {[&] { cMetadata.del("k"); }, meta, "del"},
        {[&] {
        SQLiteTableMetadata metadata(*c);
        SQLiteHelper::codecName(metadata);
    }, meta, "get"},
        {[&] { cAttachments.createTable(); }, att, "createTable"},
        {[&] { cAttachments.hasTables(); }, con, "tables"},
        {[&] { cAttachments.keys(u); }, att, "keys"},
        {[&] { cAttachments.has(u, key); }, att, "has"},
        {[&] { cAttachments.get(u, key); }, att, "get"},
        {[&] { cAttachments.set(u, key, {}); }, att, "set"},
        {[&] { cAttachments.del(u, key); }, att, "del"},
        {[&] { cCommits.createTable(); }, com, "createTable"},
        {[&] { cCommits.hasTables(); }, com, "hasTables"},
        {[&] { cCommits.createCommitData(commitOf(1, 0, CommitType::Mutations, 0, 1)); }, com,
         "createCommitData"},
        {[&] { cCommits.commitExists(id); }, com, "commitExists"},
        {[&] { cCommits.commitHeader(id); }, com, "commitHeader"},
        {[&] { cCommits.commitData(id); }, com, "commitData"},
        {[&] { cCommits.commitDatas({id}); }, com, "commitDatas"},
        {[&] { cCommits.commitDatas(); }, com, "commitDatas"},
        {[&] { cCommits.commitIds(); }, com, "commitIds"},
        {[&] { cCommits.childrenCommitIds(id); }, com, "commitIds"},
        {[&] { cCommits.nephewCommitIds(id); }, com, "commitIds"},
        {[&] { cCommits.headCommitIds(); }, com, "headCommitIds"},
        {[&] { cCommits.firstCommitId(); }, com, "firstCommitId"},
        {[&] { cCommits.lastCommitId(); }, com, "lastCommitId"},
        {[&] { cCommits.resetCommits(); }, com, "firstCommitId"},
        {[&] { cBlobs.createTable(); }, blob, "createTable"},
        {[&] { cBlobs.create(b, layout, {}); }, blob, "create"},
        {[&] { cBlobs.creates({BlobData::make(b, layout, {})}); }, blob, "create"},
        {[&] { cBlobs.get(b); }, blob, "get"},
        {[&] { cBlobs.blobRead(1, buffer, 4); }, blob, "blobRead"},
        {[&] { cBlobs.datas({b}); }, blob, "datas"},
        {[&] { cBlobs.ids(); }, blob, "ids"},
        {[&] { cBlobs.info(b); }, blob, "info"},
        {[&] { cBlobs.infos({b}); }, blob, "infos"},
        {[&] { cBlobs.statistics(); }, blob, "statistics"},
        {[&] { cBlobs.del(b); }, blob, "del"},
        {[&] { cBlobs.createZero(b, layout, 4); }, blob, "createZero"},
        {[&] { cBlobs.write(b, buffer, 4, 0); }, blob, "write"},
        {[&] { cBlobs.read(b, buffer, 4, 0); }, blob, "read"},
        {[&] { cBlobs.freeze(b); }, blob, "freeze"},
        {[&] { cBlobs.streamCreate(layout, 4); }, blob, "streamCreate"},
        {[&] { cBlobs.streamWrite(u, buffer, 4, 0); }, blob, "streamWrite"},
        {[&] { cBlobs.streamClose(u, b); }, blob, "streamClose"},
        {[&] { cBlobs.streamDelete(u); }, blob, "streamDelete"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.component + " " + k.operation);
        expectError(caught(k.call), k.component, "SQLiteErrors", 1, "The database in closed [" + k.operation + "]");
    }
    // deleteCommit tests nothing itself: its statement fails on the missing handle.
    const Error e = caught([&] { cCommits.deleteCommit(id); });
    EXPECT_EQ(e.component(), "Korvid.SQLiteStatement");
    EXPECT_EQ(e.code(), 30);
    EXPECT_EQ(e.message().rfind("SQLite function prepare failed with error ", 0), 0u);
    EXPECT_TRUE(cBlobs.creates({}).empty());
}

} // namespace KORVID_UNITY_ID
