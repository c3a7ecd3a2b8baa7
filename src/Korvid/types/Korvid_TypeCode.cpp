// The names of the type codes: the KTL keywords of the kinds.
#include "Korvid_TypeCode.h"

#include "Korvid_TypeVisit.h"

namespace Korvid {

std::string typeCodeName(uint8_t code) {
    const std::string* keyword = typeKindKeyword(static_cast<TypeCode>(code));
    return keyword ? *keyword : "???";
}

} // namespace Korvid
