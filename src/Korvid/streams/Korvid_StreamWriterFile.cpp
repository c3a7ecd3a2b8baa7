#include "Korvid_StreamWriterFile.h"

#include "Korvid_StreamErrors.h"

namespace Korvid {

namespace {
const std::string kStreamWriterFileComponent = "Korvid.StreamWriterFile";
}

StreamWriterFile::StreamWriterFile(std::ofstream stream) : _stream(std::move(stream)) {}

StreamWriterFile::~StreamWriterFile() {
    // The stream's close sets its state rather than throwing.
    if (_stream.is_open())
        _stream.close();
}

std::shared_ptr<StreamWriterFile> StreamWriterFile::make(const std::filesystem::path& path) {
    std::ofstream stream(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!stream.is_open())
        throw StreamErrors::openFailed(kStreamWriterFileComponent, path.string());
    return std::make_shared<StreamWriterFile>(std::move(stream));
}

void StreamWriterFile::write(const uint8_t* buffer, uint64_t count) {
    if (count == 0)
        return;
    _stream.write(reinterpret_cast<const char*>(buffer), static_cast<std::streamsize>(count));
    if (!_stream.good())
        throw StreamErrors::prematureEnd(kStreamWriterFileComponent, "write");
}

uint64_t StreamWriterFile::offset() const { return static_cast<uint64_t>(static_cast<int64_t>(_stream.tellp())); }

void StreamWriterFile::close() {
    // A file no longer open has nothing left to write out, nor to report.
    if (!_stream.is_open())
        return;
    _stream.close();
    // The last buffered bytes go out here; a full disk often shows only now.
    if (!_stream.good())
        throw StreamErrors::prematureEnd(kStreamWriterFileComponent, "write");
}

} // namespace Korvid
