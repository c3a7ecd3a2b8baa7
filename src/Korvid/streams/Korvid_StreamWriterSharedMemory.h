#pragma once

#include "Korvid_SharedMemory.h"
#include "Korvid_StreamRawWriting.h"

#include <memory>

namespace Korvid {

// A byte sink into a shared-memory region, which it keeps mapped. The region
// never grows: its size bounds every write.
class StreamWriterSharedMemory : public StreamRawWriting {
public:
    explicit StreamWriterSharedMemory(std::shared_ptr<SharedMemory> sharedMemory);

    static std::shared_ptr<StreamWriterSharedMemory> make(std::shared_ptr<SharedMemory> sharedMemory);

    void write(const uint8_t* buffer, uint64_t count) override;
    uint64_t offset() const override { return _offset; }

    // Rewind the stream.
    void rewind() { _offset = 0; }

private:
    std::shared_ptr<SharedMemory> _sharedMemory;
    uint64_t _offset = 0;
};

} // namespace Korvid
