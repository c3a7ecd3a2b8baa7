/*
 * Supplies the destructor of KTL types and the text form their parameterised kinds share.
 */
#include "Korvid_KTLType.h"

#include "Korvid_StringHelper.h"

namespace Korvid {

KTLType::~KTLType() = default;

// Keyword "map" with parts "a" and "b" gives "map<a, b>"; a single part gets no comma.
std::string KTLType::composite(const std::string& keyword, const std::vector<std::string>& parts) {
    return keyword + "<" + StringHelper::join(parts, ", ") + ">";
}

} // namespace Korvid
