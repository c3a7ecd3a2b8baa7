#include "Korvid_ValueUInt16.h"

#include "Korvid_TypeUInt16.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kValueUInt16Component = "Korvid.ValueUInt16";
}

const std::string& ValueUInt16::component() { return kValueUInt16Component; }

template class ValueScalar<ValueUInt16, uint16_t, TypeUInt16, TypeCode::UInt16>;

} // namespace Korvid
