// The raisers of base64 text that will not decode: a bad length, padding or character.
#include "Korvid_Base64Errors.h"

namespace Korvid::Base64Errors {

Error invalidLength(const std::string& component) {
    return Error::make(component, domain, Code::invalidLength, "Invalid base64 length!");
}

Error invalidPadding(const std::string& component) {
    return Error::make(component, domain, Code::invalidPadding, "Invalid padding in base64!");
}

Error invalidCharacter(const std::string& component) {
    return Error::make(component, domain, Code::invalidCharacter, "Invalid character in base64!");
}

} // namespace Korvid::Base64Errors
