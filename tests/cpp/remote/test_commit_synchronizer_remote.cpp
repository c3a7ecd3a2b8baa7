#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseRemote.h"
#include "Korvid_CommitSynchronizer.h"
#include "Korvid_LoggerReport.h"
#include "Korvid_Socket.h"
#include "Korvid_ValueBlobId.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"
#include "remote/support/Korvid_TestCommitServer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::CommitFixture;

namespace {

// A commit on `parent` whose note n shows a new blob of `size` bytes.
void pictured(CommitFixture& f, const std::string& parent, const std::string& label, uint8_t n, uint64_t size) {
    Blob bytes(size);
    for (uint64_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + n);
    const BlobId blobId = f.database->createBlob(BlobLayout(), bytes);
    f.mutate(parent, label, [&](CommitMutableState& s) {
        auto document = f.note(label);
        document->set("picture", ValueBlobId::make(blobId));
        s.set(f.notes, f.key(n), document);
    });
}

} // namespace

// A local database and one served on a UNIX path: one synchronisation
// copies both ways, blobs in packs and in pieces over the wire; a second
// moves nothing; both sides then build the same state at every commit.
TEST(CommitSynchronizerRemote, LocalAndServed) {
    KorvidTest::TempFolder folder;
    const auto servedPath = folder.path() / "served.kcdb";
    {
        CommitFixture served(CommitDatabase::create(servedPath, ""));
        pictured(served, "", "s1", 1, 30);
        served.setText("s1", "s2", 2, "served");
        served.database->close();
    }
    CommitFixture local;
    local.setText("", "l1", 3, "local");
    pictured(local, "l1", "l2", 4, 250);
    pictured(local, "l2", "l3", 5, 10);
    pictured(local, "l2", "l4", 6, 20);
    local.merge("l3", "l5", "l4");

    KorvidTest::TestCommitServer server(servedPath, Socket::createPassiveLocal(folder.file("s")), true);
    const auto remote = CommitDatabaseRemote::connectLocal(folder.file("s"));
    const auto sync = CommitSynchronizer::make(local.database->commitDatabasing(), remote,
                                               CommitSynchronizer::Mode::Sync, 100);
    const auto logger = LoggerReport::make(0);
    const CommitSynchronizerInfo info = sync->sync(logger);
    EXPECT_EQ(info.fetch.commits, 5u);
    EXPECT_EQ(info.fetch.blobs, 3u);
    EXPECT_EQ(info.fetch.blobBytes, 280u);
    EXPECT_EQ(info.push.commits, 2u);
    EXPECT_EQ(info.push.blobs, 1u);
    EXPECT_EQ(info.push.blobBytes, 30u);
    const auto messages = logger->messages();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.find("write  blob") != std::string::npos; }),
              6); // 100 + 100 + 50, then the 10, the 20 and the 30, each alone
    EXPECT_EQ(sync->sync(logger).needTransmit, false);

    const auto far = CommitDatabase::make(remote);
    const std::set<CommitId> ids = local.database->commitIds();
    EXPECT_EQ(far->commitIds(), ids);
    EXPECT_EQ(ids.size(), 7u);
    for (const CommitId& commitId : ids) {
        SCOPED_TRACE(commitId.encoded());
        EXPECT_EQ(KorvidTest::stateDocuments(local.database, commitId), KorvidTest::stateDocuments(far, commitId));
    }
    EXPECT_TRUE(remote->unknownBlobIds(local.database->blobIds()).empty());
    EXPECT_TRUE(local.database->commitDatabasing()->unknownBlobIds(far->blobIds()).empty());
    remote->close();
}

} // namespace KORVID_UNITY_ID
