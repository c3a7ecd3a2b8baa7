/*
 * Serves exact reads from a shared-memory region by copying from its mapped address plus a running
 * offset; the shared_ptr keeps the region object alive meanwhile.
 */
#include "Korvid_StreamReaderSharedMemory.h"

#include "Korvid_StreamErrors.h"

#include <cstring>

namespace Korvid {

namespace {
const std::string kStreamReaderSharedMemoryComponent = "Korvid.StreamReaderSharedMemory";
}

StreamReaderSharedMemory::StreamReaderSharedMemory(std::shared_ptr<SharedMemory> sharedMemory)
    : _sharedMemory(std::move(sharedMemory)) {}

std::shared_ptr<StreamReaderSharedMemory> StreamReaderSharedMemory::make(std::shared_ptr<SharedMemory> sharedMemory) {
    return std::make_shared<StreamReaderSharedMemory>(std::move(sharedMemory));
}

uint64_t StreamReaderSharedMemory::read(uint8_t* buffer, uint64_t count) {
    // The offset never passes the size, so the subtraction cannot wrap.
    if (count > _sharedMemory->size() - _offset)
        throw StreamErrors::prematureEnd(kStreamReaderSharedMemoryComponent, "read");
    // An empty read skips memcpy, which does not accept a null buffer even for zero bytes.
    if (count > 0)
        std::memcpy(buffer, static_cast<const uint8_t*>(_sharedMemory->address()) + _offset, count);
    // Moves only after a successful copy; rewind() sets it back to 0, so the region can be read
    // again.
    _offset += count;
    return count;
}

} // namespace Korvid
