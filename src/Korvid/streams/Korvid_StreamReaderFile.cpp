/*
 * Opens a file in binary mode, measures it once and serves exact reads, with the stream's own
 * position as the offset.
 */
#include "Korvid_StreamReaderFile.h"

#include "Korvid_StreamErrors.h"

namespace Korvid {

namespace {
const std::string kStreamReaderFileComponent = "Korvid.StreamReaderFile";
}

StreamReaderFile::StreamReaderFile(std::ifstream stream, uint64_t size) : _stream(std::move(stream)), _size(size) {}

std::shared_ptr<StreamReaderFile> StreamReaderFile::make(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::in | std::ios::binary);
    if (!stream.is_open())
        throw StreamErrors::openFailed(kStreamReaderFileComponent, path.string());
    // Raises the library's filesystem_error if the size cannot be had; the local stream then
    // closes the file.
    uint64_t size = std::filesystem::file_size(path);
    return std::make_shared<StreamReaderFile>(std::move(stream), size);
}

uint64_t StreamReaderFile::read(uint8_t* buffer, uint64_t count) {
    // Returns before touching the stream, so an empty read succeeds even after a failure.
    if (count == 0)
        return 0;
    // Reading exactly up to the end of the file does not set eofbit, so the last full read still
    // passes the good() test.
    _stream.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
    // What was delivered before a shortfall stays consumed; the stream stays failed.
    if (static_cast<uint64_t>(_stream.gcount()) != count || !_stream.good())
        throw StreamErrors::prematureEnd(kStreamReaderFileComponent, "read");
    return count;
}

// tellg gives -1 on a failed stream, which becomes 2^64 - 1 here.
uint64_t StreamReaderFile::offset() const { return static_cast<uint64_t>(static_cast<int64_t>(_stream.tellg())); }

void StreamReaderFile::close() {
    if (_stream.is_open())
        _stream.close();
}

} // namespace Korvid
