/*
 * Gives int32 values their component name and emits the scalar template's code for them, for other
 * files to link against.
 */
#include "Korvid_ValueInt32.h"

#include "Korvid_TypeInt32.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kValueInt32Component = "Korvid.ValueInt32";
}

const std::string& ValueInt32::component() { return kValueInt32Component; }

template class ValueScalar<ValueInt32, int32_t, TypeInt32, TypeCode::Int32>;

} // namespace Korvid
