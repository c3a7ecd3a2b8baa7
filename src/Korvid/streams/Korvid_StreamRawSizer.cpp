/*
 * Defines the factory that hands out shared raw-layout sizers.
 */
#include "Korvid_StreamRawSizer.h"

namespace Korvid {

std::shared_ptr<StreamRawSizer> StreamRawSizer::make() { return std::make_shared<StreamRawSizer>(); }

} // namespace Korvid
