#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid::PanicErrors {

inline const std::string domain = "PanicErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    unhandledTypeText = 0,
    unhandledTypeCode = 1,
    unhandledOpcodeType = 2,
    panic = 10,
};

// The message of unhandledType, given the type's representation.
Error unhandledTypeText(const std::string& component, const std::string& context, const std::string& type);
// A template, so that this foundation header needs no type class: the caller
// holds the type and knows its class.
template <class T>
Error unhandledType(const std::string& component, const std::string& context, const std::shared_ptr<T>& type) {
    return unhandledTypeText(component, context, type->representation());
}
// The code is named by StringHelper::typeCodeName.
Error unhandledTypeCode(const std::string& component, const std::string& context, uint8_t typeCode);
Error unhandledOpcodeType(const std::string& component, const std::string& context, uint8_t opcodeType);
Error panic(const std::string& component, const std::string& context, const std::string& message);

} // namespace Korvid::PanicErrors
