// The one loop that moves a blob between two storages, piece by piece.
#include "Korvid_BlobCopier.h"

#include "Korvid_Blob.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobMemory.h"
#include "Korvid_BlobStoring.h"
#include "Korvid_BlobStream.h"
#include "Korvid_SQLiteTableBlobErrors.h"
#include "Korvid_Stepper.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>

namespace Korvid {

namespace {

const std::string kBlobCopierComponent = "Korvid.BlobCopier";

// The source's rows must hold the size it claims before the writer
// reserves that much: its first piece is read into `buffer` before the
// reservation (a row shorter than its size column is refused there), and
// past that piece its last byte (rows that end short of the size are).
void readAhead(BlobStoring& source, const BlobId& blobId, uint64_t size, Blob& buffer) {
    if (!buffer.empty())
        source.readBlob(blobId, buffer.data(), buffer.size(), 0);
    if (size > buffer.size()) {
        uint8_t last = 0;
        source.readBlob(blobId, &last, 1, size - 1);
    }
}

// Every piece through `buffer`, which holds the first one already, handed
// to `write` at its offset; the later pieces are read here, and hashed into
// `digest` when one is given.
template <class Write>
void copyPieces(BlobStoring& source, const BlobId& blobId, uint64_t size, Blob& buffer, BlobStream* digest,
                const Write& write, const BlobCopier::Observer& observer) {
    for (uint64_t offset = 0; offset < size;) {
        // A stop leaves what was written for a later copy to fill.
        WaitCheck::poll(kBlobCopierComponent, "copyOne");
        const uint64_t piece = std::min<uint64_t>(buffer.size(), size - offset);
        if (offset != 0) {
            source.readBlob(blobId, buffer.data(), piece, offset);
            if (digest != nullptr)
                digest->write(buffer.data(), piece);
        }
        write(buffer.data(), piece, offset);
        if (observer)
            observer(BlobCopier::Step::Written, piece, offset);
        offset += piece;
    }
}

bool hashesTo(BlobStream& digest, const BlobId& blobId) {
    digest.close();
    return digest.blobId() == blobId;
}

// False when the writer holds rows under the id already, a reservation of
// another size included: a failed copy may have made it with the size a
// source claimed, and refusing it would keep every later copy out.
bool reserveAfresh(BlobStoring& writer, const BlobInfo& info) {
    try {
        return writer.createZeroBlob(info.blobId(), info.blobLayout(), info.size());
    } catch (const Error& error) {
        if (error.domain() != SQLiteTableBlobErrors::domain ||
            error.code() != static_cast<int64_t>(SQLiteTableBlobErrors::Code::blobSizeMismatch))
            throw;
        return false;
    }
}

} // namespace

bool BlobCopier::copyOne(BlobStoring& source, const BlobInfo& info, BlobStoring& writer, uint64_t limit,
                         const Observer& observer) {
    const BlobId& blobId = info.blobId();
    const uint64_t size = info.size();
    if (writer.blobInfo(blobId))
        return false;
    // One buffer for every piece, fresh memory as cheap as a read's.
    Blob buffer = BlobMemory::zeroed(std::min(size, limit));
    readAhead(source, blobId, size, buffer);
    if (writer.createZeroBlob(blobId, info.blobLayout(), size)) {
        if (observer)
            observer(Step::Reserved, size, 0);
    } else if (writer.blobInfo(blobId)) {
        return false;
    }
    copyPieces(
        source, blobId, size, buffer, nullptr,
        [&](const uint8_t* bytes, uint64_t piece, uint64_t offset) { writer.writeBlob(blobId, bytes, piece, offset); },
        observer);
    writer.freezeBlob(blobId);
    if (observer)
        observer(Step::Frozen, size, 0);
    return true;
}

BlobCopier::Outcome BlobCopier::copyOneChecked(BlobStoring& source, const BlobInfo& info, BlobStoring& writer,
                                               uint64_t limit, const Observer& observer) {
    const BlobId& blobId = info.blobId();
    const uint64_t size = info.size();
    if (writer.blobInfo(blobId))
        return Outcome::Present;
    Blob buffer = BlobMemory::zeroed(std::min(size, limit));
    readAhead(source, blobId, size, buffer);
    // The bytes are hashed as they are read: the copy reads each once.
    BlobStream digest(UUId(), info.blobLayout(), size);
    if (!buffer.empty())
        digest.write(buffer.data(), buffer.size());
    const bool whole = buffer.size() == size;
    if (whole && !hashesTo(digest, blobId))
        return Outcome::Refused;
    BlobStream* later = whole ? nullptr : &digest;
    if (reserveAfresh(writer, info)) {
        if (observer)
            observer(Step::Reserved, size, 0);
        copyPieces(
            source, blobId, size, buffer, later,
            [&](const uint8_t* bytes, uint64_t piece, uint64_t offset) { writer.writeBlob(blobId, bytes, piece, offset); },
            observer);
        if (!whole && !hashesTo(digest, blobId))
            return Outcome::Refused;
        writer.freezeBlob(blobId);
    } else {
        if (writer.blobInfo(blobId))
            return Outcome::Present;
        // Written in place, bytes that hash to the id would be frozen under
        // the rows' own layout, which a source may have chosen.
        const UUId streamId = writer.blobStreamCreate(info.blobLayout(), size);
        copyPieces(
            source, blobId, size, buffer, later,
            [&](const uint8_t* bytes, uint64_t piece, uint64_t offset) {
                writer.blobStreamWrite(streamId, bytes, piece, offset);
            },
            observer);
        if (!whole && !hashesTo(digest, blobId)) {
            writer.blobStreamDelete(streamId);
            return Outcome::Refused;
        }
        writer.blobStreamClose(streamId, blobId);
    }
    if (observer)
        observer(Step::Frozen, size, 0);
    return Outcome::Copied;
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
