#include "Korvid_ValueUUId.h"

#include "Korvid_TypeUUId.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kValueUUIdComponent = "Korvid.ValueUUId";
}

const std::string& ValueUUId::component() { return kValueUUIdComponent; }

template class ValueScalar<ValueUUId, UUId, TypeUUId, TypeCode::UUId>;

} // namespace Korvid
