#include "Korvid_KTLBuilderPart.h"

#include <utility>

namespace Korvid {

KTLBuilderPart::KTLBuilderPart(Private, std::string source, std::string content, uint64_t lineStart,
                               uint64_t lineEnd)
    : _source(std::move(source)), _content(std::move(content)), _lineStart(lineStart), _lineEnd(lineEnd) {}

std::shared_ptr<KTLBuilderPart> KTLBuilderPart::make(std::string source, std::string content, uint64_t lineStart,
                                                     uint64_t lineEnd) {
    return std::make_shared<KTLBuilderPart>(Private(), std::move(source), std::move(content), lineStart, lineEnd);
}

std::string KTLBuilderPart::representation() const {
    return "[" + std::to_string(_lineStart) + "-" + std::to_string(_lineEnd) + "]:" + _source;
}

} // namespace Korvid
