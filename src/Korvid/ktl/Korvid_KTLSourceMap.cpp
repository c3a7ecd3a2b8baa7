/*
 * Creates source maps, a new and separate one on each call.
 */
#include "Korvid_KTLSourceMap.h"

namespace Korvid {

std::shared_ptr<KTLSourceMap> KTLSourceMap::make() { return std::make_shared<KTLSourceMap>(Private()); }

} // namespace Korvid
