// The per-thread check of long waits and its errors.
#include "Korvid_WaitCheck.h"
#include "Korvid_WaitErrors.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestWaitCheck.h"

#include <gtest/gtest.h>

#include <thread>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;
using std::chrono::milliseconds;

TEST(WaitCheck, InstallsPerThreadAndScopesNest) {
    EXPECT_EQ(WaitCheck::installed(), nullptr);
    WaitCheck::poll("C", "nothing installed");
    {
        const WaitCheck::Scope outer(&KorvidTest::stopWhenDue);
        EXPECT_EQ(WaitCheck::installed(), &KorvidTest::stopWhenDue);
        std::thread([] { EXPECT_EQ(WaitCheck::installed(), nullptr); }).join();
        {
            const WaitCheck::Scope inner(nullptr);
            EXPECT_EQ(WaitCheck::installed(), nullptr);
        }
        EXPECT_EQ(WaitCheck::installed(), &KorvidTest::stopWhenDue);
        KorvidTest::stopIn(milliseconds(-1));
        expectError(caught([] { WaitCheck::poll("Korvid.Here", "doing"); }), "Korvid.Here", "WaitErrors", 0,
                    "The wait was interrupted [doing].");
        KorvidTest::stopIn(milliseconds(60000));
        WaitCheck::poll("Korvid.Here", "doing");
    }
    EXPECT_EQ(WaitCheck::installed(), nullptr);
    EXPECT_TRUE(WaitErrors::isInterruption(WaitErrors::interrupted("C", "o")));
    EXPECT_FALSE(WaitErrors::isInterruption(WaitErrors::connectionInterrupted("C")));
}

// A walk's countdown, and the thread's own, ask the check once every
// itemsPerAsk items (a weight counting as that many), and throw the
// interruption under the walk's component when it says stop; on a thread
// without a check they only count.
int g_countedAsks = 0;
bool g_stopCounted = false;
bool countedCheck() {
    ++g_countedAsks;
    return g_stopCounted;
}

TEST(WaitCheck, CountdownsAskOnceEveryItemsPerAsk) {
    const std::string component = "Korvid.Here";
    constexpr uint64_t every = WaitCheck::itemsPerAsk;
    WaitCheck::Countdown unchecked(component, "walking");
    for (uint64_t i = 0; i < 3 * every; ++i)
        unchecked.count();
    WaitCheck::count(component, "walking", 3 * every);

    const WaitCheck::Scope scope(&countedCheck);
    g_countedAsks = 0;
    g_stopCounted = false;
    WaitCheck::Countdown countdown(component, "walking");
    for (uint64_t i = 0; i + 1 < every; ++i)
        countdown.count();
    EXPECT_EQ(g_countedAsks, 0);
    countdown.count();
    EXPECT_EQ(g_countedAsks, 1);
    countdown.count(every - 1);
    EXPECT_EQ(g_countedAsks, 1);
    countdown.count(2);
    EXPECT_EQ(g_countedAsks, 2);
    countdown.count(5 * every);
    EXPECT_EQ(g_countedAsks, 3);

    // The thread's countdown starts over at its first ask.
    WaitCheck::count(component, "walking", every);
    EXPECT_EQ(g_countedAsks, 4);
    for (uint64_t i = 0; i + 1 < every; ++i)
        WaitCheck::count(component, "walking");
    EXPECT_EQ(g_countedAsks, 4);
    WaitCheck::count(component, "walking");
    EXPECT_EQ(g_countedAsks, 5);

    g_stopCounted = true;
    expectError(caught([&] { countdown.count(every); }), component, "WaitErrors", 0,
                "The wait was interrupted [walking].");
    expectError(caught([&] { WaitCheck::count(component, "counting", every); }), component, "WaitErrors", 0,
                "The wait was interrupted [counting].");
}

// Each wait would last 10 seconds or for good; the check says stop after
// 150 ms, and the wait ends with the interruption within a slice of it.

} // namespace KORVID_UNITY_ID
