#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

// One fault found in KTL sources: the source part it lies in, the line
// within that part and the column (both from 1), and one sentence.
class KTLParseError {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLParseError(Private, std::string source, uint64_t line, uint64_t pos, std::string message);

    static std::shared_ptr<KTLParseError> make(std::string source, uint64_t line, uint64_t pos, std::string message);

    const std::string& source() const { return _source; }
    uint64_t line() const { return _line; }
    uint64_t pos() const { return _pos; }
    const std::string& message() const { return _message; }

    // "source:line:pos: message".
    std::string representation() const;

    // Source, line, column, then message; strings byte-wise.
    bool operator<(const KTLParseError& other) const;

private:
    std::string _source;
    uint64_t _line;
    uint64_t _pos;
    std::string _message;
};

} // namespace Korvid
