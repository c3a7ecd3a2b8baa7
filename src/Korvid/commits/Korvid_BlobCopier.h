#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_Stepper.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace Korvid {

// The blob step of the conversions and flattenings between databases:
// blobs go from a store that reads them at an offset (a Database or a
// CommitDatabase: blobInfo, readBlob) into a storage that reserves, writes
// and freezes them (a Databasing or a CommitDatabasing), through one buffer
// of at most `pieceSize` bytes, whatever their size. A blob the writer holds
// frozen already is skipped (content-addressed, it is the same bytes); a
// reservation there is filled.
class BlobCopier {
public:
    static constexpr uint64_t pieceSize = 67108864;

    BlobCopier() = delete;

    // One step per id, in ascending order; ids the source does not know
    // are skipped. Returns how many blobs were written and frozen.
    template <class Source, class Writer>
    static uint64_t copy(Source& source, Writer& writer, const std::set<BlobId>& blobIds, Stepper& stepper) {
        uint64_t count = 0;
        for (const BlobId& blobId : blobIds) {
            stepper.step();
            const auto info = source.blobInfo(blobId);
            if (!info)
                continue;
            if (!writer.createZeroBlob(blobId, info->blobLayout(), info->size()) && writer.blobInfo(blobId))
                continue;
            const uint64_t size = info->size();
            Blob buffer(static_cast<std::size_t>(std::min(size, pieceSize)));
            for (uint64_t offset = 0; offset < size;) {
                const uint64_t n = std::min(size - offset, pieceSize);
                source.readBlob(blobId, buffer.data(), n, offset);
                writer.writeBlob(blobId, buffer.data(), n, offset);
                offset += n;
            }
            writer.freezeBlob(blobId);
            ++count;
        }
        return count;
    }
};

} // namespace Korvid
