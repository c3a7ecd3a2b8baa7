/*
 * Gives int16 values their component name and emits the scalar template's code for them, for other
 * files to link against.
 */
#include "Korvid_ValueInt16.h"

#include "Korvid_TypeInt16.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kValueInt16Component = "Korvid.ValueInt16";
}

const std::string& ValueInt16::component() { return kValueInt16Component; }

template class ValueScalar<ValueInt16, int16_t, TypeInt16, TypeCode::Int16>;

} // namespace Korvid
