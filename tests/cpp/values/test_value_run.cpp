#include "Korvid_Error.h"
#include "Korvid_TestSupport.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueRun.h"
#include "Korvid_ValueString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Korvid;

// A run gives what make gives, the shared constants included, and each of
// its objects keeps the run alive on its own.
TEST(ValueRun, ScalarsAsMakeGivesThem) {
    const std::vector<double> numbers = {1.5, 0.0, 1.0, std::nan(""), -0.0, -2.5,
                                         std::numeric_limits<double>::infinity()};
    std::vector<std::shared_ptr<Value>> out = {ValueDouble::make(9.0)};
    ValueDouble::makeRun(numbers.data(), numbers.size(), out);
    ASSERT_EQ(out.size(), numbers.size() + 1);
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_TRUE(out[i + 1]->equal(ValueDouble::make(numbers[i]))) << i;
    EXPECT_EQ(out[2].get(), ValueDouble::Zero().get());
    EXPECT_EQ(out[3].get(), ValueDouble::One().get());
    EXPECT_EQ(out[4].get(), ValueDouble::NaN().get());
    EXPECT_EQ(out[7].get(), ValueDouble::Inf().get());
    EXPECT_NE(out[5].get(), ValueDouble::Zero().get());
    EXPECT_TRUE(std::signbit(ValueDouble::cast(out[5])->value()));

    const std::shared_ptr<Value> kept = out[6];
    out.clear();
    EXPECT_EQ(ValueDouble::cast(kept)->value(), -2.5);

    for (const size_t count : {0u, 1u, 3u}) {
        const std::vector<int32_t> integers = {-7, 0, 2147483647};
        std::vector<std::shared_ptr<Value>> made;
        ValueInt32::makeRun(integers.data(), count, made);
        ASSERT_EQ(made.size(), count);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(ValueInt32::cast(made[i])->value(), integers[i]);
    }
}

TEST(ValueRun, StringsTestedBeforeAnyIsMade) {
    std::vector<std::string> texts = {"a", "a text too long for the short string room", "\xc3\xa9"};
    std::vector<std::shared_ptr<Value>> out;
    ValueString::makeRun(texts, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(ValueString::cast(out[1])->string(), "a text too long for the short string room");
    EXPECT_EQ(ValueString::cast(out[2])->string(), "\xc3\xa9");
    const std::shared_ptr<Value> kept = out[0];
    out.clear();
    EXPECT_EQ(ValueString::cast(kept)->string(), "a");

    std::vector<std::string> bad = {"fine", "\xff", "also fine"};
    const Error e = KorvidTest::caught([&] { ValueString::makeRun(bad, out); });
    EXPECT_EQ(e.component(), "Korvid.ValueString");
    EXPECT_EQ(e.code(), 130);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(bad[0], "fine");
    EXPECT_EQ(bad[2], "also fine");
}

// Long runs are cut, so a value kept keeps only its own part alive; all
// parts hold their values.
TEST(ValueRun, LongRunsAreCut) {
    std::vector<double> numbers(1000);
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = 2.0 + static_cast<double>(i);
    std::vector<std::shared_ptr<Value>> out;
    ValueDouble::makeRun(numbers.data(), numbers.size(), out);
    ASSERT_EQ(out.size(), numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(ValueDouble::cast(out[i])->value(), numbers[i]) << i;
    EXPECT_LE(out[0].use_count(), 256);
    std::vector<std::string> texts(600, "word");
    ValueString::makeRun(texts, out);
    ASSERT_EQ(out.size(), 1600u);
    EXPECT_EQ(ValueString::cast(out.back())->string(), "word");
    EXPECT_LE(out.back().use_count(), 256);
}

// A run kept by the caller serves call after call until it is full; the
// next one is made then, never longer than a cut run, and values made
// before and after the change keep what they were given.
TEST(ValueRun, KeptRunIsSharedUntilFull) {
    ValueRun<ValueDouble> doubles;
    ValueRun<ValueString> strings;
    std::vector<std::shared_ptr<Value>> out;
    std::vector<double> numbers;
    for (int call = 0; call < 300; ++call) {
        const std::vector<double> two = {2.0 + call, -3.0 - call};
        ValueDouble::makeRun(two.data(), two.size(), out, doubles);
        numbers.insert(numbers.end(), two.begin(), two.end());
        out.push_back(ValueDouble::make(0.25 + call, doubles));
        numbers.push_back(0.25 + call);
    }
    // The constants take no slot.
    const double constant = 1.0;
    ValueDouble::makeRun(&constant, 1, out, doubles);
    EXPECT_EQ(out.back().get(), ValueDouble::One().get());
    out.pop_back();
    ASSERT_EQ(out.size(), numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(ValueDouble::cast(out[i])->value(), numbers[i]) << i;
    // Calls share runs, which grow to the length of a cut run, no further
    // (the run the caller keeps counts once more).
    EXPECT_GE(out[300].use_count(), 128);
    EXPECT_EQ(out[300].use_count(), out[301].use_count());
    for (const auto& value : out)
        ASSERT_LE(value.use_count(), 257);

    for (int call = 0; call < 5; ++call) {
        std::vector<std::string> texts = {"first " + std::to_string(call), "second"};
        ValueString::makeRun(texts, out, strings);
        out.push_back(ValueString::make("lone " + std::to_string(call), strings));
    }
    EXPECT_EQ(ValueString::cast(out.back())->string(), "lone 4");
    EXPECT_EQ(ValueString::cast(out[numbers.size()])->string(), "first 0");
    std::vector<std::string> bad = {"fine", "\xff"};
    const size_t before = out.size();
    EXPECT_EQ(KorvidTest::caught([&] { ValueString::makeRun(bad, out, strings); }).code(), 130);
    EXPECT_EQ(KorvidTest::caught([&] { ValueString::make(std::string("\xff"), strings); }).code(), 130);
    EXPECT_EQ(out.size(), before);
    EXPECT_EQ(bad[0], "fine");
}
