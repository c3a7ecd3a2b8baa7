#include "Korvid_BlobStoring.h"

namespace Korvid {

BlobStoring::~BlobStoring() = default;

} // namespace Korvid
