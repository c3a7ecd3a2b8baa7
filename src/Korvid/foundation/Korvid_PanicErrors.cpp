// The raisers of states that cannot happen: unhandled types, type codes and opcode types, panics.
#include "Korvid_PanicErrors.h"

#include "Korvid_StringHelper.h"

namespace Korvid::PanicErrors {

// The unhandledType template ends here after calling representation() through its pointer, so the
// template needs a non-null type. This function takes plain text and needs no type object.
Error unhandledTypeText(const std::string& component, const std::string& context, const std::string& type) {
    return Error::make(component, domain, Code::unhandledTypeText,
                       "Panic: unhandled type " + type + " [" + context + "].");
}

Error unhandledTypeCode(const std::string& component, const std::string& context, uint8_t typeCode) {
    return Error::make(component, domain, Code::unhandledTypeCode,
                       "Panic: unhandled type code " + StringHelper::typeCodeName(typeCode) + " [" + context + "].");
}

// The opcode type is printed as a decimal number, not named: 7 in context "run" gives "Panic:
// unhandled opcode type 7 [run].".
Error unhandledOpcodeType(const std::string& component, const std::string& context, uint8_t opcodeType) {
    return Error::make(component, domain, Code::unhandledOpcodeType,
                       "Panic: unhandled opcode type " + std::to_string(static_cast<unsigned>(opcodeType)) + " [" +
                           context + "].");
}

// The prefix, the context and the final full stop are added here, so the message should carry none
// of them: "empty stack" in "run" gives "Panic: empty stack [run].".
Error panic(const std::string& component, const std::string& context, const std::string& message) {
    return Error::make(component, domain, Code::panic, "Panic: " + message + " [" + context + "].");
}

} // namespace Korvid::PanicErrors
