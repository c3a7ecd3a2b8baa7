// The commit database server's waits under its driver thread's WaitCheck.
#include "Korvid_Cancelation.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseServer.h"
#include "Korvid_LoggerReport.h"
#include "Korvid_Socket.h"
#include "Korvid_WaitCheck.h"
#include "Korvid_WaitErrors.h"

#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestWaitCheck.h"

#include <gtest/gtest.h>

#include <thread>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
using std::chrono::milliseconds;

// One deadline is moved along the test: it falls due during step, finish and finishBefore in turn,
// and is put far off where a call has to complete.
TEST(WaitCheck, TheServerStepsAndFinishesUntilStopped) {
    const KorvidTest::TempFolder folder;
    const auto path = folder.path() / "served.db";
    CommitDatabase::create(path, "served")->close();
    const std::string address = folder.file("s");
    auto logger = LoggerReport::make(10);
    auto server = CommitDatabaseServer::make(path, Socket::createPassiveLocal(address), logger, Cancelation::make(), 1);
    server->start();
    const WaitCheck::Scope checked(&KorvidTest::stopWhenDue);
    // No client connects yet, so step could wait its full 20 s; lateness is measured from the
    // moment the stop falls due, not from the call.
    auto due = KorvidTest::stopIn(milliseconds(150));
    EXPECT_EQ(KorvidTest::interruption([&] { server->step(20); }).domain(), "WaitErrors");
    EXPECT_LT(KorvidTest::since(due), KorvidTest::kLateAfterStop);
    EXPECT_EQ(logger->messages().size(), 1u) << "only the start is logged";
    // A client that sent half a request keeps its thread in a receive.
    auto client = Socket::connectLocal(address);
    // The earlier stop has already passed, so it is put a minute off or this step would be
    // interrupted too.
    KorvidTest::stopIn(milliseconds(60000));
    EXPECT_TRUE(server->step(5));
    // A request opens with an eight-byte length, so after four bytes the server's thread still
    // waits for the rest.
    const uint8_t half[4] = {0, 0, 0, 0};
    client->send(half, sizeof half);
    std::this_thread::sleep_for(milliseconds(100));
    due = KorvidTest::stopIn(milliseconds(150));
    EXPECT_EQ(KorvidTest::interruption([&] { server->finish(); }).domain(), "WaitErrors");
    EXPECT_LT(KorvidTest::since(due), KorvidTest::kLateAfterStop);
    // The interrupted finish leaves the client counted, so finishing can be tried again.
    EXPECT_EQ(server->clientCount(), 1u);
    due = KorvidTest::stopIn(milliseconds(150));
    EXPECT_EQ(KorvidTest::interruption([&] { server->finishBefore(20); }).domain(), "WaitErrors");
    EXPECT_LT(KorvidTest::since(due), KorvidTest::kLateAfterStop);
    // The client goes: its thread ends, and finishing completes.
    client->close();
    // Postponed again, since finish must now run to its end.
    KorvidTest::stopIn(milliseconds(60000));
    server->finish();
    EXPECT_EQ(server->clientCount(), 0u);
}

} // namespace KORVID_UNITY_ID
