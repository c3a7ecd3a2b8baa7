// Tests of DatabaseSQLite: new and memory databases, refusals, transactions, documents, blobs, definitions.
#include "Korvid_BlobLayout.h"
#include "Korvid_DatabaseSQLite.h"
#include "Korvid_Definitions.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteHelper.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableCommit.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueStructure.h"

#include "Korvid_TestDatabase.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
using KorvidTest::instance;
using KorvidTest::TempFolder;
namespace fs = std::filesystem;

namespace {

// Component carried by the errors this class raises itself. Errors from the helper, the statement
// and the tables keep their own component, so some checks below name another one.
const std::string kComponent = "Korvid.DatabaseSQLite";

// The storage without the facade around it. The definitions go in first because extendDefinitions
// cannot run inside a transaction.
std::shared_ptr<DatabaseSQLite> shopStorage(const KorvidTest::Shop& shop) {
    auto storage = DatabaseSQLite::createInMemory();
    storage->extendDefinitions(shop.definitions);
    return storage;
}

// An id made of one repeated byte, with no relation to any content. This works because the storage
// takes the id from its caller and does not check it against the bytes; deriving the id is done
// above this level.
BlobId blobOf(uint8_t n) {
    BlobId::Bytes bytes{};
    bytes.fill(n);
    return BlobId(bytes);
}

} // namespace

TEST(DatabaseSQLite, NewFileAndMemoryDatabases) {
    TempFolder folder;
    const auto file = DatabaseSQLite::create(folder / "a.db", "");
    EXPECT_EQ(file->codecName(), "StreamBinary");
    EXPECT_EQ(file->documentation(), "not documented.");
    // A new database already holds definitions: its digest is that of an empty registry, not a
    // blank.
    EXPECT_EQ(file->definitionsHexDigest(), Definitions::make()->hexDigest());
    EXPECT_EQ(file->path(), folder / "a.db");
    EXPECT_FALSE(file->inTransaction());
    EXPECT_TRUE(file->uuid().isValid());
    // Kept before the close, to show further down that the id is stored in the file and not made
    // anew by each open.
    const UUId uuid = file->uuid();
    file->close();
    EXPECT_TRUE(file->isClosed());
    EXPECT_EQ(DatabaseSQLite::create(folder / "b.db", "Orders of 2026")->documentation(), "Orders of 2026");
    EXPECT_EQ(DatabaseSQLite::open(folder / "a.db", true)->uuid(), uuid);

    const auto memory = DatabaseSQLite::createInMemory();
    const auto other = DatabaseSQLite::createInMemory();
    // InMemory is a label and not a location. The last check of this test makes sure that no file
    // of that name appears in the working directory.
    EXPECT_EQ(memory->path(), fs::path("InMemory"));
    EXPECT_EQ(memory->documentation(), "In Memory");
    EXPECT_NE(memory->uuid(), other->uuid());
    // Only one of the two memory databases is written to. If they shared their storage, the blob
    // would show up in the other one.
    memory->beginTransaction(TransactionMode::Immediate);
    memory->createBlob(blobOf(1), BlobLayout(), Blob{1});
    memory->commit();
    EXPECT_EQ(other->blobIds(), std::set<BlobId>{});
    EXPECT_FALSE(fs::exists("InMemory"));
}

TEST(DatabaseSQLite, FactoryRefusals) {
    TempFolder folder;
    fs::create_directory(folder / "dir");
    // A directory counts as something that exists, so create refuses it, and nothing may have been
    // put inside before the refusal.
    expectError(caught([&] { DatabaseSQLite::create(folder / "dir", ""); }), kComponent, "DatabaseErrors", 0,
                "file " + (folder / "dir").native() + " exists [create].");
    EXPECT_TRUE(fs::is_empty(folder / "dir"));
    // Opening never creates a file: a wrong path is an error and not a new empty database.
    expectError(caught([&] { DatabaseSQLite::open(folder / "none.db", false); }), kComponent, "DatabaseErrors", 1,
                "no such file " + (folder / "none.db").native() + " [open].");

    // A commit database file lacks kr_attachment.
    {
        // Built table by table, with metadata, blobs and commits but without attachments. The
        // block releases the connection before the file is opened below.
        auto commits = SQLite::make(folder / "commits.db");
        commits->create(false);
        SQLiteTableMetadata::createTable(commits);
        SQLiteTableBlob::createTable(commits);
        SQLiteTableCommit::createTable(commits);
    }
    expectError(caught([&] { DatabaseSQLite::open(folder / "commits.db", false); }), kComponent,
                "SQLiteTableAttachmentErrors", 0,
                "The SQL schema of " + (folder / "commits.db").native() +
                    " is not compatible with attachments [open].");

    // A valid file is made first and then a single record is changed, so the refusal can only be
    // due to that record.
    DatabaseSQLite::create(folder / "old.db", "")->close();
    {
        auto connection = SQLiteHelper::open(folder / "old.db", false);
        SQLiteTableMetadata::set(connection, "Version", StringHelper::toBytes("1.1"));
    }
    // Another version is refused on opening, not upgraded, and the message gives both versions.
    expectError(caught([&] { DatabaseSQLite::open(folder / "old.db", false); }), kComponent, "DatabaseErrors", 20,
                "expected database version 1.2, got 1.1 [open].");

    DatabaseSQLite::create(folder / "codec.db", "")->close();
    {
        auto connection = SQLiteHelper::open(folder / "codec.db", false);
        // Differs from StreamBinary in case alone: codec names are compared exactly.
        SQLiteTableMetadata::set(connection, "CodecName", StringHelper::toBytes("streambinary"));
    }
    expectError(caught([&] { DatabaseSQLite::open(folder / "codec.db", false); }), "Korvid.SQLiteHelper",
                "SQLiteErrors", 10, "The codec streambinary is not supported.");

    // Compatibility: false for a missing path and a commit file, true for a
    // flat file; a file SQLite cannot read fails as the open does.
    EXPECT_FALSE(DatabaseSQLite::isCompatible(folder / "none.db"));
    EXPECT_FALSE(DatabaseSQLite::isCompatible(folder / "commits.db"));
    // old.db still carries version 1.1, which open refuses, yet the answer is true. Compatibility
    // looks at the tables and not at the version, so true does not promise that open succeeds.
    EXPECT_TRUE(DatabaseSQLite::isCompatible(folder / "old.db"));
    std::ofstream(folder / "text.db") << "a text file, long enough to fill an SQLite header and more\n";
    // A file that is no database is not answered with false. Callers of isCompatible must be ready
    // for an Error.
    expectError(caught([&] { DatabaseSQLite::isCompatible(folder / "text.db"); }), "Korvid.SQLiteStatement",
                "SQLiteErrors", 30, "SQLite function prepare failed with error file is not a database.");
}

// The ten mutations refuse without a transaction, naming themselves, before
// any other check; a closed database answers databaseClosed instead.
TEST(DatabaseSQLite, MutationsNeedATransaction) {
    const auto shop = KorvidTest::makeShop();
    const auto storage = shopStorage(shop);
    const auto key = shop.orders->createKey(instance(1));
    const auto order = KorvidTest::orderOf(shop, "a", 1);
    const Blob bytes{1, 2, 3};
    // Several calls have a second fault, such as a null key, an invalid id or an unknown stream.
    // If one of those were checked before the transaction, its error would come instead of 22.
    // Each name must equal the operation name in the message.
    const std::vector<std::pair<std::string, std::function<void()>>> mutations = {
        {"createBlob", [&] { storage->createBlob(blobOf(1), BlobLayout(), bytes); }},
        {"blobStreamCreate", [&] { storage->blobStreamCreate(BlobLayout(), 3); }},
        {"blobStreamWrite", [&] { storage->blobStreamWrite(UUId::create(), bytes.data(), 3, 0); }},
        {"blobStreamClose", [&] { storage->blobStreamClose(UUId::create(), blobOf(1)); }},
        {"createZeroBlob", [&] { storage->createZeroBlob(BlobId(), BlobLayout(), 3); }},
        {"writeBlob", [&] { storage->writeBlob(blobOf(1), bytes.data(), 3, 0); }},
        {"freezeBlob", [&] { storage->freezeBlob(BlobId()); }},
        {"delBlob", [&] { storage->delBlob(blobOf(1)); }},
        {"set", [&] { storage->set(shop.orders, nullptr, order); }},
        {"del", [&] { storage->del(shop.orders, key); }},
    };
    for (const auto& [name, call] : mutations) {
        SCOPED_TRACE(name);
        expectError(caught(call), kComponent, "SQLiteErrors", 22,
                    "attempt to mutate when no transaction is open [" + name + "].");
    }
    // Reading needs no transaction, and it shows that none of the refused calls left a blob.
    EXPECT_EQ(storage->blobIds(), std::set<BlobId>{});
    // The exception among the stream calls: it works without a transaction and ignores an unknown
    // stream. A stream that failed after its transaction ended can therefore still be cleaned up.
    storage->blobStreamDelete(UUId::create());

    expectError(caught([&] { storage->commit(); }), kComponent, "SQLiteErrors", 21,
                "Commit attempt when no transaction is open.");
    // An empty transaction may be committed. It is over afterwards, so the second commit is
    // refused exactly like one that was never begun.
    storage->beginTransaction(TransactionMode::Deferred);
    storage->commit();
    expectError(caught([&] { storage->commit(); }), kComponent, "SQLiteErrors", 21,
                "Commit attempt when no transaction is open.");
    // Beginning twice, or rolling back without a transaction, fails inside SQLite.
    storage->beginTransaction(TransactionMode::Deferred);
    // Code 30 marks an error reported by SQLite, where commit has a check of its own. The first
    // transaction survives the failed begin, which is why the next rollback succeeds.
    EXPECT_EQ(caught([&] { storage->beginTransaction(TransactionMode::Deferred); }).code(), 30);
    storage->rollback();
    EXPECT_EQ(caught([&] { storage->rollback(); }).code(), 30);
    // The cast makes a value that is no transaction mode. It is refused before anything begins, as
    // the inTransaction check below confirms.
    expectError(caught([&] { storage->beginTransaction(static_cast<TransactionMode>(3)); }), "Korvid.SQLite",
                "SQLiteErrors", 23, "Invalid transaction mode 3 [beginTransaction].");
    EXPECT_FALSE(storage->inTransaction());

    // extendDefinitions runs in a transaction of its own and SQLite does not nest them. The
    // refusal must leave the caller's transaction open.
    storage->beginTransaction(TransactionMode::Exclusive);
    expectError(caught([&] { storage->extendDefinitions(shop.definitions); }), kComponent, "SQLiteErrors", 20,
                "Start a transaction while a transaction is already in progress [extendDefinitions].");
    EXPECT_TRUE(storage->inTransaction());
    // The invalid id is refused after the transaction test.
    expectError(caught([&] { storage->freezeBlob(BlobId()); }), kComponent, "SQLiteTableBlobErrors", 2,
                "freezeBlob attempt to use a invalid blod_id.");
    // The same invalid id gave error 22 in the list above. With a transaction open, the check of
    // the id is now reached.
    expectError(caught([&] { storage->createZeroBlob(BlobId(), BlobLayout(), 1); }), kComponent,
                "SQLiteTableBlobErrors", 2, "createZeroBlob attempt to use a invalid blod_id.");
    storage->rollback();

    storage->close();
    // The same calls again, still without a transaction. They now answer 1 instead of 22, so being
    // closed is tested before the transaction.
    for (const auto& [name, call] : mutations) {
        SCOPED_TRACE(name);
        expectError(caught(call), kComponent, "SQLiteErrors", 1, "The database in closed [" + name + "]");
    }
    expectError(caught([&] { storage->commit(); }), kComponent, "SQLiteErrors", 1, "The database in closed [commit]");
    expectError(caught([&] { storage->extendDefinitions(shop.definitions); }), kComponent, "SQLiteErrors", 1,
                "The database in closed [extendDefinitions]");
    // These questions are answered from what the object holds in memory, so they work after the
    // close, while calls that need the connection throw.
    EXPECT_FALSE(storage->inTransaction());
    EXPECT_EQ(storage->path(), fs::path("InMemory"));
    EXPECT_EQ(storage->definitions()->hexDigest(), shop.definitions->hexDigest());
}

// A rollback leaves the file as it was: documents, blobs, reservations and
// streams alike.
TEST(DatabaseSQLite, RollbackLeavesTheFileAsItWas) {
    TempFolder folder;
    const auto shop = KorvidTest::makeShop();
    const auto database = KorvidTest::shopDatabase(folder / "a.db", shop);
    // The very storage the facade forwards to, so the calls made on it below take part in the
    // transaction begun on database.
    const auto storage = database->databasing();
    const auto key = shop.orders->createKey(instance(1));
    database->beginTransaction(TransactionMode::Deferred);
    const BlobId kept = database->createBlob(BlobLayout(), Blob{9, 9});
    database->set(shop.orders, key, KorvidTest::orderOf(shop, "kept", 1, kept));
    database->commit();
    // Measured after the commit, as the size the file must have again once the larger transaction
    // is undone.
    const auto before = fs::file_size(folder / "a.db");

    // One change of each kind follows: a document overwritten, one added, a blob deleted, one
    // created, one reserved and a stream begun. The rollback has to undo them together.
    database->beginTransaction(TransactionMode::Immediate);
    database->set(shop.orders, key, KorvidTest::orderOf(shop, "changed", 2));
    database->set(shop.orders, shop.orders->createKey(instance(2)), KorvidTest::orderOf(shop, "new", 3));
    database->delBlob(kept);
    // Large enough to make the file grow if any of it stayed behind, which the size comparison at
    // the end would show.
    database->createBlob(BlobLayout(), Blob(100000, 7));
    storage->createZeroBlob(blobOf(5), BlobLayout(), 10);
    storage->blobStreamCreate(BlobLayout(), 20);
    database->rollback();

    // A second connection sees what is in the file, not what the first one may still hold in
    // memory.
    const auto reopened = Database::open(folder / "a.db", true);
    EXPECT_EQ(KorvidTest::documentText(reopened->get(shop.orders, key)),
              KorvidTest::orderOf(shop, "kept", 1, kept)->representation());
    EXPECT_EQ(reopened->keys(shop.orders)->size(), 1u);
    EXPECT_EQ(reopened->blobIds(), std::set<BlobId>{kept});
    // Counts rows and not ids, so a reservation or a stream piece that survived the rollback would
    // be found too.
    EXPECT_EQ(KorvidTest::count(reopened, "SELECT COUNT(*) FROM kr_blob"), 1);
    EXPECT_EQ(fs::file_size(folder / "a.db"), before);
}

// A document holding a member of another type than declared would be
// stored as bytes no reader takes back: it is refused before anything is
// written, and the transaction goes on.
TEST(DatabaseSQLite, DocumentsOfOtherTypesThanDeclaredAreNotStored) {
    TempFolder folder;
    const auto shop = KorvidTest::makeShop();
    const auto database = KorvidTest::shopDatabase(folder / "a.db", shop);
    const auto good = KorvidTest::orderOf(shop, "good", 1);
    // The good order is taken apart so that the bad one can borrow its count and picture. The
    // label is then the only wrong member, and the error has to point at $.label.
    const auto order = ValueStructure::cast(good);
    // The label, declared a string, holds an int32.
    const auto bad = ValueStructure::make(shop.order, {ValueInt32::make(3), order->at("count"), order->at("picture")});
    // The structure itself was built without complaint; the mismatch is found when set encodes the
    // document. The error therefore comes from the value writer and not from the storage.
    const auto refused = [&](const std::shared_ptr<ValueKey>& key) {
        expectError(caught([&] { database->set(shop.orders, key, bad); }), "Korvid.ValueWriter", "TypeErrors", 110,
                    "expected string, got int32 at $.label [writeValue].");
    };
    database->beginTransaction(TransactionMode::Immediate);
    // One refusal before and one after the good document, in the same transaction. Neither may end
    // the transaction or take the good document with it.
    refused(shop.orders->createKey(instance(1)));
    database->set(shop.orders, shop.orders->createKey(instance(2)), good);
    refused(shop.orders->createKey(instance(3)));
    database->commit();
    EXPECT_FALSE(database->inTransaction());
    database->close();

    const auto reopened = Database::open(folder / "a.db", true);
    // Of the three calls to set only the one for instance 2 was stored. A refused document must
    // not leave its key behind either.
    EXPECT_EQ(reopened->keys(shop.orders)->size(), 1u);
    EXPECT_EQ(KorvidTest::documentText(reopened->get(shop.orders, shop.orders->createKey(instance(2)))),
              good->representation());
    EXPECT_TRUE(reopened->get(shop.orders, shop.orders->createKey(instance(1)))->isNil());
}

TEST(DatabaseSQLite, Documents) {
    const auto shop = KorvidTest::makeShop();
    const auto storage = shopStorage(shop);
    const auto first = shop.orders->createKey(instance(1));
    // A key of a descendant concept, typed by the attachment's key type.
    const auto vip = ValueKey::make(shop.orders->typeKey(), shop.vip, instance(2));

    // The result is never a null pointer: it is a nil optional that still knows the attachment's
    // document type, so a caller may ask for its type without testing first.
    const auto nothing = storage->get(shop.orders, first);
    ASSERT_NE(nothing, nullptr);
    EXPECT_TRUE(nothing->isNil());
    EXPECT_EQ(nothing->typeOptional()->runtimeId(), shop.orders->optionalDocumentType()->runtimeId());
    // The same rule for keys: nothing stored gives an empty set of the proper type.
    const auto none = storage->keys(shop.orders);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(none->typeSet()->runtimeId(), shop.orders->keysType()->runtimeId());

    storage->beginTransaction(TransactionMode::Deferred);
    // The id is computed from the same layout and bytes that are stored next, so the reference in
    // the vip order finds its blob.
    const BlobId picture(BlobLayout(), Blob{1, 2, 3});
    storage->createBlob(picture, BlobLayout(), Blob{1, 2, 3});
    EXPECT_TRUE(storage->set(shop.orders, first, KorvidTest::orderOf(shop, "first", 1)));
    EXPECT_TRUE(storage->set(shop.orders, vip, KorvidTest::orderOf(shop, "vip", 2, picture)));
    // Overwriting also returns true, so the result does not tell a new document from a replaced
    // one.
    EXPECT_TRUE(storage->set(shop.orders, first, KorvidTest::orderOf(shop, "first again", 3)));
    EXPECT_TRUE(storage->has(shop.orders, first));
    EXPECT_FALSE(storage->has(shop.orders, shop.orders->createKey(instance(3))));
    EXPECT_EQ(KorvidTest::documentText(storage->get(shop.orders, first)),
              KorvidTest::orderOf(shop, "first again", 3)->representation());
    EXPECT_EQ(KorvidTest::documentText(storage->get(shop.orders, vip)),
              KorvidTest::orderOf(shop, "vip", 2, picture)->representation());
    const auto keys = storage->keys(shop.orders);
    // Three calls to set, two keys: the third replaced the document of instance 1.
    ASSERT_EQ(keys->size(), 2u);
    // The key comes back with the concept it was stored under and not with the one the attachment
    // declares. Without the concept in the row, the vip would return as a plain customer.
    EXPECT_EQ(ValueKey::cast(keys->at(1))->typeConcept(), shop.vip);
    EXPECT_EQ(ValueKey::cast(keys->at(1))->instanceId(), instance(2));
    EXPECT_TRUE(storage->del(shop.orders, first));
    // Deleting what is not there returns false and is no error.
    EXPECT_FALSE(storage->del(shop.orders, first));
    storage->commit();
    EXPECT_EQ(storage->keys(shop.orders)->size(), 1u);
    // Keys are listed per attachment: the orders do not appear among the notes.
    EXPECT_TRUE(storage->keys(shop.notes)->empty());
}

// The document checks, in their order, each naming the operation.
TEST(DatabaseSQLite, DocumentChecks) {
    const auto shop = KorvidTest::makeShop();
    const auto storage = shopStorage(shop);
    // A registry the storage never receives. Its attachment is well formed but unknown to this
    // database.
    auto elsewhere = Definitions::make();
    const NameSpace nameSpace(UUId::create(), "Elsewhere");
    const auto unregistered = elsewhere->createAttachment(
        nameSpace, "orders", elsewhere->createConcept(nameSpace, "Customer", ""), TypeString::instance(), "");
    const auto key = shop.orders->createKey(instance(1));
    // A default UUId is not valid. Such a key can be built, so the storage has to refuse it when
    // it is used.
    const auto nilKey = shop.orders->createKey(UUId());
    const auto supplierKey = shop.notes->createKey(instance(1));
    const auto order = KorvidTest::orderOf(shop, "a", 1);
    const BlobId reserved = blobOf(4);
    const auto orderWithReserved = KorvidTest::orderOf(shop, "b", 2, reserved);
    storage->beginTransaction(TransactionMode::Deferred);
    // The reserved id has a row in the blob table but is not frozen. For set that counts as
    // missing, since its bytes may still change.
    storage->createZeroBlob(reserved, BlobLayout(), 4);

    struct Case {
        std::string label;
        std::shared_ptr<Attachment> attachment;
        std::shared_ptr<ValueKey> key;
        std::shared_ptr<Value> value;
        std::string domain;
        int64_t code;
    };
    // The rows follow the order of the checks. The unregistered attachment is paired with an order
    // although it declares a string, and the answer is 85 and not 110: registration is checked
    // before types.
    const std::vector<Case> cases = {
        {"null key", shop.orders, nullptr, order, "ContainerErrors", 0},
        {"null value", shop.orders, key, nullptr, "ContainerErrors", 0},
        {"unregistered attachment", unregistered, key, order, "TypeErrors", 85},
        {"key of another attachment", shop.orders, supplierKey, order, "TypeErrors", 110},
        {"value of another type", shop.orders, key, ValueString::make("text"), "TypeErrors", 110},
        {"nil instance id", shop.orders, nilKey, order, "KeyErrors", 10},
        {"reserved blob", shop.orders, key, orderWithReserved, "DatabaseErrors", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::pair<std::string, std::function<void()>>> calls = {
            {"set", [&] { storage->set(c.attachment, c.key, c.value); }}};
        // has, get and del take no value, so they are run for the rows where the value is the good
        // order and the fault lies in the attachment or the key. The name is captured by copy
        // because the lambda is called after that loop has ended.
        if (c.value == order)
            for (const std::string name : {"has", "get", "del"})
                calls.emplace_back(name, [&, name] {
                    if (name == "has")
                        storage->has(c.attachment, c.key);
                    else if (name == "get")
                        storage->get(c.attachment, c.key);
                    else
                        storage->del(c.attachment, c.key);
                });
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(name);
            const Error e = caught(call);
            EXPECT_EQ(e.component(), kComponent);
            EXPECT_EQ(e.domain(), c.domain);
            EXPECT_EQ(e.code(), c.code);
            // The error for a missing blob names the blob and not the operation, so its message is
            // checked separately below.
            if (c.code != 11) {
                EXPECT_NE(e.message().find("[" + name + "]"), std::string::npos) << e.message();
            }
        }
    }
    expectError(caught([&] { storage->set(shop.orders, key, orderWithReserved); }), kComponent, "DatabaseErrors", 11,
                "Missing blob " + reserved.encoded() + ".");
    expectError(caught([&] { storage->set(shop.orders, key, nullptr); }), kComponent, "ContainerErrors", 0,
                "Unexpected null value [set].");
    expectError(caught([&] { storage->get(shop.orders, nilKey); }), kComponent, "KeyErrors", 10,
                "the instanceId of the key is invalid [get].");
    // keys has no key to check but goes through the same tests of the attachment: null gives 0 and
    // unregistered gives 85.
    EXPECT_EQ(caught([&] { storage->keys(nullptr); }).code(), 0);
    EXPECT_EQ(caught([&] { storage->keys(unregistered); }).code(), 85);
    // Nothing was stored by the refusals.
    EXPECT_TRUE(storage->keys(shop.orders)->empty());
    // Freezing is the only thing that changes, and the document refused above is now accepted.
    storage->freezeBlob(reserved);
    EXPECT_TRUE(storage->set(shop.orders, key, orderWithReserved));
    storage->commit();
}

TEST(DatabaseSQLite, Blobs) {
    const auto storage = DatabaseSQLite::createInMemory();
    storage->beginTransaction(TransactionMode::Deferred);
    const BlobLayout layout = BlobLayout::parse("uchar-1");
    EXPECT_TRUE(storage->createBlob(blobOf(1), layout, Blob{1, 2, 3}));
    // The id is taken, so the call returns false and the new bytes are ignored: the blob still
    // reads 1, 2, 3 and not 4, 5. Ids are unique and a stored blob is never replaced.
    EXPECT_FALSE(storage->createBlob(blobOf(1), layout, Blob{4, 5}));
    EXPECT_EQ(storage->blob(blobOf(1)), std::optional<Blob>(Blob{1, 2, 3}));
    EXPECT_EQ(storage->blob(blobOf(2)), std::nullopt);
    // Unknown ids are left out of the result. Two are asked for and one comes back, so the results
    // cannot be matched to the request by position.
    const auto infos = storage->blobInfos({blobOf(1), blobOf(2)});
    ASSERT_EQ(infos.size(), 1u);
    Blob row(3);
    storage->blobRead(infos[0]->rowId(), row.data(), 3);
    EXPECT_EQ(row, (Blob{1, 2, 3}));
    // The length must equal the size of the row. A smaller buffer gives an error and not the first
    // 2 of 3 bytes.
    expectError(caught([&] { storage->blobRead(infos[0]->rowId(), row.data(), 2); }), "Korvid.SQLiteTableBlob ",
                "SQLiteErrors", 40,
                "Blob size mismatch for rowId " + std::to_string(infos[0]->rowId()) + " required 3, got 2 [blobRead].");

    EXPECT_TRUE(storage->createZeroBlob(blobOf(2), layout, 6));
    EXPECT_FALSE(storage->createZeroBlob(blobOf(2), layout, 6));
    // A reservation stays hidden from blobInfo until it is frozen, so a null answer does not mean
    // that the id is free.
    EXPECT_EQ(storage->blobInfo(blobOf(2)), nullptr);
    // Writes 1, 2, 3 at offset 3 of 6 zero bytes, which makes 0, 0, 0, 1, 2, 3. Bytes that are
    // never written stay zero, and freezing does not mind.
    storage->writeBlob(blobOf(2), row.data(), 3, 3);
    EXPECT_TRUE(storage->freezeBlob(blobOf(2)));
    // Freezing a frozen blob is still true; false means that there is no such blob.
    EXPECT_TRUE(storage->freezeBlob(blobOf(2)));
    EXPECT_FALSE(storage->freezeBlob(blobOf(3)));
    Blob read(4);
    // Takes 4 bytes from offset 2 of 0, 0, 0, 1, 2, 3, hence 0, 1, 2, 3.
    storage->readBlob(blobOf(2), read.data(), 4, 2);
    EXPECT_EQ(read, (Blob{0, 1, 2, 3}));
    // A frozen blob no longer takes writes, even within its size and inside an open transaction.
    EXPECT_EQ(caught([&] { storage->writeBlob(blobOf(2), row.data(), 1, 0); }).code(), 20);

    const UUId stream = storage->blobStreamCreate(layout, 2);
    // At this level the caller passes the offset with each write and gives the final id on
    // closing. The facade's stream does both for its callers.
    storage->blobStreamWrite(stream, row.data(), 2, 0);
    storage->blobStreamClose(stream, blobOf(3));
    EXPECT_EQ(storage->blob(blobOf(3)), std::optional<Blob>(Blob{1, 2}));
    const UUId dropped = storage->blobStreamCreate(layout, 2);
    storage->commit();
    // The stream was committed unfinished, so no rollback can remove it any more. Deleting it
    // works although the transaction is over.
    storage->blobStreamDelete(dropped);

    const auto statistics = storage->blobStatistics();
    EXPECT_EQ(statistics->count(), 3u);
    // The sizes are 3, 6 and 2, together 11. The dropped stream adds neither to the count nor to
    // the total.
    EXPECT_EQ(statistics->totalSize(), 11u);
    EXPECT_EQ(storage->blobIds(), (std::set<BlobId>{blobOf(1), blobOf(2), blobOf(3)}));
    storage->beginTransaction(TransactionMode::Deferred);
    EXPECT_TRUE(storage->delBlob(blobOf(1)));
    EXPECT_FALSE(storage->delBlob(blobOf(1)));
    storage->commit();
    // Looks for the dropped stream under the identifier its row would have, since blobIds would
    // not tell whether a row is left.
    EXPECT_EQ(storage->sqlite()->rowId("kr_blob", "identifier", SQLiteTableBlob::streamIdentifier(dropped)),
              std::nullopt);
}

TEST(DatabaseSQLite, ExtendDefinitions) {
    TempFolder folder;
    const auto shop = KorvidTest::makeShop();
    const auto storage = DatabaseSQLite::create(folder / "a.db", "");
    const auto empty = storage->definitions();
    // The result lists what this call added, not what the database holds afterwards. Here the two
    // agree, as the database started empty.
    const DefinitionsExtendInfo added = storage->extendDefinitions(shop.definitions);
    EXPECT_EQ(added.conceptRuntimeIds.size(), 3u);
    EXPECT_EQ(added.attachmentRuntimeIds.size(), 2u);
    // A pointer comparison: extending puts a new registry in place of the old one. Whoever keeps
    // the earlier pointer has to ask again to see the additions.
    EXPECT_NE(storage->definitions(), empty);
    EXPECT_EQ(storage->definitionsHexDigest(), shop.definitions->hexDigest());

    // Nothing new: a new registry object all the same, with the same digest.
    const auto held = storage->definitions();
    // A count of 0 means that everything was known already.
    EXPECT_EQ(storage->extendDefinitions(shop.definitions).count(), 0u);
    EXPECT_NE(storage->definitions(), held);
    EXPECT_EQ(storage->definitionsHexDigest(), held->hexDigest());
    EXPECT_EQ(caught([&] { storage->extendDefinitions(nullptr); }).code(), 0);

    // What another connection added meanwhile is kept.
    const auto second = DatabaseSQLite::open(folder / "a.db", false);
    auto more = Definitions::make();
    more->createConcept(NameSpace(UUId::create(), "More"), "Thing", "");
    second->extendDefinitions(more);
    // An empty registry adds nothing, yet afterwards storage knows what second added. The merge
    // therefore starts from the definitions in the file; starting from those in memory would
    // overwrite the other connection's work.
    storage->extendDefinitions(Definitions::make());
    EXPECT_TRUE(storage->definitions()->contains(more));
    EXPECT_TRUE(storage->definitions()->contains(shop.definitions));
    storage->close();
    second->close();
    const auto reopened = SQLiteHelper::open(folder / "a.db", true);
    // The digest the opened database reports must agree with the one the helper gives for the same
    // file, after writes from two connections.
    EXPECT_EQ(DatabaseSQLite::open(folder / "a.db", true)->definitionsHexDigest(),
              SQLiteHelper::definitionsHexDigest(reopened));
}

TEST(DatabaseSQLite, ReadOnlyAndDataVersion) {
    TempFolder folder;
    const auto shop = KorvidTest::makeShop();
    {
        // The block ends the writing connection before the reader opens the file.
        const auto database = KorvidTest::shopDatabase(folder / "a.db", shop);
        database->beginTransaction(TransactionMode::Deferred);
        database->set(shop.orders, shop.orders->createKey(instance(1)), KorvidTest::orderOf(shop, "a", 1));
        database->commit();
    }
    const auto reader = DatabaseSQLite::open(folder / "a.db", true);
    EXPECT_EQ(KorvidTest::documentText(reader->get(shop.orders, shop.orders->createKey(instance(1)))),
              KorvidTest::orderOf(shop, "a", 1)->representation());
    EXPECT_EQ(caught([&] { reader->extendDefinitions(Definitions::make()); }).domain(), "SQLiteErrors");
    // A deferred transaction takes no lock when it begins, so it can be started on a read-only
    // connection. The refusal comes with the first write.
    reader->beginTransaction(TransactionMode::Deferred);
    EXPECT_EQ(caught([&] { reader->createBlob(blobOf(1), BlobLayout(), Blob{1}); }).domain(), "SQLiteErrors");
    // The failed write leaves the transaction open, and the reader has to end it before the writer
    // starts below.
    reader->rollback();

    const auto writer = DatabaseSQLite::open(folder / "a.db", false);
    // The reader's value before the other connection commits. Such values can be compared only
    // within one connection, so the writer's are kept apart.
    const int64_t seen = reader->dataVersion();
    writer->beginTransaction(TransactionMode::Deferred);
    writer->createBlob(blobOf(1), BlobLayout(), Blob{1});
    writer->commit();
    EXPECT_EQ(writer->dataVersion(), writer->dataVersion());
    const int64_t own = writer->dataVersion();
    writer->beginTransaction(TransactionMode::Deferred);
    writer->createBlob(blobOf(2), BlobLayout(), Blob{2});
    writer->commit();
    // A connection's own commit does not change its data version.
    EXPECT_EQ(writer->dataVersion(), own);
    // The reader sees a new value because somebody else committed, which is how it can tell that
    // what it has read may be out of date.
    EXPECT_NE(reader->dataVersion(), seen);
}

} // namespace KORVID_UNITY_ID
