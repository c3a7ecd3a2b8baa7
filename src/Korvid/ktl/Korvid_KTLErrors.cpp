// The raisers of the KTL model's own failures: its stream layout, its keyword lookup, its source helpers.
#include "Korvid_KTLErrors.h"

namespace Korvid::KTLErrors {

namespace {

std::string whereInKTLErrors(const std::string& context) { return " [" + context + "]."; }

} // namespace

Error unhandledType(const std::string& component, const std::string& context, const std::string& type) {
    return Error::make(component, domain, Code::unhandledType, "Unhandled type " + type + whereInKTLErrors(context));
}

Error unknownValueForType(const std::string& component, const std::string& context, const std::string& type) {
    return Error::make(component, domain, Code::unknownValueForType, "Unknown value for type " + type + whereInKTLErrors(context));
}

Error notATypeReference(const std::string& component, const std::string& context) {
    return Error::make(component, domain, Code::notATypeReference, "the type is not a TypeReference" + whereInKTLErrors(context));
}

Error unknownPrimitiveType(const std::string& component, const std::string& context, const std::string& name) {
    return Error::make(component, domain, Code::unknownPrimitiveType,
                       "Unknown primitive type " + name + whereInKTLErrors(context));
}

Error nestedTooDeep(const std::string& component, const std::string& context, const std::string& what,
                    uint64_t maximum) {
    return Error::make(component, domain, Code::nestedTooDeep,
                       "the " + what + " nests deeper than " + std::to_string(maximum) + " levels" + whereInKTLErrors(context));
}

Error missingRuntimeId(const std::string& component, const std::string& context, const std::string& kind,
                       const std::string& name) {
    return Error::make(component, domain, Code::missingRuntimeId,
                       "missing runtimeId for " + kind + " " + name + whereInKTLErrors(context));
}

Error unhandledLiteral(const std::string& component, const std::string& context, const std::string& literal) {
    return Error::make(component, domain, Code::unhandledLiteral, "Unhandled literal for " + literal + whereInKTLErrors(context));
}

Error noSuchPath(const std::string& component, const std::string& context, const std::filesystem::path& path) {
    return Error::make(component, domain, Code::noSuchPath, "no such path " + path.native() + whereInKTLErrors(context));
}

} // namespace Korvid::KTLErrors
