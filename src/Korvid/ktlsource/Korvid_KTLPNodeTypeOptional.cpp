#include "Korvid_KTLPNodeTypeOptional.h"

#include "Korvid_KTLKeywords.h"

namespace Korvid::KTLP {

std::string NodeTypeOptional::kind() const { return KTLKeywords::optionalKeyword; }

} // namespace Korvid::KTLP
