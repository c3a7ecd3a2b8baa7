#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class FunctionPrototype;
class Value;

// One function of a remote service's attachment function pool: it also works
// on the caller's documents, which the host reaches while the call runs. The
// caller's attachment access is not among the prototype's parameters.
// Immutable.
class ServiceRemoteAttachmentFunctionPoolFunction {
public:
    ServiceRemoteAttachmentFunctionPoolFunction(bool isMutable, std::shared_ptr<FunctionPrototype> prototype,
                                                std::string documentation);

    static std::shared_ptr<ServiceRemoteAttachmentFunctionPoolFunction>
    make(bool isMutable, std::shared_ptr<FunctionPrototype> prototype, std::string documentation);

    // The prototype's checks, their errors unchanged.
    void checkArguments(const std::vector<std::shared_ptr<Value>>& arguments) const;
    std::shared_ptr<Value> checkResult(const std::shared_ptr<Value>& value) const;
    std::shared_ptr<Value> checkVoidResult() const;

    // get(attachmentMutating: attachmentMutating, k: int64) -> int64, with
    // "attachmentGetting: attachmentGetting" first when not mutable.
    std::string representation() const;

    bool isMutable() const { return _isMutable; }
    const std::shared_ptr<FunctionPrototype>& prototype() const { return _prototype; }
    const std::string& documentation() const { return _documentation; }

private:
    bool _isMutable;
    std::shared_ptr<FunctionPrototype> _prototype;
    std::string _documentation;
};

} // namespace Korvid
