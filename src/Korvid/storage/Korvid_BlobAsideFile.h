#pragma once

#include "Korvid_Blob.h"

#include <cstdint>
#include <string>

namespace Korvid {

// Where a blob's bytes wait while the rows or the writer they go to are
// not ready for them: a file of its own with no name in the system's
// temporary folder (TMPDIR, else /tmp), which the system frees when it is
// closed or its process dies. Its pages are the system's cache, not the
// process's memory. Failures raise GeneralErrors::functionFailed under the
// component and operation it was made with.
class BlobAsideFile {
public:
    BlobAsideFile(std::string component, std::string operation);
    ~BlobAsideFile();
    BlobAsideFile(const BlobAsideFile&) = delete;
    BlobAsideFile& operator=(const BlobAsideFile&) = delete;

    void write(const uint8_t* bytes, uint64_t size, uint64_t offset);
    void read(uint8_t* bytes, uint64_t size, uint64_t offset);
    // `length` bytes at `offset` of those written, mapped for reading: a
    // writer takes them from the file's pages without another copy. One
    // piece is mapped at a time, the one before unmapped, so that pages
    // read once are not the process's to hold.
    const uint8_t* piece(uint64_t offset, uint64_t length);
    // The first `size` bytes written, read into one Blob.
    Blob whole(uint64_t size);

private:
    [[noreturn]] void fail(const std::string& function, int errorNumber) const;
    void unmap() noexcept;

    std::string _component;
    std::string _operation;
    int _descriptor = -1;
    void* _mapped = nullptr;
    uint64_t _mappedSize = 0;
};

} // namespace Korvid
