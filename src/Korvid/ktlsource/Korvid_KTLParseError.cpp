/*
 * Creates parse errors and gives them a printable form and a sort order.
 */
#include "Korvid_KTLParseError.h"

#include <tuple>
#include <utility>

namespace Korvid {

// Public so that make_shared can call it, yet the Private tag can be named only inside the class,
// which leads callers to make.
KTLParseError::KTLParseError(Private, std::string source, uint64_t line, uint64_t pos, std::string message)
    : _source(std::move(source)), _line(line), _pos(pos), _message(std::move(message)) {}

std::shared_ptr<KTLParseError> KTLParseError::make(std::string source, uint64_t line, uint64_t pos,
                                                   std::string message) {
    return std::make_shared<KTLParseError>(Private(), std::move(source), line, pos, std::move(message));
}

std::string KTLParseError::representation() const {
    return _source + ":" + std::to_string(_line) + ":" + std::to_string(_pos) + ": " + _message;
}

bool KTLParseError::operator<(const KTLParseError& other) const {
    return std::tie(_source, _line, _pos, _message) < std::tie(other._source, other._line, other._pos, other._message);
}

} // namespace Korvid
