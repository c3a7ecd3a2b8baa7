#pragma once

#include "Korvid_AttachmentFunction.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class AttachmentGetting;
class Value;

// An attachment function that reads documents. Whoever registers one derives
// from this class and supplies `invoke`.
class AttachmentGettingFunction : public AttachmentFunction {
public:
    AttachmentGettingFunction(std::shared_ptr<FunctionPrototype> prototype, std::string documentation);
    ~AttachmentGettingFunction() override;

    // name(attachment_getting: AttachmentGetting, a: T, ...) -> R
    std::string representation() const override;

    // The arguments are checked against the prototype before the body runs
    // and the result after it; the access object is handed on as it is.
    std::shared_ptr<Value> call(const std::shared_ptr<AttachmentGetting>& attachmentGetting,
                                const std::vector<std::shared_ptr<Value>>& arguments);

protected:
    // The body; the arguments have already been checked.
    virtual std::shared_ptr<Value> invoke(const std::shared_ptr<AttachmentGetting>& attachmentGetting,
                                          const std::vector<std::shared_ptr<Value>>& arguments) = 0;
};

} // namespace Korvid
