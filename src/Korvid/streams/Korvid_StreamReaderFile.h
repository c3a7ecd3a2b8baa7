#pragma once

#include "Korvid_StreamRawReading.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace Korvid {

// A byte source over a file opened by path. The size is measured once, when
// the source is made.
class StreamReaderFile : public StreamRawReading {
public:
    StreamReaderFile(std::ifstream stream, uint64_t size);

    static std::shared_ptr<StreamReaderFile> make(const std::filesystem::path& path);

    uint64_t read(uint8_t* buffer, uint64_t count) override;
    // The stream's read position; all bits set once the stream has failed.
    uint64_t offset() const override;
    uint64_t size() const override { return _size; }

    // Close the file.
    void close();

private:
    mutable std::ifstream _stream;
    uint64_t _size;
};

} // namespace Korvid
