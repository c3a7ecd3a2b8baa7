// The per-thread check of long waits and its errors.
#include "Korvid_WaitCheck.h"
#include "Korvid_WaitErrors.h"
#include "Korvid_WaitInterruption.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestWaitCheck.h"

#include <gtest/gtest.h>

#include <thread>
#include <type_traits>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::interruption;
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
        expectError(interruption([] { WaitCheck::poll("Korvid.Here", "doing"); }), "Korvid.Here", "WaitErrors", 0,
                    "The wait was interrupted [doing].");
        KorvidTest::stopIn(milliseconds(60000));
        WaitCheck::poll("Korvid.Here", "doing");
    }
    EXPECT_EQ(WaitCheck::installed(), nullptr);
}

// The pause of a thread's sends stands beside its check: per thread, the
// inner scope's while it lasts, and never the check's to ask.
TEST(WaitCheck, ThePauseStandsBesideTheCheckPerThreadAndNests) {
    // Each pause notes its own place in the one list it is given.
    using Paused = std::vector<int>;
    Paused paused;
    const auto pauseOf = [](const void* of) noexcept {
        const_cast<Paused*>(static_cast<const Paused*>(of))->push_back(0);
    };
    const auto innerOf = [](const void* of) noexcept {
        const_cast<Paused*>(static_cast<const Paused*>(of))->push_back(1);
    };
    EXPECT_FALSE(WaitCheck::pausing());
    WaitCheck::pause();
    {
        const WaitCheck::Pausing outer(pauseOf, &paused);
        EXPECT_TRUE(WaitCheck::pausing());
        EXPECT_EQ(WaitCheck::installed(), nullptr);
        std::thread([] { EXPECT_FALSE(WaitCheck::pausing()); }).join();
        WaitCheck::pause();
        {
            const WaitCheck::Pausing inner(innerOf, &paused);
            WaitCheck::pause();
            const WaitCheck::Scope check(&KorvidTest::stopWhenDue);
            KorvidTest::stopIn(milliseconds(60000));
            WaitCheck::poll("Korvid.Here", "doing");
        }
        WaitCheck::pause();
    }
    EXPECT_FALSE(WaitCheck::pausing());
    WaitCheck::pause();
    EXPECT_EQ(paused, (std::vector<int>{0, 1, 0}));
}

// The stop is no failure: the catches that reword errors or turn them into
// replies let it pass, as `except Exception` lets KeyboardInterrupt pass.
static_assert(!std::is_base_of_v<std::exception, WaitInterruption>);
static_assert(!std::is_base_of_v<Error, WaitInterruption>);

TEST(WaitCheck, TheInterruptionPassesTheCatchesOfErrors) {
    const auto reworded = [] {
        try {
            try {
                throw WaitErrors::interrupted("Korvid.Here", "walking");
            } catch (const Error& error) {
                throw Error::make("Korvid.Elsewhere", "GeneralErrors", 0, error.message());
            }
        } catch (const std::exception& error) {
            throw Error::make("Korvid.Elsewhere", "GeneralErrors", 0, error.what());
        }
    };
    expectError(interruption(reworded), "Korvid.Here", "WaitErrors", 0, "The wait was interrupted [walking].");
}

// One countdown per thread: the walks' countdowns, the thread's count and
// the asks between items of long operations all draw on it, and the check
// is asked once every itemsPerAsk items (a weight counting as that many),
// whoever counted them; the interruption names the walk that asked. On a
// thread without a check they only count.
int g_countedAsks = 0;
bool g_stopCounted = false;
bool countedCheck() {
    ++g_countedAsks;
    return g_stopCounted;
}

TEST(WaitCheck, OneCountdownAsksOnceEveryItemsPerAsk) {
    const std::string component = "Korvid.Here";
    constexpr uint64_t every = WaitCheck::itemsPerAsk;
    WaitCheck::Countdown unchecked(component, "walking");
    for (uint64_t i = 0; i < 3 * every; ++i)
        unchecked.count();
    WaitCheck::count(component, "walking", 3 * every);

    const WaitCheck::Scope scope(&countedCheck);
    g_countedAsks = 0;
    g_stopCounted = false;
    // An ask starts the countdown over.
    WaitCheck::poll(component, "walking");
    EXPECT_EQ(g_countedAsks, 1);
    WaitCheck::Countdown first(component, "walking");
    WaitCheck::Countdown second(component, "walking");
    for (uint64_t i = 0; i + 1 < every; ++i)
        (i % 2 == 0 ? first : second).count();
    WaitCheck::count(component, "walking", 0);
    EXPECT_EQ(g_countedAsks, 1);
    second.count();
    EXPECT_EQ(g_countedAsks, 2);
    first.count(every - 1);
    EXPECT_EQ(g_countedAsks, 2);
    WaitCheck::count(component, "walking", 2);
    EXPECT_EQ(g_countedAsks, 3);
    first.count(5 * every);
    EXPECT_EQ(g_countedAsks, 4);
    // Asked between two items, the countdown starts over.
    second.count(every - 1);
    WaitCheck::poll(component, "between");
    EXPECT_EQ(g_countedAsks, 5);
    first.count(every - 1);
    EXPECT_EQ(g_countedAsks, 5);

    g_stopCounted = true;
    expectError(interruption([&] { first.count(every); }), component, "WaitErrors", 0,
                "The wait was interrupted [walking].");
    expectError(interruption([&] { WaitCheck::count(component, "counting", every); }), component, "WaitErrors", 0,
                "The wait was interrupted [counting].");
    // Another thread counts on a countdown of its own.
    g_stopCounted = false;
    first.count(every - 1);
    std::thread([&] {
        const WaitCheck::Scope other(&countedCheck);
        WaitCheck::count(component, "walking");
    }).join();
    EXPECT_EQ(g_countedAsks, 7);
    first.count();
    EXPECT_EQ(g_countedAsks, 8);
}

// Each wait would last 10 seconds or for good; the check says stop after
// 150 ms, and the wait ends with the interruption within a slice of it.

} // namespace KORVID_UNITY_ID
