// The rows a read of many commits met before they were asked for.
#include "Korvid_CommitReadAhead.h"

#include "Korvid_WaitCheck.h"

#include <algorithm>
#include <utility>

namespace Korvid {

namespace {
// The data a read holds, whatever its rows' count.
constexpr std::size_t kMostBytesAhead = std::size_t(8) << 20;
// The rows after the one met last that a look-up tries first.
constexpr std::size_t kRowsLookedAt = 8;
} // namespace

const CommitReadAhead::Row* CommitReadAhead::find(const CommitId& commitId) { return locate(commitId); }

CommitReadAhead::Row* CommitReadAhead::locate(const CommitId& commitId) {
    const std::size_t start = _rows.size() <= kRowsLookedAt ? 0 : _next;
    const std::size_t end = std::min(_rows.size(), start + kRowsLookedAt);
    for (std::size_t i = start; i < end; ++i)
        if (_rows[i].commitId == commitId) {
            _next = i + 1;
            return &_rows[i];
        }
    // Of the rows not taken yet, once a read.
    if (!_indexed && _rows.size() > kRowsLookedAt) {
        for (std::size_t i = 0; i < _rows.size(); ++i)
            if (_rows[i].record || _rows[i].linked)
                _index.emplace(_rows[i].commitId, i);
        _indexed = true;
    }
    const auto found = _index.find(commitId);
    if (found == _index.end())
        return nullptr;
    _next = found->second + 1;
    return &_rows[found->second];
}

std::shared_ptr<CommitData> CommitReadAhead::take(const CommitId& commitId, int64_t& rowId) {
    // A walk takes each row once: the rows it passed lie before the next.
    while (_next < _rows.size() && !_rows[_next].record)
        ++_next;
    Row* row = locate(commitId);
    if (row == nullptr || !row->record)
        return nullptr;
    rowId = row->rowId;
    // Its entry goes too: a pass of a long history takes every row.
    if (_indexed)
        _index.erase(commitId);
    return std::move(row->record);
}

void CommitReadAhead::read(const std::string& component, const char* item, bool keepUntaken, std::size_t rows,
                           const Fill& fill) {
    if (keepUntaken)
        std::erase_if(_rows, [](const Row& row) { return !row.record; });
    else
        _rows.clear();
    _index.clear();
    _indexed = false;
    _next = 0;
    _rows.reserve(_rows.size() + rows);
    std::size_t bytes = 0;
    fill([&](Row&& row) {
        const std::size_t size = row.record                         ? row.record->data().size()
                                 : row.linked && row.linked->data ? row.linked->data->size()
                                                                  : 0;
        WaitCheck::count(component, item, 1 + size / kBytesPerStep);
        _rows.push_back(std::move(row));
        bytes += size;
        return bytes < kMostBytesAhead;
    });
    _count = std::min(_count * 2, kMostRows);
}

void CommitReadAhead::readDown(const std::string& component, int64_t highest, int64_t floor, const Scan& scan) {
    const int64_t lowest = std::max<int64_t>(floor, highest - static_cast<int64_t>(_count) + 1);
    const auto rows = static_cast<std::size_t>(std::max<int64_t>(highest - lowest + 1, 0));
    read(component, "walk", false, rows, [&](const Add& add) {
        scan(highest, lowest, [&](const CommitId& commitId, const SQLiteTableCommit::Links& links, const Blob* data) {
            auto linked = std::make_unique<const Row::Linked>(
                Row::Linked{links, data ? std::optional<Blob>(*data) : std::nullopt});
            return add(Row{commitId, links.rowId, nullptr, std::move(linked)});
        });
    });
}

} // namespace Korvid
