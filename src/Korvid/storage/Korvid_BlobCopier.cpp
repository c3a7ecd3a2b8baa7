// The one loop that moves a blob between two storages, piece by piece.
#include "Korvid_BlobCopier.h"

#include "Korvid_Blob.h"
#include "Korvid_BlobAsideFile.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobMemory.h"
#include "Korvid_BlobStoring.h"
#include "Korvid_BlobStoringTransaction.h"
#include "Korvid_BlobStream.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableBlobErrors.h"
#include "Korvid_Stepper.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>
#include <memory>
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
// to `write` at its offset; the later pieces are read here.
template <class Write>
void copyPieces(BlobStoring& source, const BlobId& blobId, uint64_t size, Blob& buffer, const Write& write,
                const BlobCopier::Observer& observer) {
    for (uint64_t offset = 0; offset < size;) {
        // A stop ends the copy between two pieces; the transaction it
        // writes in takes its rows back.
        WaitCheck::poll(kBlobCopierComponent, "copyOne");
        const uint64_t piece = std::min<uint64_t>(buffer.size(), size - offset);
        if (offset != 0)
            source.readBlob(blobId, buffer.data(), piece, offset);
        write(buffer.data(), piece, offset);
        if (observer)
            observer(BlobCopier::Step::Written, piece, offset);
        offset += piece;
    }
}

// A copy's pieces of a blob read in one transaction of the source's, unless
// the caller holds one: a big row's handle then stays on it from piece to
// piece, where each read of its own would walk the row's pages from the
// first to its offset. Read-only, it ends as it began.
class SourceRead {
public:
    explicit SourceRead(BlobStoring& source) {
        if (!source.inTransaction())
            _transaction.emplace(source, TransactionMode::Deferred);
    }
    void end() {
        if (_transaction)
            _transaction->commit();
        _transaction.reset();
    }

private:
    std::optional<BlobStoringTransaction> _transaction;
};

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

// A checked copy's bytes: the source read once, through one buffer, its
// first piece before anything else, hashed as they arrive; a blob of one
// piece stays in the buffer, a larger one goes to a file aside, so that
// the writer is written (and locked) only once the bytes are here. Only once
// they hash to the id are they handed to the writer, from here, as often as
// the writer needs them.
class CheckedRead {
public:
    CheckedRead(BlobStoring& source, const BlobInfo& info, uint64_t limit)
        : _source(source), _info(info), _buffer(BlobMemory::zeroed(std::min(info.size(), limit))),
          _digest(UUId(), info.blobLayout(), info.size()) {
        readAhead(source, info.blobId(), info.size(), _buffer);
        if (!_buffer.empty())
            _digest.write(_buffer.data(), _buffer.size());
    }

    const BlobInfo& info() const { return _info; }

    // Every piece from the source, then whether the bytes hash to the id.
    bool receive() {
        if (_buffer.size() != _info.size()) {
            _aside = std::make_unique<BlobAsideFile>(kBlobCopierComponent, "copyOneChecked");
            _aside->write(_buffer.data(), _buffer.size(), 0);
            for (uint64_t offset = _buffer.size(); offset < _info.size();) {
                // A stop ends the copy between two pieces, with nothing
                // written to the writer.
                WaitCheck::poll(kBlobCopierComponent, "copyOne");
                const uint64_t piece = std::min<uint64_t>(_buffer.size(), _info.size() - offset);
                _source.readBlob(_info.blobId(), _buffer.data(), piece, offset);
                _digest.write(_buffer.data(), piece);
                _aside->write(_buffer.data(), piece, offset);
                offset += piece;
            }
        }
        return hashesTo(_digest, _info.blobId());
    }

    // The received bytes handed to `write` piece by piece at their offsets.
    template <class Write>
    void copy(const Write& write, const BlobCopier::Observer& observer) {
        for (uint64_t offset = 0; offset < _info.size();) {
            // A stop ends the copy between two pieces; the transaction it
            // writes in takes its rows back.
            WaitCheck::poll(kBlobCopierComponent, "copyOne");
            const uint64_t piece = std::min<uint64_t>(_buffer.size(), _info.size() - offset);
            write(_aside ? _aside->piece(offset, piece) : _buffer.data(), piece, offset);
            if (observer)
                observer(BlobCopier::Step::Written, piece, offset);
            offset += piece;
        }
    }

    // The received bytes as one Blob for the writer's createBlob: the buffer
    // when it holds them all, else a copy of the file aside, made before
    // the writer is locked.
    const Blob& whole() {
        if (!_aside)
            return _buffer;
        if (!_whole)
            _whole = _aside->whole(_info.size());
        return *_whole;
    }

private:
    BlobStoring& _source;
    const BlobInfo& _info;
    Blob _buffer;
    BlobStream _digest;
    std::unique_ptr<BlobAsideFile> _aside;
    std::optional<Blob> _whole;
};

// The largest blob stored in one createBlob, which holds it in memory here
// (and on a server, in its request) while it is written; a larger one, or
// one larger than the writer's rows, is written piece by piece.
constexpr uint64_t kWholeBlobSize = uint64_t(256) << 20;

bool isTooLargeForARow(const Error& error) {
    return error.domain() == SQLiteTableBlobErrors::domain &&
           error.code() == static_cast<int64_t>(SQLiteTableBlobErrors::Code::blobTooLarge);
}

// The received bytes stored whole under the id, where the writer holds no
// rows of it: one row, frozen as it goes in, the row a reservation, its
// pieces and a freeze would leave, without the freeze's rewrite of it.
// False, and nothing written, when the writer holds rows under the id or
// cannot take the blob in one row.
bool asOneBlob(CheckedRead& read, const Blob* whole, BlobStoring& writer, const BlobCopier::Observer& observer) {
    if (whole == nullptr)
        return false;
    const BlobInfo& info = read.info();
    try {
        if (!writer.createBlob(info.blobId(), info.blobLayout(), *whole))
            return false;
    } catch (const Error& error) {
        if (!isTooLargeForARow(error))
            throw;
        return false;
    }
    if (observer)
        observer(BlobCopier::Step::Reserved, info.size(), 0);
    // The pieces told, and a stop between them taken, as the piecewise
    // write does: a stop rolls the row back.
    read.copy([](const uint8_t*, uint64_t, uint64_t) {}, observer);
    return true;
}

// The received bytes written into rows stored frozen at once, which no
// freeze rewrites; false, and nothing written, when the writer holds rows
// under the id.
bool intoNewRows(CheckedRead& read, BlobStoring& writer, const BlobCopier::Observer& observer) {
    const BlobInfo& info = read.info();
    return writer.createBlobInPieces(info.blobId(), info.blobLayout(), info.size(), [&](const auto& write) {
        if (observer)
            observer(BlobCopier::Step::Reserved, info.size(), 0);
        read.copy(write, observer);
    });
}

// Thrown by the check of a freeze over rows held before whose layout does
// not hash to the id with the bytes written.
struct ForeignLayout {};

// The received bytes written into the rows under the id and frozen; false
// when rows held before are refused for their layout. Rows held before keep the layout they were reserved with, which a
// source may have chosen: they are frozen only once that layout and the
// bytes hash to the id, as the freeze reads them (a server checks the
// freezes of its peers the same way, and refuses with a GeneralErrors
// error).
bool intoRows(CheckedRead& read, BlobStoring& writer, bool held, const BlobCopier::Observer& observer) {
    const BlobId& blobId = read.info().blobId();
    read.copy(
        [&](const uint8_t* bytes, uint64_t piece, uint64_t offset) { writer.writeBlob(blobId, bytes, piece, offset); },
        observer);
    if (!held) {
        writer.freezeBlob(blobId);
        return true;
    }
    try {
        writer.freezeBlobChecked(blobId, [&](const std::optional<BlobId>& content) {
            if (content != blobId)
                throw ForeignLayout();
        });
    } catch (const ForeignLayout&) {
        return false;
    } catch (const Error& error) {
        if (error.domain() != GeneralErrors::domain)
            throw;
        return false;
    }
    return true;
}

// The stream's delete after a failure, whose own failure would hide it.
void deleteAfterFailure(BlobStoring& writer, const UUId& streamId) noexcept {
    try {
        writer.blobStreamDelete(streamId);
    } catch (...) {
        // The connection's close deletes the streams it holds open.
    }
}

// The received bytes through a stream of the writer's, which at its close
// takes the id, and replaces the rows it holds (of another size, or of a
// layout that does not hash to the id with the bytes). Deleted when the
// copy fails.
void intoStream(CheckedRead& read, BlobStoring& writer, const BlobCopier::Observer& observer) {
    const BlobInfo& info = read.info();
    const UUId streamId = writer.blobStreamCreate(info.blobLayout(), info.size());
    try {
        read.copy(
            [&](const uint8_t* bytes, uint64_t piece, uint64_t offset) {
                writer.blobStreamWrite(streamId, bytes, piece, offset);
            },
            observer);
        writer.blobStreamClose(streamId, info.blobId());
    } catch (...) {
        deleteAfterFailure(writer, streamId);
        throw;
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
    SourceRead reading(source);
    readAhead(source, blobId, size, buffer);
    // Where the writer holds no rows under the id, they go in frozen and
    // the pieces into them: no freeze rewrites them.
    const bool filled = writer.createBlobInPieces(blobId, info.blobLayout(), size, [&](const auto& write) {
        if (observer)
            observer(Step::Reserved, size, 0);
        copyPieces(source, blobId, size, buffer, write, observer);
    });
    if (!filled) {
        if (writer.createZeroBlob(blobId, info.blobLayout(), size)) {
            if (observer)
                observer(Step::Reserved, size, 0);
        } else if (writer.blobInfo(blobId)) {
            return false;
        }
        copyPieces(
            source, blobId, size, buffer,
            [&](const uint8_t* bytes, uint64_t piece, uint64_t offset) {
                writer.writeBlob(blobId, bytes, piece, offset);
            },
            observer);
    }
    reading.end();
    if (!filled)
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
    // Whole and hashed before the writer is touched: a slow source holds
    // none of its locks, and a refusal writes nothing. Nor does the copy
    // hold the source's: a sync's source is a peer's file or one a peer
    // reads, whose writers must not wait for a transfer.
    CheckedRead read(source, info, limit);
    if (!read.receive())
        return Outcome::Refused;
    const auto copied = [&] {
        if (observer)
            observer(Step::Frozen, size, 0);
        return Outcome::Copied;
    };
    // Within the caller's transaction only a stream can be taken back.
    if (writer.inTransaction()) {
        intoStream(read, writer, observer);
        return copied();
    }
    const Blob* whole =
        size <= std::min(kWholeBlobSize, SQLiteTableBlob::chunkSize()) ? &read.whole() : nullptr;
    // A failure or a stop rolls back every row the copy wrote, the
    // reservation with them, and leaves rows held before as they were.
    BlobStoringTransaction transaction(writer, TransactionMode::Immediate);
    if (asOneBlob(read, whole, writer, observer) || intoNewRows(read, writer, observer)) {
        transaction.commit();
        return copied();
    }
    const Reservation reservation = reserve(writer, info);
    if (reservation == Reservation::Made && observer)
        observer(Step::Reserved, size, 0);
    if (reservation != Reservation::Made && writer.blobInfo(blobId))
        return Outcome::Present;
    if (reservation == Reservation::OtherSize || !intoRows(read, writer, reservation == Reservation::Held, observer))
        intoStream(read, writer, observer);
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
