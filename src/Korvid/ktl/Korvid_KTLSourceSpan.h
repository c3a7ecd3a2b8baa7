#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

// One stretch of the assembled KTL content: the 1-based line of its first
// token and the 0-based code-point positions of its first and last
// characters (inclusive).
class KTLSourceSpan {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLSourceSpan(Private, uint64_t line, uint64_t start, uint64_t stop);

    static std::shared_ptr<KTLSourceSpan> make(uint64_t line, uint64_t start, uint64_t stop);

    uint64_t line() const { return _line; }
    uint64_t start() const { return _start; }
    uint64_t stop() const { return _stop; }

private:
    uint64_t _line;
    uint64_t _start;
    uint64_t _stop;
};

} // namespace Korvid
