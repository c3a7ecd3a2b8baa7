// Feeds a value into a digest: its type's runtime id, then its StreamBinary form.
#include "Korvid_ValueHasher.h"

#include "Korvid_StreamHasher.h"
#include "Korvid_Type.h"
#include "Korvid_UUId.h"
#include "Korvid_Value.h"
#include "Korvid_ValueWriter.h"

namespace Korvid {

void ValueHasher::hash(const std::shared_ptr<Value>& value, const std::shared_ptr<Hashing>& hashing) {
    hashing->reset();
    const UUId::Bytes id = value->type()->runtimeId().bytes();
    hashing->update(id.data(), id.size());
    const std::shared_ptr<StreamWriting> hasher = StreamHasher::make(hashing);
    ValueWriter::write(value, *hasher);
}

} // namespace Korvid
