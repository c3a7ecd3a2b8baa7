/*
 * Gives double values their component name and emits the scalar template's code for them, for
 * other files to link against.
 */
#include "Korvid_ValueDouble.h"

#include "Korvid_TypeDouble.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kValueDoubleComponent = "Korvid.ValueDouble";
}

const std::string& ValueDouble::component() { return kValueDoubleComponent; }

template class ValueScalar<ValueDouble, double, TypeDouble, TypeCode::Double>;

} // namespace Korvid
