#include "Korvid_ValueUInt64.h"

#include "Korvid_TypeUInt64.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.ValueUInt64";
}

const std::string& ValueUInt64::component() { return kComponent; }

template class ValueScalar<ValueUInt64, uint64_t, TypeUInt64, TypeCode::UInt64>;

} // namespace Korvid
