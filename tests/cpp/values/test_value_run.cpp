#include "Korvid_Error.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueRun.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueVector.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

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
    const uint64_t doubleCut = ValueRun<ValueDouble>::longest;
    const uint64_t stringCut = ValueRun<ValueString>::longest;
    std::vector<double> numbers(doubleCut * 5 / 2);
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = 2.0 + static_cast<double>(i);
    std::vector<std::shared_ptr<Value>> out;
    ValueDouble::makeRun(numbers.data(), numbers.size(), out);
    ASSERT_EQ(out.size(), numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(ValueDouble::cast(out[i])->value(), numbers[i]) << i;
    EXPECT_EQ(out[0].use_count(), static_cast<long>(doubleCut));
    EXPECT_EQ(out.back().use_count(), static_cast<long>(numbers.size() - 2 * doubleCut));
    std::vector<std::string> texts(stringCut + 100, "word");
    ValueString::makeRun(texts, out);
    ASSERT_EQ(out.size(), numbers.size() + texts.size());
    EXPECT_EQ(ValueString::cast(out.back())->string(), "word");
    EXPECT_EQ(out.back().use_count(), 100);
}

// The room of a full run let go is the next full run's: a large vector
// dropped and made again finds its room as it left it, rather than room the
// heap may have given back to the kernel, whose every page would be touched
// anew. Its objects are made and destroyed there as anywhere (the texts,
// too long to be held in place, would leak otherwise).
TEST(ValueRun, FullRunsReuseTheirRoom) {
    const uint64_t cut = ValueRun<ValueString>::longest;
    std::vector<std::string> texts(cut, std::string(40, 'a'));
    std::vector<std::shared_ptr<Value>> out;
    ValueString::makeRun(texts, out);
    const Value* room = out[0].get();
    out.clear();
#if defined(__SANITIZE_ADDRESS__)
    // Kept, the room is still freed memory to the sanitizer.
    EXPECT_TRUE(__asan_address_is_poisoned(room));
#endif
    texts.assign(cut, std::string(40, 'b'));
    ValueString::makeRun(texts, out);
    ASSERT_EQ(out.size(), cut);
    EXPECT_EQ(out[0].get(), room);
    for (const auto& value : out)
        ASSERT_EQ(ValueString::cast(value)->string(), std::string(40, 'b'));
}

// A run kept by the caller serves call after call until it is full; the
// next one is made then, never longer than a cut run, and values made
// before and after the change keep what they were given.
TEST(ValueRun, KeptRunIsSharedUntilFull) {
    ValueRun<ValueDouble> doubles;
    ValueRun<ValueString> strings;
    std::vector<std::shared_ptr<Value>> out;
    std::vector<double> numbers;
    // Enough calls to fill runs of the cut length.
    const int calls = static_cast<int>(ValueRun<ValueDouble>::longest);
    for (int call = 0; call < calls; ++call) {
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
    long longestSeen = 0;
    for (const auto& value : out)
        longestSeen = std::max(longestSeen, value.use_count());
    EXPECT_EQ(longestSeen, static_cast<long>(ValueRun<ValueDouble>::longest));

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

// Containers of few parts made in kept runs are values of their own: each
// changes alone, and one kept outlives the runs and its neighbours with its
// parts intact. Structures of a field count kept apart leave the runs alone.
TEST(ValueRun, ContainersInRunsStandAlone) {
    std::vector<std::shared_ptr<Value>> kept;
    {
        ValueRun<ValueOptional> optionals;
        ValueStructure::Runs structures;
        ValueVector::Runs vectors;
        const auto optionalType = TypeOptional::make(TypeString::instance());
        const auto vectorType = TypeVector::make(TypeInt64::instance());
        std::vector<std::shared_ptr<Value>> made;
        for (int i = 0; i < 40; ++i) {
            made.push_back(ValueOptional::make(optionalType, i % 2 ? nullptr : ValueString::make("o" + std::to_string(i)),
                                               optionals));
            auto vector = ValueVector::make(vectorType, vectors);
            vector->append(ValueInt64::make(i));
            made.push_back(vector);
        }
        ValueOptional::cast(made[2])->clear();
        ValueVector::cast(made[3])->append(ValueInt64::make(-1));
        EXPECT_EQ(made[0]->representation(), "Optional('o0')");
        EXPECT_EQ(made[1]->representation(), "[0]");
        EXPECT_EQ(made[2]->representation(), "nil");
        EXPECT_EQ(made[3]->representation(), "[1, -1]");
        EXPECT_EQ(made[4]->representation(), "Optional('o2')");
        EXPECT_EQ(made[6]->representation(), "nil");
        kept = {made[76], made[79]};

        for (const int count : {0, 1, 8, 9}) {
            SCOPED_TRACE(count);
            auto descriptor = TypeStructureDescriptor::make("Wide", "");
            for (int f = 0; f < count; ++f)
                descriptor->addField("f" + std::to_string(f), TypeInt64::instance(), "");
            const auto type = TypeStructure::make(TypeName(KorvidTest::kApp, "Wide"), KorvidTest::idOf(40), descriptor);
            std::vector<std::shared_ptr<Value>> structuresMade;
            for (int s = 0; s < 3; ++s) {
                std::vector<std::shared_ptr<Value>> fields;
                for (int f = 0; f < count; ++f)
                    fields.push_back(ValueInt64::make(100 * s + f));
                structuresMade.push_back(ValueStructure::make(type, fields.data(), count, structures));
            }
            if (count != 0)
                ValueStructure::cast(structuresMade[1])->set("f0", ValueInt64::make(-5));
            for (int s = 0; s < 3; ++s)
                for (int f = 0; f < count; ++f)
                    EXPECT_EQ(ValueInt64::cast(ValueStructure::cast(structuresMade[s])->atIndex(f))->value(),
                              s == 1 && f == 0 ? -5 : 100 * s + f);
            kept.push_back(structuresMade[2]);
        }
    }
    EXPECT_EQ(kept[0]->representation(), "Optional('o38')");
    EXPECT_EQ(kept[1]->representation(), "[39]");
    EXPECT_EQ(ValueInt64::cast(ValueStructure::cast(kept[4])->atIndex(7))->value(), 207);
    EXPECT_EQ(ValueStructure::cast(kept[5])->typeStructure()->fields().size(), 9u);
}

} // namespace KORVID_UNITY_ID
