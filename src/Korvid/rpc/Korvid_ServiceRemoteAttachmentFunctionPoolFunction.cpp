/*
 * Describes one attachment function by wrapping a shared prototype: the checks go straight to it,
 * while the printed signature is put together here. The mutable flag changes only that signature,
 * not the checks.
 */
#include "Korvid_ServiceRemoteAttachmentFunctionPoolFunction.h"

#include "Korvid_FunctionPrototype.h"
#include "Korvid_StringHelper.h"
#include "Korvid_Type.h"

namespace Korvid {

// The prototype is stored unchecked and every check and the representation dereference it, so it
// must not be null.
ServiceRemoteAttachmentFunctionPoolFunction::ServiceRemoteAttachmentFunctionPoolFunction(
    bool isMutable, std::shared_ptr<FunctionPrototype> prototype, std::string documentation)
    : _isMutable(isMutable), _prototype(std::move(prototype)), _documentation(std::move(documentation)) {}

std::shared_ptr<ServiceRemoteAttachmentFunctionPoolFunction>
ServiceRemoteAttachmentFunctionPoolFunction::make(bool isMutable, std::shared_ptr<FunctionPrototype> prototype,
                                                  std::string documentation) {
    return std::make_shared<ServiceRemoteAttachmentFunctionPoolFunction>(isMutable, std::move(prototype),
                                                                         std::move(documentation));
}

void ServiceRemoteAttachmentFunctionPoolFunction::checkArguments(
    const std::vector<std::shared_ptr<Value>>& arguments) const {
    // The attachment access is no prototype parameter, so the arguments must leave it out.
    _prototype->checkArguments(arguments);
}

std::shared_ptr<Value>
ServiceRemoteAttachmentFunctionPoolFunction::checkResult(const std::shared_ptr<Value>& value) const {
    return _prototype->checkResult(value);
}

std::shared_ptr<Value> ServiceRemoteAttachmentFunctionPoolFunction::checkVoidResult() const {
    return _prototype->checkVoidResult();
}

std::string ServiceRemoteAttachmentFunctionPoolFunction::representation() const {
    // The access comes first, so the list is never empty: a non-mutable `count` without parameters
    // returning int64 reads "count(attachmentGetting: attachmentGetting) -> int64".
    std::vector<std::string> items{_isMutable ? "attachmentMutating: attachmentMutating"
                                              : "attachmentGetting: attachmentGetting"};
    for (const auto& [parameterName, type] : _prototype->parameters())
        items.push_back(parameterName + ": " + type->representation());
    return _prototype->name() + "(" + StringHelper::join(items, ", ") + ") -> " +
           _prototype->returnType()->representation();
}

} // namespace Korvid
