#pragma once

#include "Korvid_Error.h"

#include <string>

namespace Korvid::UUIdErrors {

inline const std::string domain = "UUIdErrors";

Error literalCreationFailed(const std::string& component);
Error malformedUUId(const std::string& component, const std::string& text);
Error creationFailed(const std::string& component);
Error uuidIsNilFailed(const std::string& component);
Error uuidEqualFailed(const std::string& component);
Error uuidCompareFailed(const std::string& component);

} // namespace Korvid::UUIdErrors
