// The one loop that moves a blob between two storages, piece by piece.
#include "Korvid_BlobCopier.h"

#include "Korvid_Blob.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobMemory.h"
#include "Korvid_BlobStoring.h"
#include "Korvid_Stepper.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>

namespace Korvid {

namespace {
const std::string kBlobCopierComponent = "Korvid.BlobCopier";
}

bool BlobCopier::copyOne(BlobStoring& source, const BlobInfo& info, BlobStoring& writer, uint64_t limit,
                         const Observer& observer) {
    const BlobId& blobId = info.blobId();
    const uint64_t size = info.size();
    if (writer.blobInfo(blobId))
        return false;
    // One buffer for every piece, fresh memory as cheap as a read's.
    Blob buffer = BlobMemory::zeroed(std::min(size, limit));
    // The source's rows must hold the size it claims before the writer
    // reserves that much: its first piece is read before the reservation (a
    // row shorter than its size column is refused there), and past that
    // piece its last byte (rows that end short of the size are).
    const uint64_t first = buffer.size();
    if (first != 0)
        source.readBlob(blobId, buffer.data(), first, 0);
    if (size > first) {
        uint8_t last = 0;
        source.readBlob(blobId, &last, 1, size - 1);
    }
    if (writer.createZeroBlob(blobId, info.blobLayout(), size)) {
        if (observer)
            observer(Step::Reserved, size, 0);
    } else if (writer.blobInfo(blobId)) {
        return false;
    }
    for (uint64_t offset = 0; offset < size;) {
        // A stop leaves the reservation for a later copy to fill.
        WaitCheck::poll(kBlobCopierComponent, "copyOne");
        const uint64_t piece = std::min<uint64_t>(buffer.size(), size - offset);
        if (offset != 0)
            source.readBlob(blobId, buffer.data(), piece, offset);
        writer.writeBlob(blobId, buffer.data(), piece, offset);
        if (observer)
            observer(Step::Written, piece, offset);
        offset += piece;
    }
    writer.freezeBlob(blobId);
    if (observer)
        observer(Step::Frozen, size, 0);
    return true;
}

uint64_t BlobCopier::copy(BlobStoring& source, BlobStoring& writer, const std::set<BlobId>& blobIds, Stepper& stepper) {
    uint64_t count = 0;
    for (const BlobId& blobId : blobIds) {
        stepper.step();
        const auto info = source.blobInfo(blobId);
        if (info && copyOne(source, *info, writer, pieceSize, {}))
            ++count;
    }
    return count;
}

} // namespace Korvid
