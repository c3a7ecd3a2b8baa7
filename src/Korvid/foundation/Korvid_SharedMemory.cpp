/*
 * Publishes or joins a named POSIX shared memory segment and maps it readable and writable. Both
 * create and open get a descriptor, set or check the size, then map, and they release what they
 * hold when a later step fails, so an object is built only around a live mapping. It owns mapping
 * and descriptor until its destructor runs; the name stays until unlink.
 */
#include "Korvid_SharedMemory.h"

#include "Korvid_GeneralErrors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Korvid {

namespace {

const std::string kSharedMemoryComponent = "Korvid.SharedMemory";

// Raises after releasing the descriptor, keeping the errno of the failed call.
[[noreturn]] void failAndClose(int fd, const std::string& context, const std::string& function) {
    // close may set errno itself, so the value is taken first.
    int saved = errno;
    ::close(fd);
    throw GeneralErrors::functionFailed(kSharedMemoryComponent, context, function, GeneralErrors::errorText(saved));
}

// Both calls may overwrite errno, so callers save it beforehand. This suits create alone: in open
// it would take the name from a segment that others share.
void withdraw(int fd, const std::string& name) {
    ::close(fd);
    ::shm_unlink(name.c_str());
}

} // namespace

SharedMemory::SharedMemory(std::string name, uint64_t size, void* address, int fd)
    : _name(std::move(name)), _size(size), _address(address), _fd(fd) {}

SharedMemory::~SharedMemory() {
    // munmap needs the length that was mapped, so _size is the requested size, which in open may
    // be below the segment's.
    if (_address != nullptr)
        ::munmap(_address, _size);
    if (_fd != -1)
        ::close(_fd);
}

std::shared_ptr<SharedMemory> SharedMemory::create(const std::string& name, uint64_t size) {
    // O_EXCL refuses a name in use. A new segment has length 0, so ftruncate must size it before
    // it is mapped.
    int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_TRUNC, 0600);
    if (fd == -1)
        throw GeneralErrors::functionFailed(kSharedMemoryComponent, "create", "shm_open", GeneralErrors::errorText(errno));

    // Nothing else knows of the segment yet: a failure withdraws it rather
    // than leave a half-made name published.
    if (::ftruncate(fd, static_cast<off_t>(size)) == -1) {
        int saved = errno;
        withdraw(fd, name);
        throw GeneralErrors::functionFailed(kSharedMemoryComponent, "create", "ftruncate", GeneralErrors::errorText(saved));
    }
    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) {
        int saved = errno;
        withdraw(fd, name);
        throw GeneralErrors::functionFailed(kSharedMemoryComponent, "create", "mmap", GeneralErrors::errorText(saved));
    }
    return std::shared_ptr<SharedMemory>(new SharedMemory(name, size, address, fd));
}

std::shared_ptr<SharedMemory> SharedMemory::open(const std::string& name, uint64_t size) {
    int fd = ::shm_open(name.c_str(), O_RDWR, 0600);
    if (fd == -1)
        throw GeneralErrors::functionFailed(kSharedMemoryComponent, "open", "shm_open", GeneralErrors::errorText(errno));

    struct stat status {};
    if (::fstat(fd, &status) == -1)
        failAndClose(fd, "open", "fstat");
    uint64_t segmentSize = static_cast<uint64_t>(status.st_size);
    // Mapping beyond the segment could succeed and then fault on access. With a segment of 4096
    // bytes, a request for 100 maps the start and one for 5000 raises. No system call failed here,
    // so the message gives the two sizes instead of an errno text.
    if (size > segmentSize) {
        ::close(fd);
        throw GeneralErrors::functionFailed(kSharedMemoryComponent, "open", "fstat",
                                            "segment size " + std::to_string(segmentSize) +
                                                " is below the requested size " + std::to_string(size));
    }

    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED)
        failAndClose(fd, "open", "mmap");
    return std::shared_ptr<SharedMemory>(new SharedMemory(name, size, address, fd));
}

bool SharedMemory::exists(const std::string& name) {
    // Opens read-write as open does, so a segment this process may not write to gives false.
    int fd = ::shm_open(name.c_str(), O_RDWR, 0600);
    if (fd == -1)
        return false;
    ::close(fd);
    return true;
}

// Removes the name only; mappings already made stay usable.
bool SharedMemory::unlink(const std::string& name) { return ::shm_unlink(name.c_str()) != -1; }

} // namespace Korvid
