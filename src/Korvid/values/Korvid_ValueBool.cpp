/*
 * Gives bool values their component name and emits the scalar template's code for them, for other
 * files to link against.
 */
#include "Korvid_ValueBool.h"

#include "Korvid_TypeBool.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kValueBoolComponent = "Korvid.ValueBool";
}

const std::string& ValueBool::component() { return kValueBoolComponent; }

template class ValueScalar<ValueBool, bool, TypeBool, TypeCode::Bool>;

} // namespace Korvid
