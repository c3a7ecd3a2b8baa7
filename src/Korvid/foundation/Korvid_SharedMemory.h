#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

// A named POSIX shared-memory segment mapped read-write (shared) into this
// process for as long as the object lives. Destruction unmaps and closes the
// descriptor but leaves the name published until `unlink`.
class SharedMemory {
public:
    ~SharedMemory();

    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Creates a new segment of `size` bytes (the name must not be in use).
    static std::shared_ptr<SharedMemory> create(const std::string& name, uint64_t size);
    // Maps the first `size` bytes of an existing segment; refuses a size
    // beyond the segment's length, since touching those bytes would fault.
    static std::shared_ptr<SharedMemory> open(const std::string& name, uint64_t size);
    static bool exists(const std::string& name);
    static bool unlink(const std::string& name);

    const std::string& name() const { return _name; }
    uint64_t size() const { return _size; }
    void* address() const { return _address; }
    // -1 when none is held.
    int fd() const { return _fd; }

private:
    SharedMemory(std::string name, uint64_t size, void* address, int fd);

    std::string _name;
    uint64_t _size;
    void* _address;
    int _fd;
};

} // namespace Korvid
