/*
 * Tests a binary pack format from both sides. A descriptor lists named regions in order, a builder
 * lays them out behind a 16-byte header and a table of 64-byte entries, and a pack parses such
 * bytes into regions that share one blob. Small load and store helpers read and patch single
 * fields, so the tests can state the layout exactly and turn a valid pack into a malformed one.
 * Fixed cases pin the refusal messages; truncation at every length and repeated random damage then
 * check that whatever is accepted keeps its regions inside the blob.
 */
#include "Korvid_BlobLayout.h"
#include "Korvid_BlobPack.h"
#include "Korvid_BlobPackBuilder.h"
#include "Korvid_BlobPackDescriptor.h"
#include "Korvid_BlobPackRegion.h"
#include "Korvid_TestSupport.h"
#include "Korvid_ValueBlob.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;
using DataType = BlobLayout::DataType;

namespace {

// Reads eight bytes, lowest first, without depending on the byte order of the host. The caller
// must leave eight bytes after the given position, since indexing is not checked.
uint64_t load64(const Blob& b, std::size_t at) {
    uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(b[at + i]) << (8 * i);
    return v;
}

// The counterpart of load64: the cast keeps the low eight bits of each shifted value. It
// overwrites bytes in place and never grows the blob.
void store64(Blob& b, std::size_t at, uint64_t v) {
    for (std::size_t i = 0; i < 8; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The four-byte form, used for the data type field of an entry.
void store32(Blob& b, std::size_t at, uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Regions are added in list order, which also decides the order of entries and data in the pack. A
// bad name or count throws from here, so callers that test the builder pass only items the
// descriptor accepts.
std::shared_ptr<BlobPackDescriptor>
descriptorOf(const std::vector<std::tuple<std::string, std::string, uint64_t>>& items) {
    auto descriptor = BlobPackDescriptor::make();
    for (const auto& [name, layout, count] : items)
        descriptor->addRegion(name, BlobLayout::parse(layout), count);
    return descriptor;
}

// "a" uchar-1 x 3 at 144, "b" double-1 x 2 at 152; 168 bytes.
Blob twoRegionPack() {
    // The header and two entries take 16 + 2 x 64 = 144 bytes. The first region ends at 147, so
    // the second starts at the next multiple of eight, 152, and ends at 168.
    return BlobPackBuilder::make(descriptorOf({{"a", "uchar-1", 3}, {"b", "double-1", 2}}))->build()->blob();
}

Error fromBlobError(const Blob& bytes) {
    // Parses a copy of the bytes, so the caller can go on using its own blob.
    return caught([&] { BlobPack::fromBlob(ValueBlob::make(Blob(bytes))); });
}

void expectNotAPack(const Blob& bytes, const std::string& reason) {
    // Malformed content has code 1, whatever the reason; code 0 in the same domain stands for an
    // unknown region name. The reason text therefore has to match exactly.
    expectError(fromBlobError(bytes), "Korvid.BlobPack", "BlobPackErrors", 1,
                "the blob content is not a BlobPack: " + reason + ".");
}

// What a reader may rely on for every region of an accepted pack.
void expectRegionsInside(const BlobPack& pack) {
    const uint64_t s = pack.blob()->blob().size();
    // A failed ASSERT leaves only this helper, not the test that called it, so the remaining
    // regions of the pack are skipped while the test goes on.
    for (const auto& region : pack.regions()) {
        ASSERT_LE(region->offset(), s);
        // Subtracts instead of adding offset and byte count, because such a sum could wrap around.
        // The check before it makes sure that the difference does not go below zero.
        ASSERT_LE(region->byteCount(), s - region->offset());
        ASSERT_GE(region->blobLayout().components, 1);
        ASSERT_LE(static_cast<int32_t>(region->blobLayout().dataType), 10);
        ASSERT_EQ(region->byteCount(), region->count() * region->blobLayout().byteCount());
        ASSERT_EQ(region->dataCount(), region->count() * region->blobLayout().components);
        ASSERT_EQ(region->blob(), pack.blob());
    }
}

} // namespace

TEST(BlobPackDescriptor, ChecksNamesAndCountsInOrder) {
    auto descriptor = descriptorOf({{"used", "float-3", 1}});
    struct Case {
        std::string name;
        uint64_t count;
        int64_t code;
        std::string message;
    };
    // Several cases break two rules at once to fix the order of the checks: empty name, name
    // length, count, duplicate. The name already in use with a count of 0 therefore reports the
    // count, and only with a count of 4 the duplicate.
    const std::vector<Case> cases = {
        {"", 0, 2, "region name must not be empty."},
        {std::string(32, 'x'), 0, 1, "item's name is limited to 31 chars, got " + std::string(32, 'x') + "."},
        {"used", 0, 3, "region used requires count >= 1."},
        {"fresh", 0, 3, "region fresh requires count >= 1."},
        {"used", 4, 0, "the name used is already registered for an item."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        expectError(caught([&] { descriptor->addRegion(c.name, BlobLayout(), c.count); }), "Korvid.BlobPackDescriptor",
                    "BlobPackDescriptorErrors", c.code, c.message);
        // Still only the first region: a refused one must not be left in the list.
        EXPECT_EQ(descriptor->items().size(), 1u);
    }
    // The longest accepted name. In the 32-byte field of an entry it leaves room for one closing
    // NUL.
    descriptor->addRegion(std::string(31, 'y'), BlobLayout::parse("int-2"), 7);
    ASSERT_EQ(descriptor->items().size(), 2u);
    EXPECT_EQ(descriptor->items()[1].name, std::string(31, 'y'));
    EXPECT_EQ(descriptor->items()[1].blobLayout, BlobLayout::parse("int-2"));
    EXPECT_EQ(descriptor->items()[1].count, 7u);
}

TEST(BlobPackBuilder, EmptyDescriptorIsTheHeaderAlone) {
    const auto bytes = BlobPackBuilder::make(BlobPackDescriptor::make())->build();
    // The magic, four zero bytes, and the number of regions as eight bytes, here 0.
    EXPECT_EQ(bytes->blob(), (Blob{'B', 'L', 'P', 'K', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(BlobPack::fromBlob(bytes)->regions().empty());
}

TEST(BlobPackBuilder, LaysRegionsOutOnMultiplesOfEight) {
    const auto one = BlobPackBuilder::make(descriptorOf({{"a", "uchar-1", 3}}));
    ASSERT_EQ(one->regions().size(), 1u);
    // The data starts behind the header and one entry, 16 + 64 = 80. The region reports its own 3
    // bytes, while the total of 83 is padded up to 88.
    EXPECT_EQ(one->regions()[0].offset, 80u);
    EXPECT_EQ(one->regions()[0].byteCount, 3u);
    EXPECT_EQ(one->byteCount(), 88u);
    std::memset(one->data("a"), 0xEE, 3);
    const Blob b = one->build()->blob();
    ASSERT_EQ(b.size(), 88u);
    EXPECT_EQ(load64(b, 8), 1u);
    // The entry at 16: name, NUL-padded; data type, components, count, offset, byteCount.
    Blob entry(64, 0);
    entry[0] = 'a';
    store32(entry, 32, 0);
    // The component count is a single byte; the three bytes after it stay zero and bring the next
    // field to a multiple of eight.
    entry[36] = 1;
    store64(entry, 40, 3);
    store64(entry, 48, 80);
    store64(entry, 56, 3);
    EXPECT_EQ(Blob(b.begin() + 16, b.begin() + 80), entry);
    EXPECT_EQ(Blob(b.begin() + 80, b.end()), (Blob{0xEE, 0xEE, 0xEE, 0, 0, 0, 0, 0}));

    const Blob two = twoRegionPack();
    ASSERT_EQ(two.size(), 168u);
    // Entries start at 16 and 80; within an entry, 48 is the place of the offset and 56 that of
    // the byte count.
    EXPECT_EQ(load64(two, 16 + 48), 144u);
    EXPECT_EQ(load64(two, 80 + 48), 152u);
    EXPECT_EQ(load64(two, 80 + 56), 16u);
    EXPECT_EQ(two[80 + 32], 10);
    // Can be read as a C string because the builder pads the name with NUL bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&two[80])), "b");
}

TEST(BlobPackBuilder, FillsRegionsUntilBuilt) {
    const auto builder = BlobPackBuilder::make(descriptorOf({{"a", "uchar-1", 3}, {"b", "double-1", 2}}));
    // An unknown name gives null from query, while check, data and copy throw for it.
    EXPECT_EQ(builder->query("c"), nullptr);
    // The result points at the builder's own record, not at a copy.
    EXPECT_EQ(builder->query("b"), &builder->regions()[1]);
    const auto noSuch = [](const std::string& name) { return "no such region " + name + "."; };
    expectError(caught([&] { builder->check("c"); }), "Korvid.BlobPackBuilder", "BlobPackErrors", 0, noSuch("c"));
    expectError(caught([&] { builder->data("c"); }), "Korvid.BlobPackBuilder", "BlobPackErrors", 0, noSuch("c"));
    const Blob sixteen(16, 0x5A);
    expectError(caught([&] { builder->copy("c", sixteen.data(), 16); }), "Korvid.BlobPackBuilder", "BlobPackErrors", 0,
                noSuch("c"));
    // The name is known here, so the size is what fails. The error then comes from the domain
    // shared with the array builder, not from that of the packs.
    expectError(caught([&] { builder->copy("b", sixteen.data(), 15); }), "Korvid.BlobPackBuilder", "BlobBuilderErrors",
                1, "expects 16 bytes, got 15.");
    EXPECT_EQ(builder->data("b")[0], 0);
    builder->copy("b", sixteen.data(), 16);
    builder->data("a")[2] = 9;

    // The first region starts at 144, so stepping back that far gives the start of the whole
    // buffer.
    const uint8_t* before = builder->data("a") - 144;
    EXPECT_EQ(builder->data(), before);
    // The header is already in place before build, since build only hands the buffer over.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(builder->data()), 4), "BLPK");
    const auto blob = builder->build();
    EXPECT_EQ(blob->blob().data(), before);
    EXPECT_EQ(builder->data(), nullptr);
    EXPECT_TRUE(builder->isBuilt());
    // Unlike the array builder, this one reports 0 bytes once its buffer is gone. The region
    // records stay readable, as the offsets below show.
    EXPECT_EQ(builder->byteCount(), 0u);
    EXPECT_EQ(builder->check("a").offset, 144u);
    EXPECT_EQ(builder->check("b").offset, 152u);
    const auto handedOver = [](const std::string& op) {
        return "the builder handed its bytes over to a blob [" + op + "].";
    };
    // The last name is no method of the builder; it goes straight to checkNotBuilt, which repeats
    // it in the message.
    for (const std::string op : {"copy", "data", "build", "mp_subscript"}) {
        SCOPED_TRACE(op);
        const Error e = caught([&] {
            if (op == "copy")
                builder->copy("b", sixteen.data(), 16);
            else if (op == "data")
                builder->data("a");
            else if (op == "build")
                builder->build();
            else
                builder->checkNotBuilt(op);
        });
        expectError(e, "Korvid.BlobPackBuilder", "BlobBuilderErrors", 0, handedOver(op));
    }

    const auto pack = BlobPack::fromBlob(blob);
    const Blob& b = pack->blob()->blob();
    // The third byte of the first region, 144 + 2, as written through data("a") above.
    EXPECT_EQ(b[146], 9);
    EXPECT_EQ(Blob(b.begin() + 152, b.end()), sixteen);
}

TEST(BlobPackBuilder, RefusesPacksBeyondMemory) {
    const uint64_t max = std::numeric_limits<uint64_t>::max();
    // Past 64 bits: the overflow check; within them, the library's refusal
    // of the allocation. Both standard exceptions.
    const std::string overflow = "the byte count of the blob pack overflows 64 bits";
    struct Case {
        std::vector<std::tuple<std::string, std::string, uint64_t>> items;
        std::string text; // empty: the library's own
    };
    // The overflow can arise at different steps: in one region's size, in adding the 80 bytes of
    // header and entry to max - 40, or in the sum of two regions that would each fit alone. The
    // last case stays within 64 bits and fails only at the allocation.
    const std::vector<Case> cases = {
        {{{"a", "double-1", uint64_t{1} << 61}}, overflow}, // 2^64 bytes
        {{{"a", "ulong-255", max / 100}}, overflow},
        {{{"a", "uchar-1", max - 40}}, overflow}, // the header pushes it past 2^64
        {{{"a", "uchar-1", uint64_t{1} << 63}, {"b", "uchar-1", uint64_t{1} << 63}}, overflow},
        {{{"a", "uchar-1", uint64_t{1} << 62}, {"b", "uchar-1", uint64_t{1} << 62}}, ""}, // 2^63 + header
    };
    for (const Case& c : cases) {
        // Made outside the guarded call: the descriptor accepts such counts, and the failure has
        // to come from the builder.
        const auto descriptor = descriptorOf(c.items);
        const std::string text = KorvidTest::standardFailure([&] { BlobPackBuilder::make(descriptor); });
        EXPECT_FALSE(text.empty());
        if (!c.text.empty()) {
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST(BlobPack, MakeGivesZeroRegionsSharingTheBlob) {
    const auto descriptor = descriptorOf({{"a", "uchar-1", 3}, {"b", "double-1", 2}, {"pos", "float-3", 5}});
    // Serves as the reference: a pack made from the same descriptor must place its regions exactly
    // as the builder does. With three entries the data starts at 16 + 3 x 64 = 208.
    const auto builder = BlobPackBuilder::make(descriptor);
    const auto pack = BlobPack::make(descriptor);
    ASSERT_EQ(pack->regions().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& region = pack->regions()[i];
        const auto& record = builder->regions()[i];
        SCOPED_TRACE(record.name);
        EXPECT_EQ(region->name(), record.name);
        EXPECT_EQ(region->blobLayout(), record.blobLayout);
        EXPECT_EQ(region->count(), record.count);
        EXPECT_EQ(region->offset(), record.offset);
        EXPECT_EQ(region->byteCount(), record.byteCount);
        EXPECT_EQ(region->dataCount(), record.count * record.blobLayout.components);
        // Pointer equality: the regions refer to the pack's one blob and hold no bytes of their
        // own.
        EXPECT_EQ(region->blob(), pack->blob());
        const Blob& b = pack->blob()->blob();
        EXPECT_EQ(Blob(b.begin() + region->offset(), b.begin() + region->offset() + region->byteCount()),
                  Blob(region->byteCount(), 0));
    }
    EXPECT_EQ(pack->check("pos")->dataCount(), 15u);
    EXPECT_EQ(pack->query("pos"), pack->regions()[2]);
    EXPECT_EQ(pack->query("nope"), nullptr);
    expectError(caught([&] { pack->check("nope"); }), "Korvid.BlobPack", "BlobPackErrors", 0, "no such region nope.");
}

TEST(BlobPack, NamesAreReadWithinTheirFieldAndNotDeduplicated) {
    Blob b = twoRegionPack();
    // Both entries named "b"; the first answers.
    b[16] = 'b';
    // A name filling all 32 bytes has no NUL: it ends at the field's end.
    Blob full = twoRegionPack();
    // The descriptor stops at 31 characters, so a name this long can only come from patched bytes.
    // Reading it as a C string would run on into the data type field.
    std::memset(&full[80], 'z', 32);
    const auto pack = BlobPack::fromBlob(ValueBlob::make(std::move(b)));
    EXPECT_EQ(pack->query("b"), pack->regions()[0]);
    // Offset 144 belongs to the first entry, which shows that the lookup did not go on to the
    // second one of the same name.
    EXPECT_EQ(pack->check("b")->offset(), 144u);
    const auto fullPack = BlobPack::fromBlob(ValueBlob::make(std::move(full)));
    EXPECT_EQ(fullPack->regions()[1]->name(), std::string(32, 'z'));
}

TEST(BlobPack, RefusesMalformedHeaders) {
    Blob notMagic = twoRegionPack();
    notMagic[3] = 'X';
    Blob tooMany = twoRegionPack();
    store64(tooMany, 8, 3); // 168 bytes hold at most two entries
    Blob huge = twoRegionPack();
    store64(huge, 8, std::numeric_limits<uint64_t>::max());
    const Blob valid = twoRegionPack();
    struct Case {
        Blob bytes;
        std::string reason;
    };
    // The cases follow the order of the checks: minimum size, magic, full header, number of
    // regions, extent of the regions. The bare four-byte magic passes the first two and fails the
    // third, and twelve bytes still fall short of the 16-byte header.
    const std::vector<Case> cases = {
        {Blob{}, "blob size < 4"},
        {Blob{'B', 'L', 'P'}, "blob size < 4"},
        {Blob(16, 0), "magic not found"},
        {notMagic, "magic not found"},
        {Blob{'B', 'L', 'P', 'K'}, "blob is to small to read entries"},
        {concat({Blob{'B', 'L', 'P', 'K'}, Blob(8, 0)}), "blob is to small to read entries"},
        {tooMany, "numberOfRegions exceeds blob capacity"},
        {huge, "numberOfRegions exceeds blob capacity"},
        // Cut inside the last region.
        {Blob(valid.begin(), valid.begin() + 160), "blob is too small for the maximum offset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason + " / " + std::to_string(c.bytes.size()));
        expectNotAPack(c.bytes, c.reason);
    }
    expectError(caught([] { BlobPack::fromBlob(nullptr); }), "Korvid.BlobPack", "ContainerErrors", 0,
                "Unexpected null value [fromBlob].");
}

TEST(BlobPack, RefusesCraftedEntries) {
    const uint64_t max = std::numeric_limits<uint64_t>::max();
    // Entry 1 ("b", double-1 x 2 at 152) sits at 80.
    const std::size_t e = 80;
    struct Case {
        std::string what;
        std::function<void(Blob&)> craft;
        std::string reason;
    };
    // Each case spoils a different relation between the fields. An offset of max - 7 plus 16 bytes
    // wraps to 8, which a plain sum would take for a valid end, and two components need 2 x 2 x 8
    // = 32 bytes where 16 are stored.
    const std::vector<Case> cases = {
        {"data type 11", [&](Blob& b) { store32(b, e + 32, 11); }, "unknown data type in entry 1"},
        {"data type -1", [&](Blob& b) { store32(b, e + 32, 0xffffffffu); }, "unknown data type in entry 1"},
        {"no components", [&](Blob& b) { b[e + 36] = 0; }, "no components in entry 1"},
        {"byteCount above count", [&](Blob& b) { store64(b, e + 56, 17); },
         "byteCount does not match count in entry 1"},
        {"byteCount below count", [&](Blob& b) { store64(b, e + 56, 8); }, "byteCount does not match count in entry 1"},
        {"count x size wraps to byteCount",
         [&](Blob& b) {
             store64(b, e + 40, (uint64_t{1} << 61) + 2); // x 8 wraps to 16
         },
         "byteCount does not match count in entry 1"},
        {"more components than stored", [&](Blob& b) { b[e + 36] = 2; }, "byteCount does not match count in entry 1"},
        {"offset past the end", [&](Blob& b) { store64(b, e + 48, 169); }, "blob is too small for the maximum offset"},
        {"offset at the end", [&](Blob& b) { store64(b, e + 48, 168); }, "blob is too small for the maximum offset"},
        {"end wraps around", [&](Blob& b) { store64(b, e + 48, max - 7); }, "blob is too small for the maximum offset"},
        {"huge count and byteCount",
         [&](Blob& b) {
             // max / 8 elements of eight bytes give 2^64 - 8 without overflow, so count and byte
             // count agree and only the check against the blob size can refuse the entry.
             store64(b, e + 40, max / 8);
             store64(b, e + 56, (max / 8) * 8);
         },
         "blob is too small for the maximum offset"},
        {"first entry bad, second fine", [&](Blob& b) { b[16 + 36] = 0; }, "no components in entry 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new valid pack for each case, so that damage does not add up.
        Blob b = twoRegionPack();
        c.craft(b);
        expectNotAPack(b, c.reason);
    }
    // A region of byte count 0 ending exactly at the end, or with a larger
    // data type over the same bytes, is still well formed.
    Blob ok = twoRegionPack();
    // The new type is also eight bytes wide, so 2 x 8 = 16 still matches the stored byte count;
    // the format has no way to tell the two types apart.
    store32(ok, e + 32, static_cast<uint32_t>(DataType::Long));
    const auto pack = BlobPack::fromBlob(ValueBlob::make(std::move(ok)));
    EXPECT_EQ(pack->regions()[1]->blobLayout(), BlobLayout::parse("long-1"));
    expectRegionsInside(*pack);
}

TEST(BlobPack, TruncatedAndMutatedPacksNeverReadOutside) {
    const Blob valid =
        BlobPackBuilder::make(descriptorOf({{"a", "uchar-1", 3}, {"b", "double-2", 2}, {"c", "half-3", 1}}))
            ->build()
            ->blob();
    // Cut anywhere before the last region's end: refused; within the
    // final padding: still a pack.
    const uint64_t lastEnd = load64(valid, 16 + 2 * 64 + 48) + load64(valid, 16 + 2 * 64 + 56);
    ASSERT_EQ(lastEnd, 254u);
    for (std::size_t n = 0; n <= valid.size(); ++n) {
        SCOPED_TRACE(n);
        const Blob cut(valid.begin(), valid.begin() + n);
        // Lengths 254, 255 and 256 are accepted: the padding is not needed to read a region.
        if (n >= lastEnd) {
            expectRegionsInside(*BlobPack::fromBlob(ValueBlob::make(Blob(cut))));
            continue;
        }
        const Error e = fromBlobError(cut);
        EXPECT_EQ(e.domain(), "BlobPackErrors");
        EXPECT_EQ(e.code(), 1);
    }
    // Random damage to header and entries: either an Error or regions a
    // reader can trust.
    std::mt19937_64 random(20261215);
    // Damage is kept to this range because the region data is free content that parsing has no
    // rules for. The fixed seed repeats the same damage on each run.
    const std::size_t headerAndEntries = 16 + 3 * 64;
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        Blob b = valid;
        // One to four writes per round; two may hit the same byte, and one may happen to store the
        // value already there.
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            b[random() % headerAndEntries] = static_cast<uint8_t>(random());
        // Only Error counts as a refusal. An exception of another type is not caught here and
        // fails the test.
        try {
            const auto pack = BlobPack::fromBlob(ValueBlob::make(std::move(b)));
            expectRegionsInside(*pack);
            ++accepted;
        } catch (const Error& e) {
            EXPECT_TRUE(e.domain() == "BlobPackErrors") << e.message();
        }
    }
    // Names and the unread zero words take damage without harm.
    EXPECT_GT(accepted, 0);
}

} // namespace KORVID_UNITY_ID
