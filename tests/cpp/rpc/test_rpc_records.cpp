// Tests of the records packets carry: their stream operations, nested flags and inflated counts.
#include "Korvid_BlobData.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_DecodeBudget.h"
#include "Korvid_RPCKey.h"
#include "Korvid_StreamReadingHelper.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_StreamWritingHelper.h"
#include "Korvid_TestHookScope.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestWire.h"

#include <gtest/gtest.h>

#include <functional>

namespace KORVID_UNITY_ID {

using namespace Korvid;
namespace w = KorvidTest::wire;

namespace {

const std::string kX = "00000000-0000-4000-8000-00000000000a";
const std::string kY = "00000000-0000-4000-8000-00000000000b";
UUId uuid(const std::string& text) { return UUId::parse(text); }

std::shared_ptr<StreamDecoding> readerOf(const Blob& bytes) {
    return StreamTokenBinaryCodec::instance()->createDecoder(bytes);
}

std::string written(const std::function<void(const std::shared_ptr<StreamWriting>&)>& write) {
    auto encoder = StreamTokenBinaryCodec::instance()->createEncoder();
    write(encoder);
    return KorvidTest::hexOf(encoder->endEncoding());
}

// Reads the record from the bytes, and checks that every byte was read.
template <class Read>
auto readBack(const std::string& hex, const Read& read) {
    const Blob bytes = w::bytesOfHex(hex);
    const std::shared_ptr<StreamReading> reader = readerOf(bytes);
    auto value = read(reader);
    EXPECT_EQ(reader->remaining(), 0u);
    return value;
}

} // namespace

TEST(StreamRecords, WrittenAsTheirOperationsAndReadBack) {
    using W = StreamWritingHelper;
    using R = StreamReadingHelper;
    // Optionals and shared records: the flag alone when absent.
    EXPECT_EQ(written([](auto& s) { W::writeOptionalInt64(std::nullopt, s); }), w::boolean(false));
    EXPECT_EQ(written([](auto& s) { W::writeOptionalInt64(-9, s); }), w::boolean(true) + w::i64(-9));
    EXPECT_EQ(readBack(w::boolean(true) + w::i64(-9), R::readOptionalInt64), std::optional<int64_t>(-9));
    EXPECT_EQ(readBack(w::boolean(false), R::readOptionalString), std::nullopt);
    EXPECT_EQ(written([](auto& s) { W::writeBlobStatistics(nullptr, s); }), w::boolean(false));
    EXPECT_EQ(readBack(w::boolean(false), R::readCommitSyncData), nullptr);

    // The count form, a vector in its order; empty is the count alone.
    const std::vector<UUId> ids{uuid(kY), uuid(kX), uuid(kY)};
    const std::string idsBody = w::u64(3) + w::uuid(kY) + w::uuid(kX) + w::uuid(kY);
    EXPECT_EQ(written([&](auto& s) { W::writeVectorOfUUId(ids, s); }), idsBody);
    EXPECT_EQ(readBack(idsBody, R::readVectorOfUUId), ids);
    EXPECT_EQ(written([](auto& s) { W::writeVectorOfString({}, s); }), w::u64(0));

    // A set keeps one of repeated elements: x, x, y reads as {x, y}.
    const std::string repeated = w::u64(3) + w::uuid(kX) + w::uuid(kX) + w::uuid(kY);
    EXPECT_EQ(readBack(repeated, R::readSetOfUUId), (std::set<UUId>{uuid(kX), uuid(kY)}));
    // A key read twice keeps the set read first.
    const std::string memberships =
        w::u64(2) + w::uuid(kX) + w::u64(1) + w::uuid(kX) + w::uuid(kX) + w::u64(1) + w::uuid(kY);
    EXPECT_EQ(readBack(memberships, R::readMemberships), (StreamReadingHelper::Memberships{{uuid(kX), {uuid(kX)}}}));

    // Layouts and modes are taken as read, out of range or not.
    const BlobLayout odd = readBack(w::u8(200) + w::u8(0), R::readBlobLayout);
    EXPECT_EQ(static_cast<int32_t>(odd.dataType), 200);
    EXPECT_EQ(odd.components, 0);
    EXPECT_EQ(readBack(w::u8(7), R::readTransactionMode), static_cast<TransactionMode>(7));
    EXPECT_EQ(written([](auto& s) { W::writeTransactionMode(static_cast<TransactionMode>(258), s); }), w::u8(2));
}

TEST(StreamRecords, NestedRecordsCarryTheirOwnFlags) {
    using W = StreamWritingHelper;
    using R = StreamReadingHelper;
    // A present commit whose header is absent: true, false, then the data.
    const auto headless = CommitData::make(nullptr, Blob{5});
    const std::string headlessBody = w::boolean(true) + w::boolean(false) + w::blob({5});
    EXPECT_EQ(written([&](auto& s) { W::writeCommitData(headless, s); }), headlessBody);
    const auto back = readBack(headlessBody, R::readCommitData);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->header(), nullptr);
    EXPECT_EQ(back->data(), Blob{5});

    // A null entry of a vector is its flag alone and reads back null.
    const auto info = BlobInfo::make(BlobId::Invalid(), BlobLayout(), 4, false, 9);
    const std::string infoBody = w::boolean(true) + w::blobId(std::string(40, '0')) + w::u8(0) + w::u8(1) + w::u64(4) +
                                 w::boolean(false) + w::i64(9);
    const std::string vectorBody = w::u64(2) + infoBody + w::boolean(false);
    EXPECT_EQ(written([&](auto& s) { W::writeVectorOfBlobInfo({info, nullptr}, s); }), vectorBody);
    const auto infos = readBack(vectorBody, R::readVectorOfBlobInfo);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0]->rowId(), 9);
    EXPECT_EQ(infos[1], nullptr);

    // The commit type in 32 bits, and the header's fields in their own order.
    const auto header = CommitHeader::make(CommitId::Invalid(), CommitId::Invalid(), "l", static_cast<CommitType>(7),
                                           CommitId::Invalid(), 1.5);
    const auto headerBack = readBack(written([&](auto& s) { W::writeCommitHeader(header, s); }), R::readCommitHeader);
    EXPECT_EQ(static_cast<int32_t>(headerBack->commitType()), 7);
    EXPECT_EQ(headerBack->label(), "l");
    EXPECT_EQ(headerBack->timestamp(), 1.5);

    // An extend info of memberships only: five empty sets first.
    DefinitionsExtendInfo extend;
    extend.memberships[uuid(kX)] = {uuid(kY)};
    EXPECT_EQ(written([&](auto& s) { W::writeDefinitionsExtendInfo(extend, s); }),
              w::u64(0) + w::u64(0) + w::u64(0) + w::u64(0) + w::u64(0) + w::u64(1) + w::uuid(kX) + w::u64(1) +
                  w::uuid(kY));
}

TEST(StreamRecords, AnInflatedCountEndsInThePrematureEndNotInAHugeAllocation) {
    using R = StreamReadingHelper;
    const std::string huge = w::u64(uint64_t(1) << 60);
    const std::vector<std::pair<std::string, std::function<void(const std::shared_ptr<StreamReading>&)>>> readers{
        {"readVectorOfUUId", [](auto& r) { R::readVectorOfUUId(r); }},
        {"readVectorOfString", [](auto& r) { R::readVectorOfString(r); }},
        {"readVectorOfKey", [](auto& r) { R::readVectorOfKey(r); }},
        {"readVectorOfBlobInfo", [](auto& r) { R::readVectorOfBlobInfo(r); }},
        {"readVectorOfBlobData", [](auto& r) { R::readVectorOfBlobData(r); }},
        {"readVectorOfCommitData", [](auto& r) { R::readVectorOfCommitData(r); }},
        {"readSetOfBlobId", [](auto& r) { R::readSetOfBlobId(r); }},
        {"readMemberships", [](auto& r) { R::readMemberships(r); }},
    };
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        const Blob bytes = w::bytesOfHex(huge);
        const Error e = KorvidTest::caught([&] { read(readerOf(bytes)); });
        EXPECT_EQ(e.domain(), "StreamErrors");
        EXPECT_EQ(e.code(), 2);
    }
    // A blob or a text longer than what is left: refused before allocating.
    const Blob longBlob = w::bytesOfHex("0f" + w::littleEndian(uint64_t(1) << 40, 8) + "0102");
    const Error e = KorvidTest::caught([&] {
        R::readOptionalBlob(readerOf(KorvidTest::concat({Blob{0, 1}, longBlob})));
    });
    EXPECT_EQ(e.code(), 2);
}

// Each record counts what it builds against the memory limit of its decode:
// a limit of exactly that is enough, one byte less is refused where the last
// part would be made. Sets count a node for each element read, vectors their
// slots before the elements, each element with the share a binding makes of
// it (a map's entry two), shared records their block, texts and bytes their
// length.
TEST(StreamRecords, WhatARecordBuildsCountsAgainstTheMemoryLimit) {
    using W = StreamWritingHelper;
    using R = StreamReadingHelper;
    using DB = DecodeBudget;
    const auto id = [](uint8_t first) {
        return w::commitId(KorvidTest::hexOf(KorvidTest::asBlob(KorvidTest::sequence20(first))));
    };
    const auto info = BlobInfo::make(BlobId::Invalid(), BlobLayout(), 4, false, 9);
    const auto header = CommitHeader::make(CommitId::Invalid(), CommitId::Invalid(), "label", CommitType(0),
                                           CommitId::Invalid(), 1.5);
    const auto sync =
        CommitSyncData::make("tb", "ab12", {CommitData::make(std::shared_ptr<CommitHeader>(header), Blob{1, 2, 3})});
    struct Case {
        std::string name;
        std::string hex;
        std::function<void(const std::shared_ptr<StreamReading>&)> read;
        uint64_t built;
        std::string lastPart;
        // The shares a binding makes: one an element, two a map's entry.
        uint64_t shares;
    };
    const std::vector<Case> cases{
        {"a set of commit ids", w::u64(3) + id(1) + id(2) + id(3), [](auto& r) { R::readSetOfCommitId(r); },
         3 * R::nodeBytes<CommitId>, "readSetOfCommitId", 3},
        {"a set of ids, a repeat counted as read", w::u64(3) + w::uuid(kX) + w::uuid(kX) + w::uuid(kY),
         [](auto& r) { R::readSetOfUUId(r); }, 3 * R::nodeBytes<UUId>, "readSetOfUUId", 3},
        {"memberships", w::u64(1) + w::uuid(kX) + w::u64(2) + w::uuid(kX) + w::uuid(kY),
         [](auto& r) { R::readMemberships(r); },
         R::nodeBytes<R::Memberships::value_type> + 2 * R::nodeBytes<UUId>, "readSetOfUUId", 2 + 2},
        {"a vector of texts", w::u64(2) + w::text("ab") + w::text("cde"), [](auto& r) { R::readVectorOfString(r); },
         DB::heapBytes(2 * sizeof(std::string)) + 5, "readString", 2},
        {"a vector of blob infos", written([&](auto& s) { W::writeVectorOfBlobInfo({info, nullptr}, s); }),
         [](auto& r) { R::readVectorOfBlobInfo(r); },
         DB::heapBytes(2 * sizeof(std::shared_ptr<BlobInfo>)) + R::sharedBytes<BlobInfo>, "readBlobInfo", 2},
        {"an optional blob", w::boolean(true) + w::blob({1, 2, 3, 4, 5}), [](auto& r) { R::readOptionalBlob(r); }, 5,
         "readBlob", 0},
        {"an error", w::text("h") + w::text("p") + w::text("cc") + w::text("d") + w::i32(4) + w::text("mmm"),
         [](auto& r) { R::readError(r); }, 8, "readString", 0},
        {"commit sync data", written([&](auto& s) { W::writeCommitSyncData(sync, s); }),
         [](auto& r) { R::readCommitSyncData(r); },
         R::sharedBytes<CommitSyncData> + 6 + DB::heapBytes(sizeof(std::shared_ptr<CommitData>)) +
             R::sharedBytes<CommitData> + R::sharedBytes<CommitHeader> + 5 + 3,
         "readBlob", 1},
    };
    for (const uint64_t share : {uint64_t(0), uint64_t(100)}) {
        const KorvidTest::HookScope<&DB::setElementShare> bindingShare(share);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + ", a share of " + std::to_string(share));
            const Blob bytes = w::bytesOfHex(c.hex);
            const uint64_t built = c.built + c.shares * share;
            {
                const DB::Scope enough(bytes.size(), built);
                const std::shared_ptr<StreamReading> reader = readerOf(bytes);
                c.read(reader);
                EXPECT_EQ(reader->remaining(), 0u);
            }
            const DB::Scope tooLittle(bytes.size(), built - 1);
            KorvidTest::expectError(KorvidTest::caught([&] { c.read(readerOf(bytes)); }),
                                    "Korvid.StreamReadingHelper", "GeneralErrors", 0,
                                    "the memory a decode of " + std::to_string(bytes.size()) +
                                        " bytes builds exceeds its limit of " + std::to_string(built - 1) +
                                        " bytes [" + c.lastPart + "].");
        }
    }
    // A vector's slots are counted before any element is read.
    const Blob texts = w::bytesOfHex(w::u64(2) + w::text("ab") + w::text("cde"));
    const DB::Scope belowTheSlots(texts.size(), DB::heapBytes(2 * sizeof(std::string)) - 1);
    EXPECT_EQ(KorvidTest::caught([&] { R::readVectorOfString(readerOf(texts)); }).message(),
              "the memory a decode of " + std::to_string(texts.size()) + " bytes builds exceeds its limit of " +
                  std::to_string(DB::heapBytes(2 * sizeof(std::string)) - 1) + " bytes [readVectorOfString].");
}

} // namespace KORVID_UNITY_ID
