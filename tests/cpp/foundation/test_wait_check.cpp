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

// Each wait would last 10 seconds or for good; the check says stop after
// 150 ms, and the wait ends with the interruption within a slice of it.

} // namespace KORVID_UNITY_ID
