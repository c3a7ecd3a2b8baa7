/*
 * Gives int64 values their component name and emits the scalar template's code for them, for other
 * files to link against.
 */
#include "Korvid_ValueInt64.h"

#include "Korvid_TypeInt64.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kValueInt64Component = "Korvid.ValueInt64";
}

const std::string& ValueInt64::component() { return kValueInt64Component; }

template class ValueScalar<ValueInt64, int64_t, TypeInt64, TypeCode::Int64>;

} // namespace Korvid
