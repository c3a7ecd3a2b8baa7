// The names of the type codes (the KTL keywords of the kinds) and the visits' panic.
#include "Korvid_TypeCode.h"

#include "Korvid_PanicErrors.h"
#include "Korvid_TypeVisit.h"

namespace Korvid {

std::string typeCodeName(uint8_t code) {
    const std::string* keyword = typeKindKeyword(static_cast<TypeCode>(code));
    return keyword ? *keyword : "???";
}

void typeKindOutsideTable(const char* visit, uint8_t code) {
    throw PanicErrors::unhandledTypeCode("Korvid.TypeKinds", visit, typeCodeName(code));
}

} // namespace Korvid
