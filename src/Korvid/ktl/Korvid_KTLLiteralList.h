#pragma once

#include "Korvid_KTLLiteral.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

// Literals between braces, in order; members may be lists themselves.
class KTLLiteralList final : public KTLLiteral {
    struct Private {
        explicit Private() = default;
    };

public:
    using Members = std::vector<std::shared_ptr<KTLLiteral>>;

    KTLLiteralList(Private, Members members);

    static std::shared_ptr<KTLLiteralList> make(Members members);

    const Members& members() const { return _members; }

    // "{" members joined by ", " "}".
    std::string representation() const override;

private:
    Members _members;
};

} // namespace Korvid
