/*
 * Checks the record types that describe blobs, and reads blobs back through the BlobGetting
 * interface. A small in-memory store implements that interface: bytes sit in a vector of rows,
 * infos in a map by blob id, and the row id inside an info links the two. A lookup by id therefore
 * goes from the map to the row id and then to the bytes. Blobs are added on the concrete store,
 * then queried through a reference to the base.
 */
#include "Korvid_BlobData.h"
#include "Korvid_BlobGetting.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_BlobStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <type_traits>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using DataType = BlobLayout::DataType;

namespace {

// A store of whole blobs in memory, enough to use the interface through its base.
class MemoryBlobs : public BlobGetting {
public:
    void add(const BlobLayout& layout, Blob blob) {
        // The id is taken from the bytes, so it has to be built before the blob is moved into the
        // rows.
        const BlobId id(layout, blob);
        _rows.push_back(std::move(blob));
        // The size is read from the stored row because `blob` has been moved from. The row id is
        // the row count after the push, so the first blob gets row 1.
        _infos[id] = BlobInfo::make(id, layout, _rows.back().size(), false, static_cast<int64_t>(_rows.size()));
    }

    std::shared_ptr<BlobStatistics> blobStatistics() override {
        // `smallest` starts at the largest uint64_t so that the first info replaces it.
        uint64_t total = 0, smallest = std::numeric_limits<uint64_t>::max(), largest = 0;
        for (const auto& [id, info] : _infos) {
            total += info->size();
            smallest = std::min(smallest, info->size());
            largest = std::max(largest, info->size());
        }
        // With no infos the loop leaves `smallest` at its huge start value, so an empty store
        // reports 0 instead.
        if (_infos.empty())
            smallest = 0;
        return BlobStatistics::make(_infos.size(), total, smallest, largest);
    }
    std::set<BlobId> blobIds() override {
        std::set<BlobId> ids;
        for (const auto& [id, info] : _infos)
            ids.insert(id);
        return ids;
    }
    std::shared_ptr<BlobInfo> blobInfo(const BlobId& blobId) override {
        const auto it = _infos.find(blobId);
        return it == _infos.end() ? nullptr : it->second;
    }
    std::vector<std::shared_ptr<BlobInfo>> blobInfos(const std::set<BlobId>& blobIds) override {
        std::vector<std::shared_ptr<BlobInfo>> infos;
        // Unknown ids are skipped, so the result can be shorter than the request.
        for (const auto& id : blobIds)
            if (auto info = blobInfo(id))
                infos.push_back(info);
        return infos;
    }
    std::optional<Blob> blob(const BlobId& blobId) override {
        const auto info = blobInfo(blobId);
        if (!info)
            return std::nullopt;
        return blobRead(info->rowId(), info->size());
    }
    Blob blobRead(int64_t rowId, uint64_t size) override {
        // Row ids count from 1: row 1 is index 0. A row id of 0 wraps to a huge index, and `at`
        // throws.
        const Blob& row = _rows.at(static_cast<std::size_t>(rowId - 1));
        return Blob(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(size));
    }

private:
    std::vector<Blob> _rows;
    std::map<BlobId, std::shared_ptr<BlobInfo>> _infos;
};

} // namespace

TEST(BlobRecords, InfoAndStatisticsKeepTheirFields) {
    const BlobLayout layout(DataType::Double, 4);
    const BlobId id(layout, Blob(32, 1));
    // The largest size and a negative row id would show any narrowing or sign change in the stored
    // fields.
    const auto info = BlobInfo::make(id, layout, std::numeric_limits<uint64_t>::max(), true, -5);
    EXPECT_EQ(info->blobId(), id);
    EXPECT_EQ(info->blobLayout(), layout);
    EXPECT_EQ(info->size(), std::numeric_limits<uint64_t>::max());
    EXPECT_TRUE(info->chunked());
    EXPECT_EQ(info->rowId(), -5);

    const auto statistics = BlobStatistics::make(3, 600, 100, 300);
    EXPECT_EQ(statistics->count(), 3u);
    EXPECT_EQ(statistics->totalSize(), 600u);
    EXPECT_EQ(statistics->minSize(), 100u);
    EXPECT_EQ(statistics->maxSize(), 300u);
}

TEST(BlobRecords, DataTakesTheBytesWithoutCopying) {
    Blob blob(1 << 20, 7);
    // The address is noted before the move; finding it again in the record proves that the buffer
    // was handed over.
    const uint8_t* bytes = blob.data();
    const BlobLayout layout(DataType::UInt, 1);
    const BlobId id(layout, blob);
    const auto data = BlobData::make(id, layout, std::move(blob));
    EXPECT_EQ(data->blob().data(), bytes);
    EXPECT_EQ(data->size(), uint64_t{1} << 20);
    EXPECT_EQ(data->size(), data->blob().size());
    EXPECT_EQ(data->blobId(), id);
    EXPECT_EQ(data->blobLayout(), layout);
    EXPECT_EQ(BlobData::make(BlobId(), BlobLayout(), Blob())->size(), 0u);
}

TEST(BlobRecords, GettingThroughTheInterface) {
    static_assert(std::is_abstract_v<BlobGetting>);
    MemoryBlobs memory;
    BlobGetting& store = memory;
    EXPECT_EQ(store.blobStatistics()->count(), 0u);

    const BlobLayout layout(DataType::UShort, 2);
    const Blob blob = {1, 2, 3, 4, 5, 6, 7, 8};
    memory.add(layout, blob);
    const BlobId id(layout, blob);
    const BlobId unknown(layout, Blob{9});

    EXPECT_EQ(store.blobIds(), std::set<BlobId>{id});
    EXPECT_EQ(store.blobInfo(unknown), nullptr);
    EXPECT_FALSE(store.blob(unknown).has_value());
    const auto info = store.blobInfo(id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->size(), store.blob(id)->size());
    EXPECT_EQ(store.blobRead(info->rowId(), info->size()), blob);
    EXPECT_EQ(store.blobInfos({id, unknown}).size(), 1u);
    EXPECT_EQ(store.blobStatistics()->totalSize(), 8u);
}

} // namespace KORVID_UNITY_ID
