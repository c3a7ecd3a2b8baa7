#pragma once

#include "Korvid_KTLSourceSpan.h"

#include <memory>
#include <string>

namespace Korvid {

// One occurrence of a type expression and its fully qualified KTL text.
class KTLSourceType {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLSourceType(Private, std::shared_ptr<KTLSourceSpan> span, std::string representation);

    static std::shared_ptr<KTLSourceType> make(std::shared_ptr<KTLSourceSpan> span, std::string representation);

    const std::shared_ptr<KTLSourceSpan>& span() const { return _span; }
    const std::string& representation() const { return _representation; }

private:
    std::shared_ptr<KTLSourceSpan> _span;
    std::string _representation;
};

} // namespace Korvid
