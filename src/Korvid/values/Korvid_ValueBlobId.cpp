/*
 * Gives blob_id values their component name and emits the scalar template's code for them, for
 * other files to link against.
 */
#include "Korvid_ValueBlobId.h"

#include "Korvid_TypeBlobId.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kValueBlobIdComponent = "Korvid.ValueBlobId";
}

const std::string& ValueBlobId::component() { return kValueBlobIdComponent; }

template class ValueScalar<ValueBlobId, BlobId, TypeBlobId, TypeCode::BlobId>;

} // namespace Korvid
