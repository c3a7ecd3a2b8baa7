#pragma once

#include <memory>

namespace Korvid {

class KTLDefinitions;
class ServiceRemote;

// The KTL form of a connected remote service.
class DefinitionsToKTLDefinitionsConverterRemote {
public:
    // Its whole registry, then its pools in the order the client holds them.
    static std::shared_ptr<KTLDefinitions> convertService(const std::shared_ptr<ServiceRemote>& service);
};

} // namespace Korvid
