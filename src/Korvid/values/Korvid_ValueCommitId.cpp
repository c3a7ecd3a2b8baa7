/*
 * Gives commit_id values their component name and emits the scalar template's code for them, for
 * other files to link against.
 */
#include "Korvid_ValueCommitId.h"

#include "Korvid_TypeCommitId.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kValueCommitIdComponent = "Korvid.ValueCommitId";
}

const std::string& ValueCommitId::component() { return kValueCommitIdComponent; }

template class ValueScalar<ValueCommitId, CommitId, TypeCommitId, TypeCode::CommitId>;

} // namespace Korvid
