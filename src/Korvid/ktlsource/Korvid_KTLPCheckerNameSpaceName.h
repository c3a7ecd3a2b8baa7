/*
 * Declares a check over the namespace blocks of the definitions. What has been seen lives inside
 * check, so the object carries no result from one call to the next.
 */
#pragma once

#include "Korvid_KTLPDefinitions.h"
#include "Korvid_KTLPDefinitionsInspector.h"

#include <memory>
#include <string>

namespace Korvid {
class KTLBuilder;
class KTLParseReport;
} // namespace Korvid

namespace Korvid::KTLP {

// One namespace uuid under two names.
class CheckerNameSpaceName {
public:
    CheckerNameSpaceName(std::shared_ptr<Definitions> definitions, std::shared_ptr<KTLBuilder> builder);
    void check(const std::shared_ptr<KTLParseReport>& report);

private:
    std::shared_ptr<Definitions> definitions;
    std::shared_ptr<KTLBuilder> builder;
};

} // namespace Korvid::KTLP
