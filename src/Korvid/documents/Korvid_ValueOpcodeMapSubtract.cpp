// The opcode that removes the entries of a set of keys from the map at a path.
#include "Korvid_ValueOpcodeMapSubtract.h"

#include "Korvid_Path.h"
#include "Korvid_ValueSet.h"

#include <utility>

namespace Korvid {

ValueOpcodeMapSubtract::ValueOpcodeMapSubtract(const ValueOpcodeKey& key, std::shared_ptr<Path> path,
                                               std::shared_ptr<ValueSet> value)
    : ValueOpcode(ValueOpcodeType::Map_Subtract, key), _path(std::move(path)), _value(std::move(value)) {}

std::shared_ptr<ValueOpcodeMapSubtract> ValueOpcodeMapSubtract::make(const ValueOpcodeKey& key,
                                                                     const std::shared_ptr<Path>& path,
                                                                     const std::shared_ptr<ValueSet>& value) {
    return std::make_shared<ValueOpcodeMapSubtract>(key, path->copy(), value->copy());
}

std::shared_ptr<ValueOpcodeMapSubtract> ValueOpcodeMapSubtract::read(const std::shared_ptr<StreamReading>& stream,
                                                                     const std::shared_ptr<Definitions>& definitions) {
    const ValueOpcodeKey key = readKey(stream);
    const auto path = readPath(stream, definitions);
    // The kind is checked once the whole value is read.
    const auto value = ValueSet::cast(readTypedValue(stream, definitions));
    // Made for this opcode alone: held as read, not copied again.
    return std::make_shared<ValueOpcodeMapSubtract>(key, path, value);
}

void ValueOpcodeMapSubtract::write(const std::shared_ptr<StreamWriting>& stream) const {
    writeKey(stream);
    writePath(stream, _path);
    writeTypedValue(stream, _value);
}

} // namespace Korvid
