#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Korvid {
class FunctionPrototype;
class Type;
} // namespace Korvid

// Failures of typed functions and their pools. None carries a context.
namespace Korvid::FunctionErrors {

inline const std::string domain = "FunctionErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    alreadyRegistered = 0,
    unregisteredFunction = 1,
    parameterAlreadyDefined = 2,
    wrongArgumentCount = 10,
};

Error alreadyRegistered(const std::string& component, const std::string& name);
Error unregisteredFunction(const std::string& component, const std::string& name);
Error parameterAlreadyDefined(const std::string& component,
                              const std::pair<std::string, std::shared_ptr<Type>>& parameter);
// The given count comes before the parameter count.
Error wrongArgumentCount(const std::string& component, const FunctionPrototype& prototype, uint64_t argumentCount,
                         uint64_t parameterCount);

} // namespace Korvid::FunctionErrors
