#include "Korvid_BlobStream.h"

#include "Korvid_BlobStreamErrors.h"

namespace Korvid {

namespace {

const std::string kBlobStreamComponent = "Korvid.BlobStream";

void putLittleEndian(uint8_t* out, uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

BlobStream::BlobStream(const UUId& streamId, BlobLayout blobLayout, uint64_t size)
    : _streamId(streamId), _blobLayout(blobLayout), _size(size), _remaining(size), _offset(0), _closed(false) {
    // The same 16 layout bytes that open every BlobId: the data type as a
    // signed and the component count as an unsigned 64-bit little-endian number.
    uint8_t prefix[16];
    putLittleEndian(prefix, static_cast<uint64_t>(static_cast<int64_t>(blobLayout.dataType)));
    putLittleEndian(prefix + 8, static_cast<uint64_t>(blobLayout.components));
    _digest.update(prefix, sizeof prefix);
}

std::shared_ptr<BlobStream> BlobStream::make(const UUId& streamId, BlobLayout blobLayout, uint64_t size) {
    return std::make_shared<BlobStream>(streamId, blobLayout, size);
}

void BlobStream::write(const uint8_t* data, uint64_t length) {
    if (_closed)
        throw BlobStreamErrors::streamClosed(kBlobStreamComponent);
    _digest.update(data, length);
    // The length is not checked against what remains: the databases refuse
    // a chunk that ends past the size before it gets here. Should one come
    // anyway, the count wraps and the stream can no longer be closed, rather
    // than being closed over the wrong bytes.
    _remaining -= length;
    _offset += length;
}

void BlobStream::close() {
    if (_remaining != 0)
        throw BlobStreamErrors::missingBytes(kBlobStreamComponent, _remaining, _size);
    _closed = true;
}

BlobId BlobStream::blobId() const {
    if (!_closed)
        throw BlobStreamErrors::streamNotClosed(kBlobStreamComponent);
    BlobId::Bytes bytes{};
    _digest.digest(bytes.data());
    return BlobId(bytes);
}

} // namespace Korvid
