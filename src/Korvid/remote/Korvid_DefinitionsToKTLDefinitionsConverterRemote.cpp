// The KTL forms of a remote service and its pools: members of the
// converter built here where the remote service is.
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"
#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_ServiceRemote.h"
#include "Korvid_ServiceRemoteAttachmentFunctionPool.h"
#include "Korvid_ServiceRemoteAttachmentFunctionPoolFunction.h"
#include "Korvid_ServiceRemoteFunctionPool.h"
#include "Korvid_ServiceRemoteFunctionPoolFunction.h"

namespace Korvid {

// Builds the KTL description of a remote service from the bottom up. convertService starts from
// the service's definitions, then appends one converted pool per function pool and per attachment
// function pool. Each pool converter turns its functions into KTL functions through
// convertPrototype and keeps the pool's uuid, name, documentation and function order. Pointers are
// dereferenced unchecked, so the service, its pools and their functions must not be null.
std::shared_ptr<KTLFunctionPool>
DefinitionsToKTLDefinitionsConverter::convertPool(const std::shared_ptr<ServiceRemoteFunctionPool>& pool) {
    std::vector<std::shared_ptr<KTLFunction>> functions;
    functions.reserve(pool->functions().size());
    for (const auto& function : pool->functions())
        functions.push_back(KTLFunction::make(convertPrototype(function->prototype()), function->documentation()));
    return KTLFunctionPool::make(pool->uuid(), pool->name(), std::move(functions), pool->documentation());
}

std::shared_ptr<KTLAttachmentFunctionPool>
DefinitionsToKTLDefinitionsConverter::convertAttachmentPool(
    const std::shared_ptr<ServiceRemoteAttachmentFunctionPool>& pool) {
    std::vector<std::shared_ptr<KTLAttachmentFunction>> functions;
    functions.reserve(pool->functions().size());
    // The mutable flag goes beside the prototype, because convertPrototype is given the prototype
    // alone and could not carry it.
    for (const auto& function : pool->functions())
        functions.push_back(KTLAttachmentFunction::make(
            function->isMutable(), convertPrototype(function->prototype()), function->documentation()));
    return KTLAttachmentFunctionPool::make(pool->uuid(), pool->name(), std::move(functions), pool->documentation());
}

std::shared_ptr<KTLDefinitions>
DefinitionsToKTLDefinitionsConverter::convertService(const std::shared_ptr<ServiceRemote>& service) {
    // The definitions come first because their result is the object the pools are added to; both
    // loops append, so the service's pool order is kept.
    auto result = convert(service->definitions());
    for (const auto& pool : service->functionPools())
        result->functionPools.push_back(convertPool(pool));
    for (const auto& pool : service->attachmentFunctionPools())
        result->attachmentFunctionPools.push_back(convertAttachmentPool(pool));
    return result;
}

} // namespace Korvid
