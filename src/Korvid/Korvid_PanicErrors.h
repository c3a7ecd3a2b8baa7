#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <string>

namespace Korvid::PanicErrors {

inline const std::string domain = "PanicErrors";

Error unhandledTypeCode(const std::string& component, const std::string& context, uint8_t typeCode);
Error unhandledOpcodeType(const std::string& component, const std::string& context, uint8_t opcodeType);
Error panic(const std::string& component, const std::string& context, const std::string& message);

} // namespace Korvid::PanicErrors
