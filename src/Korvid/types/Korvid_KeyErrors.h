#pragma once

#include "Korvid_Error.h"

#include <memory>
#include <string>

namespace Korvid {
class Type;
}

// Checks on key types and key values.
namespace Korvid::KeyErrors {

inline const std::string domain = "KeyErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    expectedConceptLikeType = 1,
    notConcept = 2,
    invalidInstanceId = 10,
};

Error expectedConceptLikeType(const std::string& component, const std::string& context,
                              const std::shared_ptr<Type>& type);
Error notConcept(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type);
Error invalidInstanceId(const std::string& component, const std::string& context);

} // namespace Korvid::KeyErrors
