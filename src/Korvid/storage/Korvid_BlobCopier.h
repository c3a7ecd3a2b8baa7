#pragma once

#include "Korvid_BlobId.h"

#include <cstdint>
#include <functional>
#include <set>

namespace Korvid {

class BlobInfo;
class BlobStoring;
class Stepper;

// Moves frozen blobs from one storage into another, for the copier of flat
// databases, the conversions, the flattener and the synchronizer: the
// source's bytes read at an offset, the writer's blob reserved, written and
// frozen, through one buffer of at most `limit` bytes, whatever the size.
// The source's first piece and last byte are read before the reservation,
// so that a size the source's rows do not hold reserves nothing. A blob the
// writer holds frozen already is skipped (content-addressed, it is the same
// bytes); a reservation there is filled.
class BlobCopier {
public:
    static constexpr uint64_t pieceSize = 67108864;

    // One step of one blob's copy: the reservation made (not told when the
    // writer had one already), one piece written, the blob frozen.
    enum class Step { Reserved, Written, Frozen };
    using Observer = std::function<void(Step step, uint64_t size, uint64_t offset)>;

    BlobCopier() = delete;

    // The blob `info` describes in `source` into `writer`; false, and nothing
    // written, when the writer holds it frozen. `observer` may be empty.
    static bool copyOne(BlobStoring& source, const BlobInfo& info, BlobStoring& writer, uint64_t limit,
                        const Observer& observer);

    // One step per id, in ascending order; ids the source does not know
    // are skipped. Returns how many blobs were written and frozen.
    static uint64_t copy(BlobStoring& source, BlobStoring& writer, const std::set<BlobId>& blobIds, Stepper& stepper);
};

} // namespace Korvid
