#pragma once

#include "Korvid_KTLPCheckerType.h"

#include <memory>

namespace Korvid::KTLP {

// A variant of more than 256 members.
class CheckerTypeVariantTooMany final : public CheckerType {
public:
    using CheckerType::CheckerType;
    void checkType(const std::shared_ptr<Node>& root, const std::shared_ptr<Node>& type,
                   const std::shared_ptr<KTLParseReport>& report) override;
};

} // namespace Korvid::KTLP
