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

Error expectedConceptLikeType(const std::string& component, const std::string& context,
                              const std::shared_ptr<Type>& type);
Error notConcept(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type);
Error invalidInstanceId(const std::string& component, const std::string& context);

} // namespace Korvid::KeyErrors
