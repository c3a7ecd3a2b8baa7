/*
 * Runs a reading function between two prototype checks and renders its signature. Callers go
 * through call, which reaches the derived class's body by way of invoke.
 */
#include "Korvid_AttachmentGettingFunction.h"

#include "Korvid_AttachmentGetting.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_Value.h"

namespace Korvid {

AttachmentGettingFunction::AttachmentGettingFunction(std::shared_ptr<FunctionPrototype> prototype,
                                                     std::string documentation)
    : AttachmentFunction(std::move(prototype), std::move(documentation)) {}

AttachmentGettingFunction::~AttachmentGettingFunction() = default;

std::string AttachmentGettingFunction::representation() const {
    return signature("attachment_getting: AttachmentGetting");
}

std::shared_ptr<Value> AttachmentGettingFunction::call(const std::shared_ptr<AttachmentGetting>& attachmentGetting,
                                                       const std::vector<std::shared_ptr<Value>>& arguments) {
    // Must come first: invoke relies on checked arguments, and an exception here keeps the body
    // from running.
    prototype()->checkArguments(arguments);
    // The caller receives what checkResult returns, not the body's value directly.
    return prototype()->checkResult(invoke(attachmentGetting, arguments));
}

} // namespace Korvid
