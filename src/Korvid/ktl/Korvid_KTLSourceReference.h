#pragma once

#include "Korvid_KTLSourceSpan.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <optional>
#include <string>

namespace Korvid {

// A place where a type is named, and the declaration the name resolves to
// (empty when it was not resolved).
class KTLSourceReference {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLSourceReference(Private, std::shared_ptr<KTLSourceSpan> span, std::optional<TypeName> referent);

    static std::shared_ptr<KTLSourceReference> make(std::shared_ptr<KTLSourceSpan> span,
                                                    std::optional<TypeName> referent);

    const std::shared_ptr<KTLSourceSpan>& span() const { return _span; }
    const std::optional<TypeName>& referent() const { return _referent; }

private:
    std::shared_ptr<KTLSourceSpan> _span;
    std::optional<TypeName> _referent;
};

} // namespace Korvid
