#include "Korvid_KTLBuilder.h"

#include <algorithm>

namespace Korvid {

std::shared_ptr<KTLBuilder> KTLBuilder::make() { return std::make_shared<KTLBuilder>(Private()); }

void KTLBuilder::append(std::string source, std::string content) {
    uint64_t lines = static_cast<uint64_t>(std::count(content.begin(), content.end(), '\n')) + 1;
    _content += content;
    _content += '\n';
    _parts.push_back(KTLBuilderPart::make(std::move(source), std::move(content), _lineOffset, _lineOffset + lines - 1));
    _lineOffset += lines;
}

std::shared_ptr<KTLBuilderPart> KTLBuilder::part(uint64_t line) const {
    // Parts are contiguous and in line order.
    auto found = std::partition_point(_parts.begin(), _parts.end(),
                                      [line](const std::shared_ptr<KTLBuilderPart>& p) { return p->lineEnd() < line; });
    if (found != _parts.end() && (*found)->contains(line))
        return *found;
    return nullptr;
}

std::shared_ptr<KTLBuilderPart> KTLBuilder::lastPart() const { return _parts.empty() ? nullptr : _parts.back(); }

} // namespace Korvid
