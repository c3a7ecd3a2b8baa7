#include "Korvid_DecodeBudget.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;

TEST(DecodeBudget, AllowanceGrowsWithTheInputAboveAFloor) {
    struct Case {
        uint64_t inputSize;
        uint64_t allowance;
    };
    const uint64_t floor = DecodeBudget::minimum;
    for (const auto& c : std::vector<Case>{
             {0, floor},
             {floor / DecodeBudget::perByte, floor},
             {floor, floor * DecodeBudget::perByte},
             {std::numeric_limits<uint64_t>::max(), std::numeric_limits<uint64_t>::max()},
         })
        EXPECT_EQ(DecodeBudget::allowance(c.inputSize), c.allowance) << c.inputSize;
}

TEST(DecodeBudget, OneBudgetPerDecodeSharedByTheReadersItCalls) {
    const uint64_t units = DecodeBudget::minimum;
    {
        const DecodeBudget::Scope outer(10);
        DecodeBudget::draw(units - 2, "Test.Outer", "outer");
        {
            // A reader called inside the decode joins it instead of opening
            // a fresh budget of its own size.
            const DecodeBudget::Scope inner(1u << 30);
            DecodeBudget::draw(1, "Test.Inner", "inner");
            // check refuses what is not left without drawing.
            expectError(caught([] { DecodeBudget::check(2, "Test.Inner", "inner"); }), "Test.Inner",
                        "GeneralErrors", 0,
                        "the work of a decode of 10 bytes exceeds its budget of " + std::to_string(units) +
                            " [inner].");
            DecodeBudget::check(1, "Test.Inner", "inner");
        }
        DecodeBudget::draw(1, "Test.Outer", "outer");
        expectError(caught([] { DecodeBudget::draw(1, "Test.Outer", "outer"); }), "Test.Outer", "GeneralErrors", 0,
                    "the work of a decode of 10 bytes exceeds its budget of " + std::to_string(units) +
                        " [outer].");
    }
    // Closed with its decode: the next one starts afresh, and nothing is
    // counted outside a decode.
    const DecodeBudget::Scope next(10);
    DecodeBudget::draw(units, "Test.Next", "next");
}

TEST(DecodeBudget, NothingIsCountedOutsideADecode) {
    DecodeBudget::draw(std::numeric_limits<uint64_t>::max(), "Test", "draw");
    DecodeBudget::check(std::numeric_limits<uint64_t>::max(), "Test", "check");
}

} // namespace KORVID_UNITY_ID
