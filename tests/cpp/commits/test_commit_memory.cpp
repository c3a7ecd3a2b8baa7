// What the facade keeps of the commits it writes: a long-lived writer holds
// about what a state of its head, built afresh, holds; and what it keeps
// still reads as what it wrote, transactions rolled back included.
#include "Korvid_Codec.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitStore.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_ValueString.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// The bytes the process's allocator has handed out and not taken back.
std::size_t liveBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::string valueText(int i) { return "value of commit " + std::to_string(i); }

std::string textOf(const CommitState& state, const CommitFixture& fixture, uint8_t n) {
    return ValueString::cast(state.get(fixture.texts, fixture.key(n))->unwrap())->string();
}

} // namespace

TEST(CommitMemory, AWriterHoldsAboutWhatAFreshStateOfItsHeadHolds) {
    // A store writing small updates of a few documents, many a
    // transaction, as an application logging changes does. What each
    // holds is measured between two lengths of history, both past what the
    // connection's page cache takes, so that only what grows with the
    // history is compared.
    constexpr int kShorter = 8000;
    constexpr int kLonger = 16000;
    constexpr int kPerTransaction = 500;
    constexpr int kDocuments = 64;
    TempFolder folder;
    const auto path = folder.path() / "writer.kcdb";
    std::size_t atShorter = 0;
    std::size_t atLonger = 0;
    CommitId shorterHead;
    CommitId longerHead;
    {
        CommitFixture fixture(CommitDatabase::create(path, ""));
        auto store = CommitStore::make();
        store->use(fixture.database);
        const auto& databasing = fixture.database->commitDatabasing();
        for (int i = 0; i < kLonger; ++i) {
            if (i % kPerTransaction == 0)
                databasing->beginTransaction(TransactionMode::Deferred);
            store->dispatchSet("update " + std::to_string(i), fixture.texts,
                               fixture.key(static_cast<uint8_t>(1 + i % kDocuments)), CommitFixture::text(valueText(i)));
            if ((i + 1) % kPerTransaction == 0)
                databasing->commit();
            if (i + 1 == kShorter) {
                atShorter = liveBytes();
                shorterHead = store->state()->commitId();
            }
        }
        atLonger = liveBytes();
        longerHead = store->state()->commitId();
        // What it kept reads as what it wrote.
        const auto state = store->state();
        for (int i = kLonger - kDocuments; i < kLonger; ++i)
            EXPECT_EQ(textOf(*state, fixture, static_cast<uint8_t>(1 + i % kDocuments)), valueText(i));
    }
    const auto freshState = [&](const CommitId& head) {
        const std::size_t before = liveBytes();
        auto database = CommitDatabase::open(path, true);
        auto state = CommitStateBuilder::state(database, head);
        EXPECT_EQ(state->commitId(), head);
        return liveBytes() - before;
    };
    const std::size_t freshShorter = freshState(shorterHead);
    const std::size_t freshLonger = freshState(longerHead);
    ASSERT_GT(freshLonger, freshShorter);
    const double writer = static_cast<double>(atLonger) - static_cast<double>(atShorter);
    const double fresh = static_cast<double>(freshLonger - freshShorter);
    EXPECT_LE(writer, 1.25 * fresh) << "per commit, the writer holds " << writer / (kLonger - kShorter)
                                    << " bytes more, a fresh state of its head " << fresh / (kLonger - kShorter);
}

TEST(CommitMemory, WrittenCommitsReadBackAndARollbackStillDropsThem) {
    CommitFixture fixture;
    const CommitId kept = fixture.setText("", "kept", 1, "one");
    // Many documents in one commit, and one document alone.
    const CommitId many = fixture.mutate("kept", "many", [&](CommitMutableState& s) {
        for (uint8_t n = 2; n < 40; ++n)
            s.set(fixture.texts, fixture.key(n), CommitFixture::text("many " + std::to_string(n)));
    });
    const CommitId one = fixture.setText("many", "one", 1, "two");
    for (const auto& [commitId, labelled] :
         std::vector<std::pair<CommitId, std::string>>{{kept, "kept"}, {many, "many"}, {one, "one"}}) {
        SCOPED_TRACE(labelled);
        const auto commit = fixture.database->commit(commitId);
        EXPECT_EQ(commit->header()->label(), labelled);
        EXPECT_EQ(fixture.database->commitHeader(commitId)->label(), labelled);
        const auto stored = fixture.database->commitDatabasing()->commitData(commitId);
        EXPECT_EQ(Commit::identity(stored->header()->parentCommitId(), stored->header()->commitType(),
                                   stored->header()->targetCommitId(), stored->data(),
                                   Codec::check(fixture.database->codecName())),
                  commitId);
    }
    const auto state = CommitStateBuilder::state(fixture.database, one);
    EXPECT_EQ(textOf(*state, fixture, 1), "two");
    EXPECT_EQ(textOf(*state, fixture, 39), "many 39");

    // Written in a transaction rolled back: neither its commit nor its
    // header is found afterwards, though the writer's state still holds it.
    const auto& databasing = fixture.database->commitDatabasing();
    databasing->beginTransaction(TransactionMode::Deferred);
    auto store = CommitStore::make();
    store->use(fixture.database);
    store->useCommit(one);
    store->dispatchSet("gone", fixture.texts, fixture.key(1), CommitFixture::text("three"));
    const CommitId gone = store->state()->commitId();
    EXPECT_EQ(fixture.database->commitHeader(gone)->label(), "gone");
    databasing->rollback();
    EXPECT_THROW(fixture.database->commitHeader(gone), Error);
    EXPECT_THROW(fixture.database->commit(gone), Error);
    EXPECT_FALSE(fixture.database->commitExists(gone));
}

} // namespace KORVID_UNITY_ID
