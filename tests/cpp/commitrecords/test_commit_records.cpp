#include "Korvid_Commit.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StringHelper.h"
#include "Korvid_ValueProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

const CommitId kParent = CommitId::parse("0102030405060708090a0b0c0d0e0f1011121314");
const CommitId kTarget = CommitId::parse("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");

std::shared_ptr<StreamCodecInstancing> binary() { return StreamBinaryCodec::instance(); }

} // namespace

// The expected ids are SHA-1 digests computed apart from the runtime (with
// Python's hashlib) over parent, type byte, target, u64 length and data.
TEST(CommitIdentity, IdsMatchAnIndependentDigest) {
    struct Case {
        const char* label;
        std::shared_ptr<Commit> commit;
        const char* expected;
    };
    const Case cases[] = {
        {"disable", Commit::makeDisable(kParent, "off", kTarget, binary()), "883540ca1f8764809df69360df322b65d0314f80"},
        {"merge", Commit::makeMerge(kParent, "m", kTarget, binary()), "6d7358a53d244df5c1742bf7b546397a5d117e9f"},
        {"merge swapped", Commit::makeMerge(kTarget, "m", kParent, binary()),
         "efaa0ebb84addeb7c02166b176ac2005d86eed2d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.commit->header()->commitId().encoded(), c.expected);
        EXPECT_EQ(c.commit->program(), nullptr);
    }
}

TEST(CommitIdentity, EmptyProgramStillHasData) {
    Blob data;
    auto commit = Commit::makeMutations(kParent, "nothing", ValueProgram::make(), binary(), data);
    EXPECT_EQ(data, Blob(8, 0));
    EXPECT_EQ(commit->header()->commitId().encoded(), "0dddf73610198995f9b18fccfaffba5cdd5d56e3");
    EXPECT_EQ(commit->header()->commitType(), CommitType::Mutations);
    EXPECT_EQ(commit->header()->targetCommitId(), CommitId::Invalid());
    EXPECT_EQ(commit->header()->parentCommitId(), kParent);
    EXPECT_EQ(commit->header()->label(), "nothing");
    EXPECT_NE(commit->program(), nullptr);
}

TEST(CommitIdentity, DisableIdentityBytes) {
    Blob bytes = Commit::encodeIdentity(kParent, CommitType::Disable, kTarget, {}, binary());
    ASSERT_EQ(bytes.size(), 49u);
    EXPECT_EQ(bytes[20], 1);
    EXPECT_EQ(Blob(bytes.end() - 8, bytes.end()), Blob(8, 0));
}

TEST(CommitIdentity, RecomputedFromStoredDataIgnoresLabelAndTime) {
    Blob hello{'h', 'e', 'l', 'l', 'o'};
    auto first = CommitData::make(CommitHeader::make(CommitId::Invalid(), CommitId::Invalid(), "a",
                                                     CommitType::Mutations, CommitId::Invalid(), 1.0),
                                  Blob(hello));
    auto second = CommitData::make(CommitHeader::make(CommitId::Invalid(), CommitId::Invalid(), "b",
                                                      CommitType::Mutations, CommitId::Invalid(), 2.5),
                                   Blob(hello));
    EXPECT_EQ(Commit::commitId(first, binary()).encoded(), "8ce634f5ef8596450b9ac6f4f9bd0bc7aaf58461");
    EXPECT_EQ(Commit::commitId(first, binary()), Commit::commitId(second, binary()));
}

TEST(CommitRecords, HeaderKeepsFieldsInTheirPlaces) {
    auto header = CommitHeader::make(kTarget, kParent, "label", CommitType::Enable, kParent, 12.345);
    EXPECT_EQ(header->commitId(), kTarget);
    EXPECT_EQ(header->parentCommitId(), kParent);
    EXPECT_EQ(header->label(), "label");
    EXPECT_EQ(header->commitType(), CommitType::Enable);
    EXPECT_EQ(header->targetCommitId(), kParent);
    EXPECT_EQ(header->timestamp(), 12.345);
}

TEST(CommitRecords, SyncDataTakesItsParts) {
    std::vector<std::shared_ptr<CommitData>> datas{
        CommitData::make(CommitHeader::make(kParent, CommitId::Invalid(), "", CommitType::Mutations,
                                            CommitId::Invalid(), 0.0),
                         Blob{1, 2})};
    auto sync = CommitSyncData::make("StreamBinary", "abc", std::move(datas));
    EXPECT_EQ(sync->codecName(), "StreamBinary");
    EXPECT_EQ(sync->definitionsHexDigest(), "abc");
    ASSERT_EQ(sync->commitDatas().size(), 1u);
    EXPECT_EQ(sync->commitDatas()[0]->data(), (Blob{1, 2}));
}

TEST(CommitRecords, TypeNamesOutsideTheFourAreUnknown) {
    EXPECT_EQ(StringHelper::commitTypeName(static_cast<int32_t>(CommitType::Merge)), "Merge");
    EXPECT_EQ(StringHelper::commitTypeName(4), "???");
}

TEST(CommitClock, WholeMillisecondsNearNow) {
    double now = nowInSeconds();
    double millis = now * 1000.0;
    EXPECT_NEAR(millis, std::round(millis), 1e-3);
    double system = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(now, system, 1.0);
}

} // namespace KORVID_UNITY_ID
