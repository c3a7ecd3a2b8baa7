// Tests of the Database facade and DatabaseCopier: factories, forwarding, blobs, KTL helper and copies.
#include "Korvid_BlobStream.h"
#include "Korvid_BlobStreamErrors.h"
#include "Korvid_Database.h"
#include "Korvid_DatabaseCopier.h"
#include "Korvid_Definitions.h"
#include "Korvid_KTLHelper.h"
#include "Korvid_StepperDelegate.h"
#include "Korvid_ValueSet.h"

#include "Korvid_TestDatabase.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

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

// Counts stream rows with SQL on the table itself, so pieces left behind by a finished or failed
// stream are seen. The stream tests expect 0 after a close and after a failed append.
int64_t streamRows(const std::shared_ptr<Database>& database) {
    return KorvidTest::count(database, "SELECT COUNT(*) FROM kr_blob WHERE stream=1");
}

// Every label and progress the stepper told, in order.
class RecordingDelegate : public StepperDelegate {
public:
    // Appends and never merges, since the copy test checks the first and the last entry heard as
    // well as one in between.
    void step(const std::string& action, float progress) override { heard.emplace_back(action, progress); }
    std::vector<std::pair<std::string, float>> heard;
};

// The definitions go in before the caller begins a transaction, because extendDefinitions refuses
// to run inside one.
std::shared_ptr<Database> memoryShop(const KorvidTest::Shop& shop) {
    auto database = Database::createInMemory();
    database->extendDefinitions(shop.definitions);
    return database;
}

} // namespace

TEST(Database, FactoriesAndForwarding) {
    TempFolder folder;
    EXPECT_TRUE(Database::createInMemory()->inMemory());
    const auto file = Database::create(folder / "a.db", "notes");
    EXPECT_FALSE(file->inMemory());
    EXPECT_EQ(file->documentation(), "notes");
    EXPECT_EQ(file->codecName(), "StreamBinary");
    file->close();
    EXPECT_TRUE(file->isClosed());
    EXPECT_TRUE(Database::isCompatible(folder / "a.db"));
    // Nothing was created at b.db: a missing path answers false and does not throw.
    EXPECT_FALSE(Database::isCompatible(folder / "b.db"));
    // The documentation is read back through a second, read-only connection, so it must have
    // reached the file.
    EXPECT_EQ(Database::open(folder / "a.db", true)->documentation(), "notes");
    // A facade needs a storage to forward to. Null is refused with code 0, the code a null
    // argument gives elsewhere in these tests.
    EXPECT_EQ(caught([] { Database::make(nullptr); }).code(), 0);

    // Seen through the reading interfaces.
    const auto shop = KorvidTest::makeShop();
    const auto database = memoryShop(shop);
    const std::shared_ptr<AttachmentGetting> documents = database;
    const std::shared_ptr<BlobGetting> blobs = database;
    // A document that was never stored comes back as a nil optional, not as an error, and reading
    // needs no open transaction.
    EXPECT_TRUE(documents->get(shop.orders, shop.orders->createKey(instance(1)))->isNil());
    database->beginTransaction(TransactionMode::Deferred);
    // The blob comes before the document that refers to it, because set refuses a document naming
    // a blob the database does not hold.
    const BlobId id = database->createBlob(BlobLayout(), Blob{5, 6, 7});
    database->set(shop.orders, shop.orders->createKey(instance(1)), KorvidTest::orderOf(shop, "a", 1, id));
    database->commit();
    EXPECT_TRUE(documents->has(shop.orders, shop.orders->createKey(instance(1))));
    EXPECT_EQ(documents->keys(shop.orders)->size(), 1u);
    // blobRead takes a row id, not a BlobId, so blobInfo is asked first. The length must equal the
    // stored size, here 3.
    EXPECT_EQ(blobs->blobRead(blobs->blobInfo(id)->rowId(), 3), (Blob{5, 6, 7}));
    EXPECT_EQ(blobs->blobIds(), std::set<BlobId>{id});
}

TEST(Database, BlobIdsAndStreams) {
    const auto database = Database::createInMemory();
    const BlobLayout bytesLayout = BlobLayout::parse("uchar-1");
    const BlobLayout pairs = BlobLayout::parse("uchar-2");
    const Blob ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    database->beginTransaction(TransactionMode::Deferred);
    const BlobId id = database->createBlob(bytesLayout, ten);
    // The id follows from the layout and the bytes together, so it can be computed without a
    // database.
    EXPECT_EQ(id, BlobId(bytesLayout, ten));
    // Creating the same blob again is no error and yields the same id. The same ten bytes under
    // uchar-2 are another blob, so three calls leave two ids.
    EXPECT_EQ(database->createBlob(bytesLayout, ten), id);
    EXPECT_NE(database->createBlob(pairs, ten), id);
    EXPECT_EQ(database->blobIds().size(), 2u);

    // 4 then 6 bytes: the id of the ten bytes whole.
    auto stream = database->blobStreamCreate(pairs, 10);
    // An append takes no offset: the stream keeps its own position, so the second piece lands at
    // byte 4 and the order of the calls matters.
    database->blobStreamAppend(stream, ten.data(), 4);
    database->blobStreamAppend(stream, ten.data() + 4, 6);
    EXPECT_EQ(database->blobStreamClose(stream), BlobId(pairs, ten));
    EXPECT_EQ(streamRows(database), 0);

    // Closed with bytes missing: the stream's error, and no rows left.
    stream = database->blobStreamCreate(bytesLayout, 10);
    // 4 of 10 announced bytes are written, which leaves 6 missing. Closing is what notices it,
    // since until then more bytes could still come.
    database->blobStreamAppend(stream, ten.data(), 4);
    expectError(caught([&] { database->blobStreamClose(stream); }), "Korvid.BlobStream", "BlobStreamErrors", 2,
                BlobStreamErrors::missingBytes("", 6, 10).message());
    EXPECT_EQ(streamRows(database), 0);

    // More than announced: the blob table's invalid size, and no rows left.
    stream = database->blobStreamCreate(bytesLayout, 3);
    // 4 bytes do not fit in the 3 announced, so the append itself fails without waiting for the
    // close, and it takes the stream's rows with it.
    EXPECT_EQ(caught([&] { database->blobStreamAppend(stream, ten.data(), 4); }).code(), 31);
    EXPECT_EQ(streamRows(database), 0);
    database->commit();

    // Outside a transaction: the storage's refusal, nothing left, and a
    // later append finds no stream.
    database->beginTransaction(TransactionMode::Deferred);
    // The commit keeps the unfinished stream's rows in the table, so the failing append that
    // follows has something to clean up although no transaction is open.
    stream = database->blobStreamCreate(bytesLayout, 10);
    database->commit();
    expectError(caught([&] { database->blobStreamAppend(stream, ten.data(), 4); }), "Korvid.DatabaseSQLite",
                "SQLiteErrors", 22, "attempt to mutate when no transaction is open [blobStreamWrite].");
    EXPECT_EQ(streamRows(database), 0);
    database->beginTransaction(TransactionMode::Deferred);
    // The transaction is open again, so this refusal comes from the stream being gone: the failed
    // append dropped it for good and the handle cannot be used again.
    EXPECT_EQ(caught([&] { database->blobStreamAppend(stream, ten.data(), 4); }).code(), 31);
    database->commit();
    // No transaction is open here either, yet the code is 0 and not 22: the null stream is noticed
    // before the storage is reached.
    EXPECT_EQ(caught([&] { database->blobStreamAppend(nullptr, ten.data(), 1); }).code(), 0);
}

// The KTL front end's factory: a file holding the definitions converted.
TEST(Database, KTLHelperCreatesADatabase) {
    TempFolder folder;
    const auto outcome = Korvid::Test::parseKTL(KorvidTest::kShopKTL);
    // An assertion, not an expectation: the lines below use the parsed definitions and mean
    // nothing if the parse failed.
    ASSERT_TRUE(outcome.ok);
    const auto database =
        KTLHelper::createDatabase((folder / "shop.db").string(), outcome.ktlDefinitions, "shop");
    EXPECT_EQ(database->documentation(), "shop");
    // Equal digests show that the definitions converted from KTL say the same as the ones the
    // parser gives directly.
    EXPECT_EQ(database->definitionsHexDigest(), outcome.definitions->hexDigest());
    database->close();
    EXPECT_EQ(Database::open(folder / "shop.db", true)->definitions()->attachments().size(), 2u);
    // The path is taken by the file created above. Creating never overwrites, so the second call
    // is refused.
    EXPECT_EQ(caught([&] {
                  KTLHelper::createDatabase((folder / "shop.db").string(), outcome.ktlDefinitions, "");
              }).domain(),
              "DatabaseErrors");
}

TEST(DatabaseCopier, CopiesEverythingWithProgress) {
    const auto shop = KorvidTest::makeShop();
    const auto source = memoryShop(shop);
    source->beginTransaction(TransactionMode::Deferred);
    const BlobId referred = source->createBlob(BlobLayout(), Blob{1, 2, 3});
    // No document refers to this blob. It must arrive all the same, so the copy cannot simply
    // follow the references in the documents.
    const BlobId alone = source->createBlob(BlobLayout(), Blob(1000, 4));
    // A blob of no bytes has no piece to transfer, yet its id has to exist in the target.
    const BlobId empty = source->createBlob(BlobLayout(), Blob{});
    // A blob over more than one piece.
    Blob big(DatabaseCopier::pieceSize + 1000);
    // 7 is odd, so the bytes run through all 256 values before repeating. A piece written at a
    // wrong offset shows up unless the shift is a multiple of 256.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    const BlobId large = source->createBlob(BlobLayout(), big);
    // Only order 1 refers to a blob. Orders 2 and 3 carry a default BlobId, which set accepts
    // although no such blob exists.
    for (uint8_t i = 1; i <= 3; ++i)
        source->set(shop.orders, shop.orders->createKey(instance(i)),
                    KorvidTest::orderOf(shop, "o" + std::to_string(i), i, i == 1 ? referred : BlobId()));
    source->set(shop.notes, shop.notes->createKey(instance(9)), ValueString::make("a note"));
    source->databasing()->createZeroBlob(KorvidTest::sampleBlobId(), BlobLayout(), 5); // not frozen: not copied
    source->commit();

    const auto target = Database::createInMemory();
    const auto delegate = std::make_shared<RecordingDelegate>();
    const auto info = DatabaseCopier::make()->copy(source, target, delegate);
    // Three orders and one note make 4 documents. The blobs are referred, alone, empty and large,
    // and the reservation is not among them.
    EXPECT_EQ(info.documents, 4u);
    EXPECT_EQ(info.blobs, 4u);
    // The copy ends the transaction it works in, so the caller can begin one on the target
    // straight away.
    EXPECT_FALSE(target->inTransaction());
    EXPECT_EQ(target->definitionsHexDigest(), shop.definitions->hexDigest());
    EXPECT_EQ(target->blobIds(), (std::set<BlobId>{referred, alone, empty, large}));
    Blob back(big.size());
    target->readBlob(large, back.data(), back.size(), 0);
    EXPECT_EQ(back, big);
    // An optional holding no bytes differs from nullopt, which would mean that the empty blob was
    // not copied.
    EXPECT_EQ(target->blob(empty), std::optional<Blob>(Blob{}));
    for (uint8_t i = 1; i <= 3; ++i) {
        const auto key = shop.orders->createKey(instance(i));
        EXPECT_EQ(KorvidTest::documentText(target->get(shop.orders, key)),
                  KorvidTest::documentText(source->get(shop.orders, key)));
    }
    EXPECT_EQ(KorvidTest::documentText(target->get(shop.notes, shop.notes->createKey(instance(9)))), "'a note'");
    // Both labels, then progress up to the whole of 4 documents and 4 blobs.
    ASSERT_FALSE(delegate->heard.empty());
    EXPECT_EQ(delegate->heard.front(), std::make_pair(std::string("Copying Blobs..."), 0.0f));
    EXPECT_EQ(delegate->heard.back(), std::make_pair(std::string("Copying Documents..."), 1.0f));
    bool documentsLabel = false;
    // Progress counts items, not bytes: when the documents start, 4 blobs of 8 items are done, and
    // 4 / 8 is 0.5. That value is exact as a float, so == is enough.
    for (const auto& [action, progress] : delegate->heard)
        documentsLabel = documentsLabel || (action == "Copying Documents..." && progress == 0.5f);
    EXPECT_TRUE(documentsLabel);
}

// The target already holds some of the blobs: frozen ones are skipped and
// not counted, a reservation is filled; a second copy of the same source
// succeeds.
TEST(DatabaseCopier, TargetHoldingBlobs) {
    const auto shop = KorvidTest::makeShop();
    const auto source = memoryShop(shop);
    source->beginTransaction(TransactionMode::Deferred);
    const BlobId first = source->createBlob(BlobLayout(), Blob{1, 2, 3});
    const BlobId second = source->createBlob(BlobLayout(), Blob{4, 5, 6, 7});
    source->set(shop.orders, shop.orders->createKey(instance(1)), KorvidTest::orderOf(shop, "a", 1, first));
    source->commit();

    const auto target = Database::createInMemory();
    target->beginTransaction(TransactionMode::Deferred);
    // Same layout and bytes as the source's first blob, hence the same id: the target already
    // holds it, frozen.
    target->createBlob(BlobLayout(), Blob{1, 2, 3});
    // The second blob is only reserved here, with the 4 bytes it will need. The copy has to write
    // the bytes and freeze it.
    target->databasing()->createZeroBlob(second, BlobLayout(), 4);
    target->commit();
    const auto copier = DatabaseCopier::make();
    auto info = copier->copy(source, target, nullptr);
    EXPECT_EQ(info.blobs, 1u);
    EXPECT_EQ(info.documents, 1u);
    EXPECT_EQ(target->blob(second), std::optional<Blob>(Blob{4, 5, 6, 7}));
    // Both blobs are frozen by now, so none is copied. The document is written again and counted
    // again, so documents is 1 on every run.
    info = copier->copy(source, target, nullptr);
    EXPECT_EQ(info.blobs, 0u);
    EXPECT_EQ(info.documents, 1u);
    EXPECT_EQ(target->blobIds(), (std::set<BlobId>{first, second}));

    // An open transaction on the target: the definitions step refuses.
    const auto empty = DatabaseCopier::make()->copy(Database::createInMemory(), Database::createInMemory(), nullptr);
    EXPECT_EQ(empty.blobs + empty.documents, 0u);
    // The error names extendDefinitions, not the copy, since that step needs a transaction of its
    // own. A caller must commit or roll back before copying.
    target->beginTransaction(TransactionMode::Deferred);
    expectError(caught([&] { copier->copy(source, target, nullptr); }), "Korvid.DatabaseSQLite", "SQLiteErrors", 20,
                "Start a transaction while a transaction is already in progress [extendDefinitions].");
    // The refusal left the caller's transaction open. Had it been closed, this rollback would
    // itself throw.
    target->rollback();
}

} // namespace KORVID_UNITY_ID
