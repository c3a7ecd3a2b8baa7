/*
 * Pairs a shared prototype with its documentation and leaves every check and the printed signature
 * to the prototype, adding no rule of its own.
 */
#include "Korvid_ServiceRemoteFunctionPoolFunction.h"

#include "Korvid_FunctionPrototype.h"

namespace Korvid {

// A null prototype would be accepted here and fail only at the first check or representation,
// which dereference it.
ServiceRemoteFunctionPoolFunction::ServiceRemoteFunctionPoolFunction(std::shared_ptr<FunctionPrototype> prototype,
                                                                     std::string documentation)
    : _prototype(std::move(prototype)), _documentation(std::move(documentation)) {}

std::shared_ptr<ServiceRemoteFunctionPoolFunction>
ServiceRemoteFunctionPoolFunction::make(std::shared_ptr<FunctionPrototype> prototype, std::string documentation) {
    return std::make_shared<ServiceRemoteFunctionPoolFunction>(std::move(prototype), std::move(documentation));
}

void ServiceRemoteFunctionPoolFunction::checkArguments(const std::vector<std::shared_ptr<Value>>& arguments) const {
    _prototype->checkArguments(arguments);
}

std::shared_ptr<Value> ServiceRemoteFunctionPoolFunction::checkResult(const std::shared_ptr<Value>& value) const {
    // What the prototype returns is handed on, so callers should use that value and not assume it
    // is the one passed in.
    return _prototype->checkResult(value);
}

std::shared_ptr<Value> ServiceRemoteFunctionPoolFunction::checkVoidResult() const {
    return _prototype->checkVoidResult();
}

std::string ServiceRemoteFunctionPoolFunction::representation() const { return _prototype->representation(); }

} // namespace Korvid
