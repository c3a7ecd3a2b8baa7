#pragma once

#include "Korvid_KTLBuilderPart.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

// KTL sources concatenated into the one text that is parsed, each followed
// by a newline, with the lines each source occupies, so that every error is
// reported against its own source and line. Only "\n" ends a line.
class KTLBuilder {
    struct Private {
        explicit Private() = default;
    };

public:
    explicit KTLBuilder(Private) {}

    static std::shared_ptr<KTLBuilder> make();

    void append(std::string source, std::string content);

    // A copy of the assembled text.
    std::string content() const { return _content; }
    // The line at which the next source will start.
    uint64_t lineOffset() const { return _lineOffset; }
    const std::vector<std::shared_ptr<KTLBuilderPart>>& parts() const { return _parts; }
    // The first part holding the line; null when none does.
    std::shared_ptr<KTLBuilderPart> part(uint64_t line) const;
    std::shared_ptr<KTLBuilderPart> lastPart() const;

private:
    std::string _content;
    uint64_t _lineOffset = 1;
    std::vector<std::shared_ptr<KTLBuilderPart>> _parts;
};

} // namespace Korvid
