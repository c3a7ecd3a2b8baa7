#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

// One source appended to a KTLBuilder and the lines of the assembled text it
// occupies (from 1, inclusive).
class KTLBuilderPart {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLBuilderPart(Private, std::string source, std::string content, uint64_t lineStart, uint64_t lineEnd);

    static std::shared_ptr<KTLBuilderPart> make(std::string source, std::string content, uint64_t lineStart,
                                                uint64_t lineEnd);

    const std::string& source() const { return _source; }
    const std::string& content() const { return _content; }
    uint64_t lineStart() const { return _lineStart; }
    uint64_t lineEnd() const { return _lineEnd; }

    bool contains(uint64_t line) const { return _lineStart <= line && line <= _lineEnd; }
    // The line within the source; unchecked, so the end-of-file line just
    // past the part gives one more than its line count.
    uint64_t relativeLine(uint64_t line) const { return line - _lineStart + 1; }
    // "[lineStart-lineEnd]:source".
    std::string representation() const;

private:
    std::string _source;
    std::string _content;
    uint64_t _lineStart;
    uint64_t _lineEnd;
};

} // namespace Korvid
