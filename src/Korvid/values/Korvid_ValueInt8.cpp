/*
 * Gives int8 values their component name and emits the scalar template's code for them, for other
 * files to link against.
 */
#include "Korvid_ValueInt8.h"

#include "Korvid_TypeInt8.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kValueInt8Component = "Korvid.ValueInt8";
}

const std::string& ValueInt8::component() { return kValueInt8Component; }

template class ValueScalar<ValueInt8, int8_t, TypeInt8, TypeCode::Int8>;

} // namespace Korvid
