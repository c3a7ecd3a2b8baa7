#pragma once

#include "Korvid_StreamRawWriting.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace Korvid {

// A byte sink into a file created or truncated by path. Bytes are buffered,
// so a full disk may only show when they are written out at `close`.
class StreamWriterFile : public StreamRawWriting {
public:
    explicit StreamWriterFile(std::ofstream stream);
    // Closes the file like `close`, but never reports a failure.
    ~StreamWriterFile() override;

    static std::shared_ptr<StreamWriterFile> make(const std::filesystem::path& path);

    void write(const uint8_t* buffer, uint64_t count) override;
    // The stream's write position; all bits set once the stream has failed.
    uint64_t offset() const override;

    // Close the file, writing out its buffered bytes first; raises when they
    // could not all be written. Once closed, a further close does nothing.
    void close();

private:
    mutable std::ofstream _stream;
};

} // namespace Korvid
