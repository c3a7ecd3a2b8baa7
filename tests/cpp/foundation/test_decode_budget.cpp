#include "Korvid_DecodeBudget.h"
#include "Korvid_TestMemoryLimit.h"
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

TEST(DecodeBudget, WhatADecodeBuildsStaysWithinItsMemoryLimit) {
    const auto exceeded = [](uint64_t size, uint64_t limit, const std::string& operation) {
        return "the memory a decode of " + std::to_string(size) + " bytes builds exceeds its limit of " +
               std::to_string(limit) + " bytes [" + operation + "].";
    };
    {
        const DecodeBudget::Scope outer(10, 100);
        DecodeBudget::build(60, "Test.Outer", "outer");
        {
            // A nested decode builds within its caller's limit, not one of its own.
            const DecodeBudget::Scope inner(10, 1000);
            DecodeBudget::build(40, "Test.Inner", "inner");
            expectError(caught([] { DecodeBudget::build(1, "Test.Inner", "inner"); }), "Test.Inner", "GeneralErrors",
                        0, exceeded(10, 100, "inner"));
        }
        // The work budget is apart: nothing built draws from it.
        DecodeBudget::draw(DecodeBudget::minimum, "Test.Outer", "outer");
    }
    {
        // Without a limit a decode builds what it likes.
        const DecodeBudget::Scope unlimited(10);
        DecodeBudget::build(uint64_t(1) << 62, "Test", "build");
        DecodeBudget::build(uint64_t(1) << 62, "Test", "build");
    }
    DecodeBudget::build(DecodeBudget::unlimited, "Test", "outside");

    // The test hook lowers the limits given, and lifts no decode without one.
    const KorvidTest::MemoryLimitScope lowered(50);
    {
        const DecodeBudget::Scope limited(10, 100);
        DecodeBudget::build(50, "Test", "build");
        expectError(caught([] { DecodeBudget::build(1, "Test", "build"); }), "Test", "GeneralErrors", 0,
                    exceeded(10, 50, "build"));
    }
    {
        const DecodeBudget::Scope below(10, 20);
        expectError(caught([] { DecodeBudget::build(21, "Test", "build"); }), "Test", "GeneralErrors", 0,
                    exceeded(10, 20, "build"));
    }
    const DecodeBudget::Scope unlimited(10);
    DecodeBudget::build(100, "Test", "build");
}

// A decode with a cap builds 16 bytes a byte of its input, 16 MiB at least,
// the cap at most; the test hook lowers the cap.
TEST(DecodeBudget, TheMemoryLimitGrowsWithTheInputUpToTheCap) {
    const uint64_t MiB = uint64_t(1) << 20;
    const uint64_t cap = 2147483647;
    const uint64_t huge = std::numeric_limits<uint64_t>::max();
    struct Case {
        uint64_t inputSize;
        uint64_t cap;
        uint64_t limit;
    };
    const std::vector<Case> cases{
        {0, cap, 16 * MiB},       {MiB, cap, 16 * MiB},    {MiB + 1, cap, 16 * MiB + 16},
        {100 * MiB, cap, 1600 * MiB}, {128 * MiB, cap, cap}, {huge, cap, cap},
        {10, 100, 100},           {huge / 2, huge - 1, huge - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeBudget::memoryLimit(c.inputSize, c.cap), c.limit) << c.inputSize << " " << c.cap;
    const auto limitOf = [](uint64_t inputSize) {
        const DecodeBudget::Scope scope(inputSize, cap);
        try {
            DecodeBudget::build(DecodeBudget::unlimited, "Test", "build");
        } catch (const Error& e) {
            return e.message();
        }
        return std::string();
    };
    EXPECT_EQ(limitOf(2 * MiB), "the memory a decode of 2097152 bytes builds exceeds its limit of 33554432 bytes [build].");
    const KorvidTest::MemoryLimitScope lowered(MiB);
    EXPECT_EQ(limitOf(2 * MiB), "the memory a decode of 2097152 bytes builds exceeds its limit of 1048576 bytes [build].");
}

TEST(DecodeBudget, HeapBytesAreWhatTheAllocatorHoldsForABlock) {
    struct Case {
        uint64_t bytes;
        uint64_t held;
    };
    for (const auto& c : std::vector<Case>{{0, 32}, {24, 32}, {25, 48}, {52, 64}, {56, 64}, {57, 80}, {1000, 1008}})
        EXPECT_EQ(DecodeBudget::heapBytes(c.bytes), c.held) << c.bytes;
}

} // namespace KORVID_UNITY_ID
