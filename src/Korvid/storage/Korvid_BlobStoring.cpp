// The interface the flat and the commit database storages share; only its destructor lives here.
#include "Korvid_BlobStoring.h"

namespace Korvid {

BlobStoring::~BlobStoring() = default;

} // namespace Korvid
