/*
 * Runs a writing function between two prototype checks and renders its signature. Callers go
 * through call, which reaches the derived class's body by way of invoke.
 */
#include "Korvid_AttachmentMutatingFunction.h"

#include "Korvid_AttachmentMutating.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_Value.h"

namespace Korvid {

AttachmentMutatingFunction::AttachmentMutatingFunction(std::shared_ptr<FunctionPrototype> prototype,
                                                       std::string documentation)
    : AttachmentFunction(std::move(prototype), std::move(documentation)) {}

AttachmentMutatingFunction::~AttachmentMutatingFunction() = default;

std::string AttachmentMutatingFunction::representation() const {
    return signature("attachment_mutating: AttachmentMutating");
}

std::shared_ptr<Value> AttachmentMutatingFunction::call(const std::shared_ptr<AttachmentMutating>& attachmentMutating,
                                                        const std::vector<std::shared_ptr<Value>>& arguments) {
    // Refused arguments raise before the body can write anything.
    prototype()->checkArguments(arguments);
    // The result is checked once the body has returned, so an exception from checkResult does not
    // undo writes already made.
    return prototype()->checkResult(invoke(attachmentMutating, arguments));
}

} // namespace Korvid
