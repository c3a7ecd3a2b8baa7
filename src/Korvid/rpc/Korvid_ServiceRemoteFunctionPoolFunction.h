#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class FunctionPrototype;
class Value;

// One function of a remote service's function pool as the service described
// it: its prototype and documentation. It describes, it does not call.
// Immutable.
class ServiceRemoteFunctionPoolFunction {
public:
    ServiceRemoteFunctionPoolFunction(std::shared_ptr<FunctionPrototype> prototype, std::string documentation);

    static std::shared_ptr<ServiceRemoteFunctionPoolFunction> make(std::shared_ptr<FunctionPrototype> prototype,
                                                                   std::string documentation);

    // The prototype's checks, their errors unchanged.
    void checkArguments(const std::vector<std::shared_ptr<Value>>& arguments) const;
    std::shared_ptr<Value> checkResult(const std::shared_ptr<Value>& value) const;
    std::shared_ptr<Value> checkVoidResult() const;

    // add(a: int64, b: int64) -> int64
    std::string representation() const;

    const std::shared_ptr<FunctionPrototype>& prototype() const { return _prototype; }
    const std::string& documentation() const { return _documentation; }

private:
    std::shared_ptr<FunctionPrototype> _prototype;
    std::string _documentation;
};

} // namespace Korvid
