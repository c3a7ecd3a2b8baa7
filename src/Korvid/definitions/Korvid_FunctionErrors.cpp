// Failures of typed functions and their pools: a function registered twice, or not registered.
#include "Korvid_FunctionErrors.h"

#include "Korvid_FunctionPrototype.h"

namespace Korvid::FunctionErrors {

// Like the others here, builds the error and returns it; throwing is up to the caller.
Error alreadyRegistered(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::alreadyRegistered, "function " + name + " is already registered.");
}

Error unregisteredFunction(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::unregisteredFunction, "unregistered function " + name + ".");
}

// Only the name, the first of the pair, reaches the text.
Error parameterAlreadyDefined(const std::string& component,
                              const std::pair<std::string, std::shared_ptr<Type>>& parameter) {
    return Error::make(component, domain, Code::parameterAlreadyDefined,
                       "function parameter " + parameter.first + " is already defined.");
}

// The text gives the counts in the reverse of the parameter order: for f with argumentCount 3 and
// parameterCount 2 it expects 2 and got 3. Both are uint64_t, so swapping them at a call still
// compiles.
Error wrongArgumentCount(const std::string& component, const FunctionPrototype& prototype, uint64_t argumentCount,
                         uint64_t parameterCount) {
    return Error::make(component, domain, Code::wrongArgumentCount,
                       "call of " + prototype.name() + ", expects " + std::to_string(parameterCount) +
                           " argument(s), got " + std::to_string(argumentCount) + ".");
}

} // namespace Korvid::FunctionErrors
