#include "Korvid_ValueUInt32.h"

#include "Korvid_TypeUInt32.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kValueUInt32Component = "Korvid.ValueUInt32";
}

const std::string& ValueUInt32::component() { return kValueUInt32Component; }

template class ValueScalar<ValueUInt32, uint32_t, TypeUInt32, TypeCode::UInt32>;

} // namespace Korvid
