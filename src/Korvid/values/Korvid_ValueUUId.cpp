#include "Korvid_ValueUUId.h"

#include "Korvid_TypeUUId.h"
#include "Korvid_ValueScalarImpl.h"

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.ValueUUId";
}

const std::string& ValueUUId::component() { return kComponent; }

template class ValueScalar<ValueUUId, UUId, TypeUUId, TypeCode::UUId>;

} // namespace Korvid
