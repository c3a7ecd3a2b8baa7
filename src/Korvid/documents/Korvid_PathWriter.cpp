// Writes a path to a stream as one vector<any>: per component its kind, then its value.
#include "Korvid_PathWriter.h"

#include "Korvid_Path.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueWriter.h"

namespace Korvid {

void PathWriter::write(const std::shared_ptr<Path>& path, StreamWriting& stream) {
    auto vector = ValueVector::make(TypeVector::vectorOfAny(), false, nullptr);
    for (const auto& component : path->components()) {
        vector->append(ValueAny::make(ValueUInt8::make(static_cast<uint8_t>(component->type()))));
        vector->append(ValueAny::make(component->value()));
    }
    ValueWriter::write(vector, stream);
}

} // namespace Korvid
