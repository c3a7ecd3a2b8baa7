#pragma once

#include "Korvid_SharedMemory.h"
#include "Korvid_StreamRawReading.h"

#include <memory>

namespace Korvid {

// A byte source over a shared-memory region, which it keeps mapped.
class StreamReaderSharedMemory : public StreamRawReading {
public:
    explicit StreamReaderSharedMemory(std::shared_ptr<SharedMemory> sharedMemory);

    static std::shared_ptr<StreamReaderSharedMemory> make(std::shared_ptr<SharedMemory> sharedMemory);

    uint64_t read(uint8_t* buffer, uint64_t count) override;
    uint64_t offset() const override { return _offset; }
    uint64_t size() const override { return _sharedMemory->size(); }

    // Rewind the stream.
    void rewind() { _offset = 0; }

private:
    std::shared_ptr<SharedMemory> _sharedMemory;
    uint64_t _offset = 0;
};

} // namespace Korvid
