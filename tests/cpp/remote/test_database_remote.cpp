// Tests of DatabaseRemote: answers as the local database, cached definitions, errors and the facade.
#include "Korvid_Database.h"
#include "Korvid_DatabaseRemote.h"
#include "Korvid_DatabaseSQLite.h"
#include "Korvid_KeyErrors.h"
#include "Korvid_RemoteClientSocket.h"
#include "Korvid_Socket.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueStructure.h"

#include "Korvid_TestDatabase.h"
#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"
#include "remote/support/Korvid_TestRepositoryServer.h"
#include "remote/support/Korvid_TestStorageTable.h"

#include <gtest/gtest.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

// Component expected on errors the client side raises itself. Errors answered by the server keep
// their own component, so this name tells the two apart.
const std::string kClient = "Korvid.DatabaseRemoteRPCSideClient";

// Two file databases made alike, one used here, one served by a repository
// double on a UNIX path (or on 127.0.0.1).
class DatabaseRemoteTest : public ::testing::Test {
protected:
    // The empty tag serves tests that need one pair of databases; a test that needs fresh pairs
    // calls prepare() again with other tags.
    void SetUp() override { prepare(""); }

    // Replaces the shop and both databases. The temporary folder lasts as long as the fixture, so
    // each call in one test needs a tag of its own to keep its files apart from earlier ones. Call
    // it before serve(), which hands the current served database to the repository.
    void prepare(const std::string& tag) {
        shop = KorvidTest::makeShop();
        std::filesystem::create_directories(folder.path() / ("local" + tag));
        std::filesystem::create_directories(folder.path() / ("served" + tag));
        local = DatabaseSQLite::create(folder.path() / ("local" + tag) / "shop.kdb", "a shop");
        served = DatabaseSQLite::create(folder.path() / ("served" + tag) / "shop.kdb", "a shop");
        local->extendDefinitions(shop.definitions);
        served->extendDefinitions(shop.definitions);
    }

    // The parameter hides the member database of the same name: here local chooses the UNIX path
    // over loopback TCP. Port "0" lets the system pick a free port, so TCP tests read the real one
    // back from repository->server().port().
    void serve(bool local = true) {
        auto listening = local ? Socket::createPassiveLocal(folder.file("repository.sock"))
                               : Socket::createPassiveInet("127.0.0.1", "0");
        // The repository shares the served pointer with the fixture, so a test can look straight
        // into served to see what a remote call did or did not change.
        repository = std::make_unique<KorvidTest::TestRepositoryServer>(
            std::move(listening), local,
            std::map<std::string, std::shared_ptr<Databasing>>{{"shop", served}, {"spare", other()}});
    }

    // Each call makes another in-memory database, so a test can compare with it only what does not
    // depend on the instance, such as the codec name.
    std::shared_ptr<Databasing> other() { return DatabaseSQLite::createInMemory(); }
    std::string path() { return folder.file("repository.sock"); }

    // The concept is passed apart from the attachment, so the same helper makes keys of different
    // concepts for the one orders attachment.
    std::shared_ptr<ValueKey> key(const std::shared_ptr<TypeConcept>& conceptType, uint8_t n) {
        return ValueKey::make(shop.orders->typeKey(), conceptType, KorvidTest::instance(n));
    }

    // Members are destroyed in reverse order: the repository goes first, then the databases, and
    // the folder that holds their files last.
    KorvidTest::TempFolder folder;
    KorvidTest::Shop shop;
    std::shared_ptr<DatabaseSQLite> local;
    std::shared_ptr<DatabaseSQLite> served;
    // Null until serve() has run.
    std::unique_ptr<KorvidTest::TestRepositoryServer> repository;
};

std::shared_ptr<Definitions> definitionsOf(const std::string& ktl) {
    auto definitions = Definitions::make();
    definitions->extend(Korvid::Test::parseKTL(ktl).definitions);
    return definitions;
}

// The document rows of the flat database, after the shared ones.
std::vector<KorvidTest::StorageRow<Databasing>> documentRows(const KorvidTest::Shop& shop) {
    using KorvidTest::textOf;
    // The rows keep copies of this lambda, but it captures shop by reference, as keysText does
    // too. The rows must therefore not outlive the Shop passed in.
    auto key = [&](const std::shared_ptr<TypeConcept>& conceptType, uint8_t n) {
        return ValueKey::make(shop.orders->typeKey(), conceptType, KorvidTest::instance(n));
    };
    const Blob picture = KorvidTest::blobOf("a picture");
    // The id is computed from the layout and the content, so rows can name the blob before a
    // database holds it.
    const BlobId pictureId(KorvidTest::kTableLayout, picture);
    auto keysText = [&shop](Databasing& s) {
        std::string text;
        // The named pointer keeps the set alive for the whole loop; a temporary inside the range
        // expression could be gone before the first turn. The text follows the order of the
        // elements, so both databases must also agree on that order.
        const auto keys = s.keys(shop.orders);
        for (const auto& element : keys->elements())
            text += element->representation() + ";";
        return text;
    };
    // The rows form a script on one database, so their order matters: a transaction is begun
    // before the main writes, "del" works on the key "set" used, and "close" comes last. No row
    // states its expected answer; the local run supplies it.
    return {
        {"set outside", [=](Databasing& s) {
             return textOf(s.set(shop.orders, key(shop.customer, 1), KorvidTest::orderOf(shop, "a", 1)));
         }},
        {"beginTransaction", [](Databasing& s) { return s.beginTransaction(TransactionMode::Deferred), std::string(); }},
        {"set", [=](Databasing& s) {
             return textOf(s.set(shop.orders, key(shop.customer, 1), KorvidTest::orderOf(shop, "a", 1)));
         }},
        {"set again", [=](Databasing& s) {
             return textOf(s.set(shop.orders, key(shop.customer, 1), KorvidTest::orderOf(shop, "b", 2)));
         }},
        {"set a missing blob", [=](Databasing& s) {
             // The blob is not created in this row. The next row creates it and repeats the same
             // call, so the pair differs only in the blob being there.
             return textOf(s.set(shop.orders, key(shop.vip, 2), KorvidTest::orderOf(shop, "c", 3, pictureId)));
         }},
        {"set with its blob", [=](Databasing& s) {
             s.createBlob(pictureId, KorvidTest::kTableLayout, picture);
             return textOf(s.set(shop.orders, key(shop.vip, 2), KorvidTest::orderOf(shop, "c", 3, pictureId)));
         }},
        {"set the wrong document", [=](Databasing& s) {
             return textOf(s.set(shop.orders, key(shop.customer, 3), ValueString::make("no order")));
         }},
        {"set a null key", [=](Databasing& s) {
             return textOf(s.set(shop.orders, nullptr, KorvidTest::orderOf(shop, "d", 1)));
         }},
        {"has", [=](Databasing& s) { return textOf(s.has(shop.orders, key(shop.customer, 1))); }},
        {"has not", [=](Databasing& s) { return textOf(s.has(shop.orders, key(shop.customer, 9))); }},
        {"has a nil instance", [=](Databasing& s) {
             return textOf(s.has(shop.orders, ValueKey::make(shop.orders->typeKey(), shop.customer, UUId())));
         }},
        {"has a key of another concept", [=](Databasing& s) {
             return textOf(s.has(shop.orders, key(shop.supplier, 1)));
         }},
        {"get", [=](Databasing& s) { return KorvidTest::documentText(s.get(shop.orders, key(shop.customer, 1))); }},
        {"get nothing", [=](Databasing& s) {
             // A key without a document must still give a value and not a null pointer, since its
             // type is read on the next line. The text thus covers both the empty document and the
             // type it carries.
             const auto document = s.get(shop.orders, key(shop.customer, 9));
             return KorvidTest::documentText(document) + " " + document->type()->representation();
         }},
        {"keys", keysText},
        {"del", [=](Databasing& s) { return textOf(s.del(shop.orders, key(shop.customer, 1))); }},
        {"del again", [=](Databasing& s) { return textOf(s.del(shop.orders, key(shop.customer, 1))); }},
        {"keys after del", keysText},
        {"delBlob", [=](Databasing& s) { return textOf(s.delBlob(pictureId)); }},
        {"commit", [](Databasing& s) { return s.commit(), std::string("done"); }},
        {"extendDefinitions", [](Databasing& s) {
             // Only the numbers of new concepts and attachments go into the text, not the runtime
             // ids themselves.
             const auto info = s.extendDefinitions(definitionsOf(
                 "namespace More {6b6f7276-6964-0000-0000-000000000002} {\n"
                 "    concept Item;\n    attachment<Item, int64> stock;\n};\n"));
             return std::to_string(info.conceptRuntimeIds.size()) + " " +
                    std::to_string(info.attachmentRuntimeIds.size());
         }},
        {"close", [](Databasing& s) { return s.close(), textOf(s.isClosed()); }},
    };
}

// Each call makes a new UUId for the shared rows, so the local and the remote run share no state
// through it. The document rows must follow the shared ones because their last row closes the
// database.
std::vector<KorvidTest::StorageRow<Databasing>> allRows(const KorvidTest::Shop& shop) {
    auto rows = KorvidTest::sharedStorageRows<Databasing>(std::make_shared<UUId>());
    for (auto& row : documentRows(shop))
        rows.push_back(std::move(row));
    return rows;
}

} // namespace

// Runs the same table on the local database and through the client, then compares the outcomes row
// by row, once for each way of connecting.
TEST_F(DatabaseRemoteTest, EveryOperationAnswersAsTheLocalDatabase) {
    // The remote over either transport, and its side client on its own.
    enum class Way { Unix, Tcp, SideClient };
    for (const Way way : {Way::Unix, Way::Tcp, Way::SideClient}) {
        const bool onUnixPath = way != Way::Tcp;
        // The table ends by closing its database and leaves data behind, so each way starts with a
        // new pair of files.
        prepare(way == Way::Unix ? "-unix" : way == Way::Tcp ? "-tcp" : "-side");
        // Removing a path that does not exist is no error, so the first turn passes here too.
        std::filesystem::remove(path()); // left by the server of an earlier way
        serve(onUnixPath);
        std::shared_ptr<Databasing> remote;
        if (way == Way::SideClient) {
            // A side client starts without a current database and has to open one by name, whereas
            // the connect functions below take the name as an argument.
            auto side = DatabaseRemoteRPCSideClient::make(RemoteClientSocket::connectLocal(path()));
            side->open("shop");
            remote = side;
        } else {
            remote = onUnixPath ? DatabaseRemote::connectLocal("shop", path())
                                : DatabaseRemote::connect("shop", "127.0.0.1", repository->server().port());
        }
        const auto expected = KorvidTest::runStorageTable<Databasing>(*local, allRows(shop));
        const auto remoteOutcomes = KorvidTest::runStorageTable<Databasing>(*remote, allRows(shop));
        // This has to stop the test on a mismatch, because the loop indexes both lists by the size
        // of expected.
        ASSERT_EQ(expected.size(), remoteOutcomes.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(remoteOutcomes[i], expected[i])
                << (way == Way::Unix ? "UNIX path" : way == Way::Tcp ? "loopback TCP" : "side client");
        // Ends this server before the next turn replaces the served database and listens again.
        repository.reset();
    }
}

TEST_F(DatabaseRemoteTest, OpeningSendsThreeRequestsAndTheDefinitionsAreCached) {
    serve();
    {
        auto remote = DatabaseRemote::connectLocal("shop", path());
        EXPECT_EQ(remote->definitions()->hexDigest(), served->definitionsHexDigest());
        EXPECT_EQ(remote->definitionsHexDigest(), served->definitionsHexDigest());
        // The codec name is asked of the server again, although opening already requested it; this
        // is the fourth request in the list below.
        remote->codecName();
    }
    // The first three requests come from connecting. Reading the definitions and their digest adds
    // none, so both were answered from the client's copy.
    EXPECT_EQ(repository->requests(),
              (std::vector<std::string>{"CallSetDatabase", "CallDefinitions", "CallCodecName", "CallCodecName"}));
}

TEST_F(DatabaseRemoteTest, ExtendDefinitionsLeavesTheCacheAsOpened) {
    serve();
    auto remote = DatabaseRemote::connectLocal("shop", path());
    // Taken before the extension, as the mark against which both sides are compared: the client
    // must still match it and the server must not.
    const std::string opened = remote->definitionsHexDigest();
    remote->extendDefinitions(definitionsOf("namespace More {6b6f7276-6964-0000-0000-000000000003} {\n"
                                            "    concept Item;\n};\n"));
    EXPECT_EQ(remote->definitionsHexDigest(), opened);
    EXPECT_NE(served->definitionsHexDigest(), opened);
}

TEST_F(DatabaseRemoteTest, AClientWithoutADatabaseRefusesDocumentOperations) {
    // This test opens no database on purpose; the server offers two, but neither client below
    // names one.
    serve();
    // The side client made on its own, and the remote made over a socket.
    const auto refuses = [&](const auto& client) {
        expectError(caught([&] { client->definitions(); }), kClient, "DatabaseRemoteErrors", 0,
                    "No current database [definitions].");
        expectError(caught([&] { client->definitionsHexDigest(); }), kClient, "DatabaseRemoteErrors", 0,
                    "No current database [definitionsHexDigest].");
        expectError(caught([&] { client->keys(shop.orders); }), kClient, "DatabaseRemoteErrors", 0,
                    "No current database [keys].");
        expectError(caught([&] { client->has(shop.orders, key(shop.customer, 1)); }), kClient, "DatabaseRemoteErrors",
                    0, "No current database [has].");
        // Listing the databases needs no current database. It is also the only call here that
        // reaches the server, which the request list at the end relies on.
        EXPECT_EQ(client->databases(), (std::vector<std::string>{"shop", "spare"}));
    };
    refuses(DatabaseRemoteRPCSideClient::make(RemoteClientSocket::connectLocal(path())));
    refuses(DatabaseRemote::make(Socket::connectLocal(path())));
    // One request for each client, both from the listing, so the four refusals before it were
    // decided without asking the server.
    EXPECT_EQ(repository->requests(), (std::vector<std::string>{"CallDatabases", "CallDatabases"}));
}

TEST_F(DatabaseRemoteTest, RefusedChecksSendNothing) {
    serve();
    auto remote = DatabaseRemote::connectLocal("shop", path());
    expectError(caught([&] { remote->has(shop.orders, nullptr); }), kClient, "ContainerErrors", 0,
                "Unexpected null value [has].");
    expectError(caught([&] { remote->del(shop.orders, ValueKey::make(shop.orders->typeKey(), shop.customer, UUId())); }),
                kClient, "KeyErrors", KeyErrors::invalidInstanceId("", "del").code(),
                KeyErrors::invalidInstanceId("", "del").message());
    // Only the server can tell whether the blob exists, so this check costs one request, unlike
    // the null key and the nil instance above.
    const BlobId unknown(KorvidTest::kTableLayout, KorvidTest::blobOf("unknown"));
    expectError(caught([&] { remote->set(shop.orders, key(shop.customer, 1), KorvidTest::orderOf(shop, "x", 1, unknown)); }),
                kClient, "DatabaseErrors", 11, "Missing blob " + unknown.encoded() + ".");
    // A document whose label, declared a string, holds an int32.
    const auto order = ValueStructure::cast(KorvidTest::orderOf(shop, "x", 1));
    const auto illTyped =
        ValueStructure::make(shop.order, {ValueInt32::make(3), order->at("count"), order->at("picture")});
    // The error comes from the writer that encodes the document, and its path names the field. The
    // write fails before a request for it is sent.
    expectError(caught([&] { remote->set(shop.orders, key(shop.customer, 1), illTyped); }), "Korvid.ValueWriter",
                "TypeErrors", 110, "expected string, got int32 at $.label [writeValue].");
    // Skips the three requests of opening. What remains is the single question about the unknown
    // blob, so no has, del or set was sent.
    const auto requests = repository->requests();
    EXPECT_EQ(std::vector<std::string>(requests.begin() + 3, requests.end()), std::vector<std::string>{"CallBlobInfo"});
    EXPECT_TRUE(served->get(shop.orders, key(shop.customer, 1))->isNil());
}

TEST_F(DatabaseRemoteTest, TheServersErrorsAndTheTransportsPassThrough) {
    serve();
    // Connecting itself throws, since it selects the database by name, and the error carries the
    // server's component and not the client's.
    const Error unknownName = caught([&] { DatabaseRemote::connectLocal("nowhere", path()); });
    expectError(unknownName, KorvidTest::TestRepositoryServer::component, "DatabaseRemoteErrors", 1,
                "'nowhere' is not a database name of the repository [setDatabase].");

    auto remote = DatabaseRemote::connectLocal("shop", path());
    // No transaction has begun, so the served SQLite database refuses the commit. Its component
    // and message must arrive unchanged, and the message is compared with what the local database
    // says to the same call.
    const Error outside = caught([&] { remote->commit(); });
    EXPECT_EQ(outside.component(), "Korvid.DatabaseSQLite");
    EXPECT_EQ(outside.message(), local->isClosed() ? "" : caught([&] { local->commit(); }).message());
    // An error answered by the server must not close the connection.
    EXPECT_FALSE(remote->isClosed());
    remote->close();
    EXPECT_TRUE(remote->isClosed());
    EXPECT_TRUE(remote->sideClient()->isClosed());
    // After closing, the definitions are still answered from the copy made at opening. The next
    // check compares pointers: the remote and its side client hold the same object.
    EXPECT_EQ(remote->definitions()->hexDigest(), served->definitionsHexDigest());
    EXPECT_EQ(remote->definitions(), remote->sideClient()->definitions());
    // Listing keys needs the server, so unlike the definitions it fails once the remote is closed.
    const Error closed = caught([&] { remote->keys(shop.orders); });
    EXPECT_EQ(closed.domain(), "GeneralErrors");
}

TEST_F(DatabaseRemoteTest, TheFacadeListsAndConnects) {
    serve();
    EXPECT_EQ(Database::databasesLocal(path()), (std::vector<std::string>{"shop", "spare"}));
    // The listing used one session of its own; the count is taken before the connection below adds
    // another.
    EXPECT_EQ(repository->server().sessions(), 1u);
    auto database = Database::connectLocal("shop", path());
    database->beginTransaction(TransactionMode::Immediate);
    const BlobId id = database->createBlob(KorvidTest::kTableLayout, KorvidTest::blobOf("facade"));
    EXPECT_TRUE(database->set(shop.orders, key(shop.customer, 4), KorvidTest::orderOf(shop, "f", 4, id)));
    database->commit();
    // Reads the document once straight from the served database and once through the facade, so
    // the commit must have reached the server's side.
    EXPECT_EQ(KorvidTest::documentText(served->get(shop.orders, key(shop.customer, 4))),
              KorvidTest::documentText(database->get(shop.orders, key(shop.customer, 4))));
    EXPECT_TRUE(served->blobInfo(id));

    // The old server is reset first, because serve() would otherwise build the new one while the
    // old still exists. From here on the repository listens on TCP, and the database connected
    // above is not used again.
    const std::string port = [&] {
        repository.reset();
        serve(false);
        return repository->server().port();
    }();
    EXPECT_EQ(Database::databases("127.0.0.1", port), (std::vector<std::string>{"shop", "spare"}));
    EXPECT_EQ(Database::connect("spare", "127.0.0.1", port)->codecName(), other()->codecName());
}

// serve() is never called here, so no one listens on the path or on the free port. The Socket
// component shows that the failure comes from connecting and passes through unchanged.
TEST_F(DatabaseRemoteTest, NothingListeningFailsInTheSocket) {
    const Error local = caught([&] { DatabaseRemote::connectLocal("shop", path()); });
    EXPECT_EQ(local.component(), "Korvid.Socket");
    const Error tcp = caught([&] { DatabaseRemote::databases("127.0.0.1", KorvidTest::freeLoopbackPort()); });
    EXPECT_EQ(tcp.component(), "Korvid.Socket");
}

} // namespace KORVID_UNITY_ID
