#include "Korvid_ValueUInt8.h"

#include "Korvid_TypeUInt8.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kValueUInt8Component = "Korvid.ValueUInt8";
}

const std::string& ValueUInt8::component() { return kValueUInt8Component; }

template class ValueScalar<ValueUInt8, uint8_t, TypeUInt8, TypeCode::UInt8>;

} // namespace Korvid
