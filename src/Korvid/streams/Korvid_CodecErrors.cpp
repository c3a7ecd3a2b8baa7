// The raiser of a codec name that no codec answers to.
#include "Korvid_CodecErrors.h"

namespace Korvid::CodecErrors {

Error unknownCodec(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::unknownCodec, "unknown codec named " + name + ".");
}

} // namespace Korvid::CodecErrors
