#pragma once

#include "Korvid_KTLPDefinitions.h"
#include "Korvid_KTLPDefinitionsInspector.h"

#include <cstddef>
#include <memory>

namespace Korvid {
class KTLBuilder;
class KTLParseReport;
} // namespace Korvid

// The checks of the last stage, built over the inspector. Each adds its
// findings to the report and never throws for a bad source.
namespace Korvid::KTLP {

// At most this many cases in an enumeration and members in a variant.
inline constexpr size_t entryLimit = 256;

class Checker {
public:
    Checker(std::shared_ptr<DefinitionsInspector> inspector, std::shared_ptr<KTLBuilder> builder);
    virtual ~Checker() = default;
    virtual void check(const std::shared_ptr<KTLParseReport>& report) = 0;

protected:
    const Definitions& definitions() const { return *inspector->definitions(); }

    std::shared_ptr<DefinitionsInspector> inspector;
    std::shared_ptr<KTLBuilder> builder;
};

} // namespace Korvid::KTLP
