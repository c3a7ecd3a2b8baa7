/*
 * Creates the shared options object: make supplies the Private tag that outside callers cannot
 * name, while std::make_shared needs the constructor itself to be public.
 */
#include "Korvid_KTLDefinitionsRenderConfiguration.h"

namespace Korvid {

std::shared_ptr<KTLDefinitionsRenderConfiguration> KTLDefinitionsRenderConfiguration::make(bool showDocumentation,
                                                                                           bool showRuntimeId) {
    return std::make_shared<KTLDefinitionsRenderConfiguration>(Private(), showDocumentation, showRuntimeId);
}

} // namespace Korvid
