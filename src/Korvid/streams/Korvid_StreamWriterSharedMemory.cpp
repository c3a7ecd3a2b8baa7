/*
 * Copies bytes into a shared-memory region at a running offset, checking the room left before
 * anything is touched.
 */
#include "Korvid_StreamWriterSharedMemory.h"

#include "Korvid_StreamErrors.h"

#include <cstring>

namespace Korvid {

namespace {
const std::string kStreamWriterSharedMemoryComponent = "Korvid.StreamWriterSharedMemory";
}

StreamWriterSharedMemory::StreamWriterSharedMemory(std::shared_ptr<SharedMemory> sharedMemory)
    : _sharedMemory(std::move(sharedMemory)) {}

std::shared_ptr<StreamWriterSharedMemory> StreamWriterSharedMemory::make(std::shared_ptr<SharedMemory> sharedMemory) {
    return std::make_shared<StreamWriterSharedMemory>(std::move(sharedMemory));
}

// With a size of 10 and an offset of 8, a count of 3 exceeds the 2 bytes left and throws with the
// offset unmoved, so a refused write leaves no partial data.
void StreamWriterSharedMemory::write(const uint8_t* buffer, uint64_t count) {
    // The offset never passes the size, so the subtraction cannot wrap.
    if (count > _sharedMemory->size() - _offset)
        throw StreamErrors::prematureEnd(kStreamWriterSharedMemoryComponent, "write");
    // memcpy must not be given a null pointer even for zero bytes, so an empty write skips it.
    if (count > 0)
        std::memcpy(static_cast<uint8_t*>(_sharedMemory->address()) + _offset, buffer, count);
    _offset += count;
}

} // namespace Korvid
