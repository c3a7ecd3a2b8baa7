#pragma once

#include "Korvid_AttachmentFunction.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class AttachmentMutating;
class Value;

// An attachment function that writes documents. Whoever registers one derives
// from this class and supplies `invoke`.
class AttachmentMutatingFunction : public AttachmentFunction {
public:
    AttachmentMutatingFunction(std::shared_ptr<FunctionPrototype> prototype, std::string documentation);
    ~AttachmentMutatingFunction() override;

    // name(attachment_mutating: AttachmentMutating, a: T, ...) -> R
    std::string representation() const override;

    // The arguments are checked against the prototype before the body runs
    // and the result after it; the access object is handed on as it is.
    std::shared_ptr<Value> call(const std::shared_ptr<AttachmentMutating>& attachmentMutating,
                                const std::vector<std::shared_ptr<Value>>& arguments);

protected:
    // The body; the arguments have already been checked.
    virtual std::shared_ptr<Value> invoke(const std::shared_ptr<AttachmentMutating>& attachmentMutating,
                                          const std::vector<std::shared_ptr<Value>>& arguments) = 0;
};

} // namespace Korvid
