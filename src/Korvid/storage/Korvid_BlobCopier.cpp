// The one loop that moves a blob between two storages, piece by piece.
#include "Korvid_BlobCopier.h"

#include "Korvid_Blob.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobMemory.h"
#include "Korvid_BlobStoring.h"
#include "Korvid_BlobStoringTransaction.h"
#include "Korvid_BlobStream.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_SQLiteTableBlobErrors.h"
#include "Korvid_Stepper.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>
#include <optional>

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
        // A stop ends the copy between two pieces; the transaction it
        // writes in takes its rows back.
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

// What a checked copy found under the id on the writer: nothing (the
// reservation is made now), rows of the same size, or rows of another: a
// failed copy may have reserved the size a source claimed, and refusing
// the id for it would keep every later copy out.
enum class Reservation { Made, Held, OtherSize };

Reservation reserve(BlobStoring& writer, const BlobInfo& info) {
    try {
        return writer.createZeroBlob(info.blobId(), info.blobLayout(), info.size()) ? Reservation::Made
                                                                                    : Reservation::Held;
    } catch (const Error& error) {
        if (error.domain() != SQLiteTableBlobErrors::domain ||
            error.code() != static_cast<int64_t>(SQLiteTableBlobErrors::Code::blobSizeMismatch))
            throw;
        return Reservation::OtherSize;
    }
}

// A checked copy's reading of the source: one buffer for every piece, the
// first read ahead before anything is written, and the digest of the bytes
// as they are read, each once.
class CheckedRead {
public:
    CheckedRead(BlobStoring& source, const BlobInfo& info, uint64_t limit)
        : _source(source), _info(info), _buffer(BlobMemory::zeroed(std::min(info.size(), limit))),
          _digest(UUId(), info.blobLayout(), info.size()) {
        readAhead(source, info.blobId(), info.size(), _buffer);
        hashFirst();
    }

    const BlobInfo& info() const { return _info; }
    // A blob of one piece, hashed already: the buffer holds all of it.
    bool whole() const { return _buffer.size() == _info.size(); }
    bool wholeHashesTo() { return hashesTo(_digest, _info.blobId()); }

    // Every piece handed to `write` at its offset; then whether the bytes
    // hash to the id.
    template <class Write>
    bool copy(const Write& write, const BlobCopier::Observer& observer) {
        copyPieces(_source, _info.blobId(), _info.size(), _buffer, whole() ? nullptr : &_digest, write, observer);
        return hashesTo(_digest, _info.blobId());
    }

    // Ready for a second copy: the first piece read and hashed anew.
    void again() {
        if (whole())
            return;
        _source.readBlob(_info.blobId(), _buffer.data(), _buffer.size(), 0);
        _digest = BlobStream(UUId(), _info.blobLayout(), _info.size());
        hashFirst();
    }

private:
    void hashFirst() {
        if (!_buffer.empty())
            _digest.write(_buffer.data(), _buffer.size());
    }

    BlobStoring& _source;
    const BlobInfo& _info;
    Blob _buffer;
    BlobStream _digest;
};

// Thrown by the check of a freeze over rows held before whose layout does
// not hash to the id with the bytes written.
struct ForeignLayout {};

// How a copy into the rows under the id ended: frozen, its bytes refused,
// or the rows refused for their layout.
enum class InPlace { Frozen, Refused, Foreign };

// The bytes written into the rows under the id, frozen when they hash to
// it. Rows held before keep the layout they were reserved with, which a
// source may have chosen: they are frozen only once that layout and the
// bytes hash to the id, as the freeze reads them (a server checks the
// freezes of its peers the same way, and refuses with a GeneralErrors
// error).
InPlace intoRows(CheckedRead& read, BlobStoring& writer, bool held, const BlobCopier::Observer& observer) {
    const BlobId& blobId = read.info().blobId();
    const bool sound = read.copy(
        [&](const uint8_t* bytes, uint64_t piece, uint64_t offset) { writer.writeBlob(blobId, bytes, piece, offset); },
        observer);
    if (!sound)
        return InPlace::Refused;
    if (!held) {
        writer.freezeBlob(blobId);
        return InPlace::Frozen;
    }
    try {
        writer.freezeBlobChecked(blobId, [&](const std::optional<BlobId>& content) {
            if (content != blobId)
                throw ForeignLayout();
        });
    } catch (const ForeignLayout&) {
        return InPlace::Foreign;
    } catch (const Error& error) {
        if (error.domain() != GeneralErrors::domain)
            throw;
        return InPlace::Foreign;
    }
    return InPlace::Frozen;
}

// The stream's delete after a failure, whose own failure would hide it.
void deleteAfterFailure(BlobStoring& writer, const UUId& streamId) noexcept {
    try {
        writer.blobStreamDelete(streamId);
    } catch (...) {
        // The connection's close deletes the streams it holds open.
    }
}

// The bytes through a stream of the writer's, which at its close takes the
// id, and replaces the rows it holds (of another size, or of a layout that
// does not hash to the id with the bytes). Deleted when the bytes do not
// hash to the id, or the copy fails.
bool intoStream(CheckedRead& read, BlobStoring& writer, const BlobCopier::Observer& observer) {
    const BlobInfo& info = read.info();
    const UUId streamId = writer.blobStreamCreate(info.blobLayout(), info.size());
    bool sound = false;
    try {
        sound = read.copy(
            [&](const uint8_t* bytes, uint64_t piece, uint64_t offset) {
                writer.blobStreamWrite(streamId, bytes, piece, offset);
            },
            observer);
        if (sound)
            writer.blobStreamClose(streamId, info.blobId());
    } catch (...) {
        deleteAfterFailure(writer, streamId);
        throw;
    }
    if (!sound)
        writer.blobStreamDelete(streamId);
    return sound;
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
    CheckedRead read(source, info, limit);
    if (read.whole() && !read.wholeHashesTo())
        return Outcome::Refused;
    const auto copied = [&] {
        if (observer)
            observer(Step::Frozen, size, 0);
        return Outcome::Copied;
    };
    // Within the caller's transaction only a stream can be taken back.
    if (writer.inTransaction())
        return intoStream(read, writer, observer) ? copied() : Outcome::Refused;
    // A failure, a refusal or a stop rolls back every row the copy wrote,
    // the reservation of the size the source claims (zero-filled before a
    // piece arrives) with them, and leaves rows held before as they were.
    BlobStoringTransaction transaction(writer, TransactionMode::Immediate);
    const Reservation reservation = reserve(writer, info);
    if (reservation == Reservation::Made && observer)
        observer(Step::Reserved, size, 0);
    if (reservation != Reservation::Made && writer.blobInfo(blobId))
        return Outcome::Present;
    bool replace = reservation == Reservation::OtherSize;
    if (!replace) {
        const InPlace inPlace = intoRows(read, writer, reservation == Reservation::Held, observer);
        if (inPlace == InPlace::Refused)
            return Outcome::Refused;
        replace = inPlace == InPlace::Foreign;
        if (replace)
            read.again();
    }
    if (replace && !intoStream(read, writer, observer))
        return Outcome::Refused;
    transaction.commit();
    return copied();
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
