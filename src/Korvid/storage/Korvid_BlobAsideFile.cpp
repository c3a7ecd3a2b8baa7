/*
 * Parks a blob's bytes in a temporary file without a name and gives them back copied or mapped.
 * The constructor opens the descriptor that all later calls use, and the destructor drops the last
 * mapping before closing it. Writes and reads carry their own offsets, so no file position is
 * shared between them. A pointer from a mapped piece ends with the next request for one, or with
 * the object.
 */
#include "Korvid_BlobAsideFile.h"

#include "Korvid_BlobMemory.h"
#include "Korvid_GeneralErrors.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace Korvid {

BlobAsideFile::BlobAsideFile(std::string component, std::string operation)
    : _component(std::move(component)), _operation(std::move(operation)) {
    const char* named = std::getenv("TMPDIR");
    const std::string folder = named != nullptr && *named != 0 ? named : "/tmp";
#ifdef O_TMPFILE
    _descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (_descriptor < 0) {
        // A file system without unnamed files: named for as long as it
        // takes to unlink it.
        std::string name = folder + "/korvid-blob-XXXXXX";
        _descriptor = ::mkostemp(name.data(), O_CLOEXEC);
        if (_descriptor < 0)
            fail("mkostemp", errno);
        ::unlink(name.c_str());
    }
}

BlobAsideFile::~BlobAsideFile() {
    unmap();
    ::close(_descriptor);
}

void BlobAsideFile::write(const uint8_t* bytes, uint64_t size, uint64_t offset) {
    for (uint64_t done = 0; done < size;) {
        const ssize_t moved = ::pwrite(_descriptor, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (moved < 0 && errno == EINTR)
            continue;
        // A return of 0 leaves errno unset and would repeat forever, so it is reported as a full
        // disk.
        if (moved <= 0)
            fail("pwrite", moved < 0 ? errno : ENOSPC);
        done += static_cast<uint64_t>(moved);
    }
}

void BlobAsideFile::read(uint8_t* bytes, uint64_t size, uint64_t offset) {
    for (uint64_t done = 0; done < size;) {
        const ssize_t moved = ::pread(_descriptor, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (moved < 0 && errno == EINTR)
            continue;
        // Here 0 means the file ends before the range asked for.
        if (moved <= 0)
            fail("pread", moved < 0 ? errno : EIO);
        done += static_cast<uint64_t>(moved);
    }
}

const uint8_t* BlobAsideFile::piece(uint64_t offset, uint64_t length) {
    unmap();
    if (length == 0)
        return nullptr;
    static const auto pageSize = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    // A mapping must start on a page boundary. With 4096-byte pages, 100 bytes at offset 5000 map
    // 1004 bytes from 4096, and the pointer returned lies 904 bytes in.
    const uint64_t start = offset - offset % pageSize;
    const uint64_t size = offset + length - start;
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, _descriptor, static_cast<off_t>(start));
    if (mapped == MAP_FAILED)
        fail("mmap", errno);
    _mapped = mapped;
    _mappedSize = size;
    return static_cast<const uint8_t*>(mapped) + (offset - start);
}

Blob BlobAsideFile::whole(uint64_t size) {
    Blob bytes = BlobMemory::zeroed(size);
    read(bytes.data(), size, 0);
    return bytes;
}

void BlobAsideFile::fail(const std::string& function, int errorNumber) const {
    throw GeneralErrors::functionFailed(_component, _operation, function, GeneralErrors::errorText(errorNumber));
}

void BlobAsideFile::unmap() noexcept {
    if (_mapped != nullptr)
        ::munmap(_mapped, _mappedSize);
    // Cleared so that a failed mapping after this, or the destructor, does not unmap the same
    // range twice.
    _mapped = nullptr;
}

} // namespace Korvid
