/*
 * Pins down the identity, fields and storage of commits with googletest cases. The first half
 * compares commit ids with fixed digests, checks the identity bytes at their offsets, and reads
 * back what headers and sync data were given. The second half encodes opcodes, decodes them again
 * and hands both forms to a `CommitBatch`; encoding the resulting commit's program must then give
 * the first bytes back. Both halves share the parent id, and the byte comparisons hold only while
 * writing and reading use the same codec.
 */
#include "Korvid_Commit.h"
#include "Korvid_CommitBatch.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_Definitions.h"
#include "Korvid_Path.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_StringHelper.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueOpcodeDecoder.h"
#include "Korvid_ValueOpcodeDocumentSet.h"
#include "Korvid_ValueOpcodeDocumentUpdate.h"
#include "Korvid_ValueOpcodeEncoder.h"
#include "Korvid_ValueProgram.h"
#include "Korvid_ValueBlob.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

// Forty hex digits give a 20-byte id, which is why the type byte sits at index 20 of the identity
// bytes. The fixed digests below depend on both constants, so changing either one breaks them.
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
    // The last two rows differ only in which id is parent and which is target. Their digests
    // differ, so the order of the two links is part of the identity.
    const Case cases[] = {
        {"disable", Commit::makeDisable(kParent, "off", kTarget, binary()), "883540ca1f8764809df69360df322b65d0314f80"},
        {"merge", Commit::makeMerge(kParent, "m", kTarget, binary()), "6d7358a53d244df5c1742bf7b546397a5d117e9f"},
        {"merge swapped", Commit::makeMerge(kTarget, "m", kParent, binary()),
         "efaa0ebb84addeb7c02166b176ac2005d86eed2d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.commit->header()->commitId().encoded(), c.expected);
        // Neither a disable nor a merge carries a program, so null is the normal answer here and
        // callers must check for it.
        EXPECT_EQ(c.commit->program(), nullptr);
    }
}

TEST(CommitIdentity, EmptyProgramStillHasData) {
    Blob data;
    auto commit = Commit::makeMutations(kParent, "nothing", ValueProgram::make(), binary(), data);
    // `makeMutations` hands the encoded program back through `data`. No opcodes still encode to
    // eight zero bytes, not to an empty blob.
    EXPECT_EQ(data, Blob(8, 0));
    EXPECT_EQ(commit->header()->commitId().encoded(), "0dddf73610198995f9b18fccfaffba5cdd5d56e3");
    EXPECT_EQ(commit->header()->commitType(), CommitType::Mutations);
    EXPECT_EQ(commit->header()->targetCommitId(), CommitId::Invalid());
    EXPECT_EQ(commit->header()->parentCommitId(), kParent);
    EXPECT_EQ(commit->header()->label(), "nothing");
    // A mutations commit has a program object even when it holds no opcodes, which tells it apart
    // from a disable or a merge.
    EXPECT_NE(commit->program(), nullptr);
}

TEST(CommitIdentity, DisableIdentityBytes) {
    Blob bytes = Commit::encodeIdentity(kParent, CommitType::Disable, kTarget, {}, binary());
    // 20 bytes of parent, 1 of type, 20 of target and 8 of data length make 49. The empty data
    // adds nothing after the length, so the last eight bytes are the length itself, zero.
    ASSERT_EQ(bytes.size(), 49u);
    EXPECT_EQ(bytes[20], 1);
    EXPECT_EQ(Blob(bytes.end() - 8, bytes.end()), Blob(8, 0));
}

// Both headers carry the invalid id as their own, so the expected digest can only come from
// recomputing it. Label and timestamp are all that differs between the two records, and the ids
// must still agree.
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
    // The vector is moved in, so the checks below read the records through `sync` and no longer
    // through `datas`.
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
    // The tolerance is in milliseconds and covers double rounding. Near 1.7e9 seconds neighbouring
    // doubles lie about 2.4e-7 s apart, or 2.4e-4 ms, so a whole millisecond rarely survives the
    // multiplication exactly but stays well within 1e-3.
    EXPECT_NEAR(millis, std::round(millis), 1e-3);
    double system = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The two clocks are read one after the other, so they may differ a little; a second leaves
    // room for that.
    EXPECT_NEAR(now, system, 1.0);
}

} // namespace KORVID_UNITY_ID

namespace KORVID_UNITY_ID {

namespace {

using Opcodes = std::vector<std::shared_ptr<ValueOpcode>>;

const ValueOpcodeKey kOne(UUId::parse("11111111-2222-3333-4444-555555555555"),
                          UUId::parse("66666666-7777-8888-9999-aaaaaaaaaaaa"),
                          UUId::parse("bbbbbbbb-cccc-dddd-8eee-ffffffffffff"));
// Differs from `kOne` in the instance id alone, so the two-document case rests on that one id. It
// reads `kOne` while being initialised and must stay below it.
const ValueOpcodeKey kOther(kOne.attachmentRuntimeId(), UUId::parse("01010101-0202-0303-0404-050505050505"),
                            kOne.conceptRuntimeId());

// The three ids as the binary codecs write a key.
Blob keyBytes(const ValueOpcodeKey& key) {
    Blob bytes;
    for (const UUId* id : {&key.attachmentRuntimeId(), &key.instanceId(), &key.conceptRuntimeId()})
        bytes.insert(bytes.end(), id->data(), id->data() + 16);
    return bytes;
}

// Builds a commit as if read from storage: encodes the opcodes, decodes them with fresh
// definitions, and gives the batch the program, the bytes and the codec with those same
// definitions for decoding later. `data` keeps the encoded bytes for the caller to compare
// against. The header's id is made from these bytes alone, not from the identity bytes tested
// above.
std::shared_ptr<Commit> stored(CommitBatch& batch, const Opcodes& opcodes,
                               const std::shared_ptr<StreamCodecInstancing>& codec, Blob& data) {
    data = ValueOpcodeEncoder::encode(opcodes, codec);
    const auto definitions = Definitions::make();
    auto decoded = ValueProgram::fromOpcodes(ValueOpcodeDecoder::decode(data, codec, definitions));
    auto header = CommitHeader::make(CommitId(data), kParent, "", CommitType::Mutations, CommitId::Invalid(), 0);
    return batch.makeStored(std::move(header), std::move(decoded), data,
                            std::make_shared<const Commit::Decoding>(Commit::Decoding{codec, definitions}));
}

} // namespace

// A stored program of one document is kept as its bytes, without its
// document's key where a codec writes that whole (the token codec marks
// each id, so there it stays): in every codec it decodes again to the
// program stored. Any other is kept decoded.
TEST(CommitRecords, StoredProgramsDecodeToTheProgramStored) {
    struct Case {
        const char* name;
        Opcodes opcodes;
        bool keptEncoded;
    };
    // The number of documents decides, not the number of opcodes: a set and an update on `kOne`
    // stay encoded, two sets on different keys do not. The blob case puts the key's 48 bytes into
    // the value as well, so dropping the key must leave that second occurrence alone. The path of
    // 300 characters is longer than a single byte can count.
    const Case cases[] = {
        {"one update", {ValueOpcodeDocumentUpdate::make(kOne, Path::fromField("n"), ValueInt64::make(7))}, true},
        {"set then update",
         {ValueOpcodeDocumentSet::make(kOne, ValueInt64::make(1)),
          ValueOpcodeDocumentUpdate::make(kOne, Path::fromField("n"), ValueInt64::make(2))},
         true},
        {"a value holding the key's bytes", {ValueOpcodeDocumentSet::make(kOne, ValueBlob::make(keyBytes(kOne)))}, true},
        {"a long path after the key",
         {ValueOpcodeDocumentUpdate::make(kOne, Path::fromField(std::string(300, 'p')), ValueInt64::make(3))}, true},
        {"two documents",
         {ValueOpcodeDocumentSet::make(kOne, ValueInt64::make(1)), ValueOpcodeDocumentSet::make(kOther, ValueInt64::make(2))},
         false},
    };
    for (const auto& codec : {StreamBinaryCodec::instance(), StreamTokenBinaryCodec::instance(), StreamRawCodec::instance()}) {
        // One batch serves every case of a codec, so commits kept encoded and commits kept decoded
        // are stored side by side in it.
        CommitBatch batch;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + codec->name());
            Blob data;
            const auto commit = stored(batch, c.opcodes, codec, data);
            EXPECT_EQ(commit->encodedDocument() != nullptr, c.keptEncoded);
            if (c.keptEncoded) {
                EXPECT_EQ(*commit->encodedDocument(), kOne);
            }
            ASSERT_NE(commit->program(), nullptr);
            // Comparing encoded bytes checks the whole program at once: keys, paths, values and
            // opcode order.
            EXPECT_EQ(ValueOpcodeEncoder::encode(commit->program()->allOpcodes(), codec), data);
        }
    }
}

// The commits of a batch share blocks: each one kept outlives the batch and
// the others of its block, and reads as its own.
TEST(CommitRecords, StoredCommitsOutliveTheirBatch) {
    std::vector<std::shared_ptr<Commit>> kept;
    std::vector<Blob> stores;
    {
        CommitBatch batch;
        for (int64_t i = 0; i < 600; ++i) {
            Blob data;
            auto commit = stored(batch,
                                 {ValueOpcodeDocumentUpdate::make(i % 2 ? kOne : kOther, Path::fromField("n"),
                                                                  ValueInt64::make(i))},
                                 StreamBinaryCodec::instance(), data);
            // Keeps the commits at 0, 299 and 598, three in all, while the others are released as
            // the loop goes on. Index 299 is odd and uses `kOne`, the other two use `kOther`, so
            // neighbours among the kept ones differ in document as well as in value.
            if (i % 299 == 0) {
                kept.push_back(std::move(commit));
                stores.push_back(std::move(data));
            }
        }
    }
    // The inner scope has ended, so the batch is already destroyed when the kept programs are read
    // below.
    ASSERT_EQ(kept.size(), 3u);
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(ValueOpcodeEncoder::encode(kept[i]->program()->allOpcodes(), StreamBinaryCodec::instance()),
                  stores[i])
            << i;
}

} // namespace KORVID_UNITY_ID
