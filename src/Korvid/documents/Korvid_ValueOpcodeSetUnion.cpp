// The opcode that adds elements to the set at a path.
#include "Korvid_ValueOpcodeSetUnion.h"

#include "Korvid_Path.h"
#include "Korvid_ValueSet.h"

#include <utility>

namespace Korvid {

ValueOpcodeSetUnion::ValueOpcodeSetUnion(const ValueOpcodeKey& key, std::shared_ptr<Path> path,
                                         std::shared_ptr<ValueSet> value)
    : ValueOpcode(ValueOpcodeType::Set_Union, key), _path(std::move(path)), _value(std::move(value)) {}

std::shared_ptr<ValueOpcodeSetUnion> ValueOpcodeSetUnion::make(const ValueOpcodeKey& key,
                                                               const std::shared_ptr<Path>& path,
                                                               const std::shared_ptr<ValueSet>& value) {
    return std::make_shared<ValueOpcodeSetUnion>(key, path->copy(), value->copy());
}

std::shared_ptr<ValueOpcodeSetUnion> ValueOpcodeSetUnion::read(const std::shared_ptr<StreamReading>& stream,
                                                               const std::shared_ptr<Definitions>& definitions) {
    const ValueOpcodeKey key = readKey(stream);
    const auto path = readPath(stream, definitions);
    // The kind is checked once the whole value is read.
    const auto value = ValueSet::cast(readTypedValue(stream, definitions));
    // Made for this opcode alone: held as read, not copied again.
    return std::make_shared<ValueOpcodeSetUnion>(key, path, value);
}

void ValueOpcodeSetUnion::write(const std::shared_ptr<StreamWriting>& stream) const {
    writeKey(stream);
    writePath(stream, _path);
    writeTypedValue(stream, _value);
}

} // namespace Korvid
