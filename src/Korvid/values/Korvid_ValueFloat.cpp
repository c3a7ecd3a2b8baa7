/*
 * Gives float values their component name and emits the scalar template's code for them, for other
 * files to link against.
 */
#include "Korvid_ValueFloat.h"

#include "Korvid_TypeFloat.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kValueFloatComponent = "Korvid.ValueFloat";
}

const std::string& ValueFloat::component() { return kValueFloatComponent; }

template class ValueScalar<ValueFloat, float, TypeFloat, TypeCode::Float>;

} // namespace Korvid
