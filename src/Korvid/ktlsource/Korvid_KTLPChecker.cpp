/*
 * Keeps the inspector and the builder that the derived checks share.
 */
#include "Korvid_KTLPChecker.h"

#include <utility>

namespace Korvid::KTLP {

Checker::Checker(std::shared_ptr<DefinitionsInspector> inspector, std::shared_ptr<KTLBuilder> builder)
    : inspector(std::move(inspector)), builder(std::move(builder)) {}

} // namespace Korvid::KTLP
