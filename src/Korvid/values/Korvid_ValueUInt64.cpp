#include "Korvid_ValueUInt64.h"

#include "Korvid_TypeUInt64.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kValueUInt64Component = "Korvid.ValueUInt64";
}

const std::string& ValueUInt64::component() { return kValueUInt64Component; }

template class ValueScalar<ValueUInt64, uint64_t, TypeUInt64, TypeCode::UInt64>;

} // namespace Korvid
