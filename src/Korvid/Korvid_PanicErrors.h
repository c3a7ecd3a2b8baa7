/*
 * Declares functions that return an Error for a type, code or state that a caller cannot handle;
 * the caller throws it, as DefinitionsMapper does in the default branches of its switches.
 */
#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {
class Type;
}

namespace Korvid::PanicErrors {

inline const std::string domain = "PanicErrors";

Error unhandledType(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type);
Error unhandledTypeCode(const std::string& component, const std::string& context, uint8_t typeCode);
Error unhandledOpcodeType(const std::string& component, const std::string& context, uint8_t opcodeType);
Error panic(const std::string& component, const std::string& context, const std::string& message);

} // namespace Korvid::PanicErrors
