#pragma once

// The byte source of a large message the connection decodes, owning it.

#include "Korvid_Blob.h"
#include "Korvid_BlobMemory.h"
#include "Korvid_StreamBlobSource.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace Korvid {

// Reads a message it owns as StreamBlobSource reads a caller's Blob, with one
// difference: the first blob of at least keptFrom bytes (keptBlobSize unless
// told) that at most tailSize bytes follow leaves as the message's own
// buffer, its bytes moved
// to the front in place, so that the buffer the bytes were received into is
// the only fresh memory they take. What follows that blob is read from a copy
// of its own. Other blobs are copies, in fresh memory of BlobMemory.
class RPCMessageSource {
public:
    static constexpr bool wholeArrays = StreamBlobSource::wholeArrays;
    static constexpr uint64_t keptBlobSize = uint64_t(1) << 20;
    static constexpr uint64_t tailSize = uint64_t(1) << 20;

    // Reads from `offset` on; `component` outlives the source.
    RPCMessageSource(Blob message, uint64_t offset, const std::string& component, uint64_t keptFrom = keptBlobSize)
        : _held(std::make_unique<Held>(std::move(message), component)), _keptFrom(keptFrom) {
        _held->source->place(offset);
    }

    void take(uint8_t* into, uint64_t count, const char* operation) { source().take(into, count, operation); }
    template <class Bytes>
    Bytes takeBytes(uint64_t count, const char* operation) {
        StreamBlobSource& from = source();
        if constexpr (std::is_same_v<Bytes, Blob>) {
            // A shortfall raises as the source's own read would.
            if (count <= from.remaining() && count >= _keptFrom) {
                if (!_held->kept && from.remaining() - count <= tailSize)
                    return keep(count);
                const uint8_t* bytes = from.blob().data() + from.offset();
                from.place(from.offset() + count);
                return BlobMemory::copied(bytes, count);
            }
        }
        return from.template takeBytes<Bytes>(count, operation);
    }
    template <class T>
    void takeWhole(T* values, uint64_t count, const char* operation) {
        source().takeWhole(values, count, operation);
    }
    template <class T>
    void takeAll(T* values, uint64_t count, const char* operation) {
        source().takeAll(values, count, operation);
    }
    template <class Bytes>
    Bytes takeBytesProbing(uint64_t count, const char* operation) {
        return takeBytes<Bytes>(count, operation);
    }
    uint64_t read(uint8_t* buffer, uint64_t count, const char* operation) {
        return source().read(buffer, count, operation);
    }
    uint64_t remaining() const { return _held->source->remaining(); }

private:
    // Held where moving the source leaves it, since the blob source reads a
    // Blob by reference.
    struct Held {
        Held(Blob bytes, const std::string& name) : message(std::move(bytes)), component(&name) {
            source.emplace(message, name);
        }
        Blob message;
        Blob rest;
        const std::string* component;
        std::optional<StreamBlobSource> source;
        bool kept = false;
    };

    StreamBlobSource& source() { return *_held->source; }

    Blob keep(uint64_t count) {
        Held& held = *_held;
        const uint64_t at = held.source->offset();
        held.rest.assign(held.message.begin() + static_cast<std::ptrdiff_t>(at + count), held.message.end());
        std::memmove(held.message.data(), held.message.data() + at, count);
        Blob kept = std::move(held.message);
        kept.resize(count);
        held.kept = true;
        held.source.emplace(held.rest, *held.component);
        return kept;
    }

    std::unique_ptr<Held> _held;
    uint64_t _keptFrom;
};

} // namespace Korvid
