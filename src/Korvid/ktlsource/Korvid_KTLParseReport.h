#pragma once

#include "Korvid_KTLParseError.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

// The errors of one parse, in the order they were added, duplicates kept.
// Faults in sources are added here, never thrown.
class KTLParseReport {
    struct Private {
        explicit Private() = default;
    };

public:
    explicit KTLParseReport(Private) {}

    static std::shared_ptr<KTLParseReport> make();

    void add(const std::string& source, uint64_t line, uint64_t pos, const std::string& message);
    bool hasError() const { return !_errors.empty(); }
    // A new list: sorted by source, line, column and message; of equal
    // errors the one added first.
    std::vector<std::shared_ptr<KTLParseError>> errors() const;

private:
    std::vector<std::shared_ptr<KTLParseError>> _errors;
};

} // namespace Korvid
