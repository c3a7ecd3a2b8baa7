#include "Korvid_KTLParseReport.h"

#include <set>

namespace Korvid {

std::shared_ptr<KTLParseReport> KTLParseReport::make() { return std::make_shared<KTLParseReport>(Private()); }

void KTLParseReport::add(const std::string& source, uint64_t line, uint64_t pos, const std::string& message) {
    _errors.push_back(KTLParseError::make(source, line, pos, message));
}

std::vector<std::shared_ptr<KTLParseError>> KTLParseReport::errors() const {
    struct Less {
        bool operator()(const std::shared_ptr<KTLParseError>& a, const std::shared_ptr<KTLParseError>& b) const {
            return *a < *b;
        }
    };
    std::set<std::shared_ptr<KTLParseError>, Less> sorted(_errors.begin(), _errors.end());
    return {sorted.begin(), sorted.end()};
}

} // namespace Korvid
