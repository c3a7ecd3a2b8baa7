#include "Korvid_KTLLiteral.h"

namespace Korvid {

KTLLiteral::~KTLLiteral() = default;

} // namespace Korvid
