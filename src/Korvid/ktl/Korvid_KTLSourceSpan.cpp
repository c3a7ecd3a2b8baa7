/*
 * Builds source spans from a line and two positions, stored as given: nothing checks that start is
 * at or before stop.
 */
#include "Korvid_KTLSourceSpan.h"

#include <utility>

namespace Korvid {

KTLSourceSpan::KTLSourceSpan(Private, uint64_t line, uint64_t start, uint64_t stop)
    : _line(line), _start(start), _stop(stop) {}

std::shared_ptr<KTLSourceSpan> KTLSourceSpan::make(uint64_t line, uint64_t start, uint64_t stop) {
    return std::make_shared<KTLSourceSpan>(Private(), line, start, stop);
}

} // namespace Korvid
