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
// frozen, through one buffer of at most `limit` bytes, whatever the size;
// where the writer holds no rows under the id, and can, they go in frozen
// and the pieces into them (createBlobInPieces), which no freeze rewrites.
// The source's first piece and last byte are read before the reservation,
// so that a size the source's rows do not hold reserves nothing. copyOne
// reads the source's pieces of one blob in one transaction of its own there
// (ended before the writer freezes the blob), unless the caller holds one:
// read each in a transaction of its own, every piece of a big row would walk
// the row's pages from its first. copyOneChecked, a sync's, holds none on
// its source. A blob the writer holds frozen
// already is skipped (content-addressed, it is the same bytes); a
// reservation there is filled.
class BlobCopier {
public:
    static constexpr uint64_t pieceSize = 67108864;

    // One step of one blob's copy: the reservation made (not told when the
    // writer had one already), one piece written, the blob frozen.
    enum class Step { Reserved, Written, Frozen };
    using Observer = std::function<void(Step step, uint64_t size, uint64_t offset)>;

    // How a checked copy ended: the writer held the blob frozen already,
    // the blob was copied and frozen, or its bytes were refused.
    enum class Outcome { Present, Copied, Refused };

    BlobCopier() = delete;

    // The blob `info` describes in `source` into `writer`; false, and nothing
    // written, when the writer holds it frozen. `observer` may be empty.
    static bool copyOne(BlobStoring& source, const BlobInfo& info, BlobStoring& writer, uint64_t limit,
                        const Observer& observer);

    // copyOne from a source whose word is not taken: the layout and bytes
    // are hashed as they are read, and the writer is written only once they
    // are whole and hash to the id, so that it holds no lock while the
    // source is waited for and a size the source claims takes no room
    // there. A blob of one piece waits in the buffer; a larger one in a file
    // of the copy's own with no name in the system's temporary folder,
    // which goes when the copy ends or its process dies. Outside a
    // transaction of the caller's, the bytes are then written in one of
    // the copy's own (Immediate), which a failure or a stop rolls back (a
    // blob of up to 256 MiB the writer holds no rows of by one createBlob
    // from a copy in memory, whose row no freeze rewrites): the
    // rows it wrote go with it, and rows the writer held under the id
    // before (a reservation a failed copy of an earlier version left, of
    // whatever size and layout a source claimed) stay as they were. Such
    // rows of the blob's size are written in place and frozen only once
    // their layout and the bytes hash to the id; otherwise, and for rows of
    // another size, a stream of the writer's takes the bytes and replaces
    // them at its close. Inside the caller's transaction the bytes go
    // through such a stream, deleted when the copy fails. Refused: nothing
    // written.
    static Outcome copyOneChecked(BlobStoring& source, const BlobInfo& info, BlobStoring& writer, uint64_t limit,
                                  const Observer& observer);

    // One step per id, in ascending order; ids the source does not know
    // are skipped. Returns how many blobs were written and frozen.
    static uint64_t copy(BlobStoring& source, BlobStoring& writer, const std::set<BlobId>& blobIds, Stepper& stepper);
};

} // namespace Korvid
