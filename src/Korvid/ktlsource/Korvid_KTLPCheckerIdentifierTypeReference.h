/*
 * Holds the shared definitions and builder for a check that only reads them and adds to the
 * caller's report, so check can be called with a new report each time.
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

// A declared name written with "::".
class CheckerIdentifierTypeReference {
public:
    CheckerIdentifierTypeReference(std::shared_ptr<Definitions> definitions, std::shared_ptr<KTLBuilder> builder);
    void check(const std::shared_ptr<KTLParseReport>& report);

private:
    std::shared_ptr<Definitions> definitions;
    std::shared_ptr<KTLBuilder> builder;
};

} // namespace Korvid::KTLP
