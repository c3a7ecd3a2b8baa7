// The opcode that writes entries into the map at a path, replacing keys already there.
#include "Korvid_ValueOpcodeMapUnion.h"

#include "Korvid_Path.h"
#include "Korvid_ValueMap.h"

#include <utility>

namespace Korvid {

ValueOpcodeMapUnion::ValueOpcodeMapUnion(const ValueOpcodeKey& key, std::shared_ptr<Path> path,
                                         std::shared_ptr<ValueMap> value)
    : ValueOpcode(ValueOpcodeType::Map_Union, key), _path(std::move(path)), _value(std::move(value)) {}

std::shared_ptr<ValueOpcodeMapUnion> ValueOpcodeMapUnion::make(const ValueOpcodeKey& key,
                                                               const std::shared_ptr<Path>& path,
                                                               const std::shared_ptr<ValueMap>& value) {
    return std::make_shared<ValueOpcodeMapUnion>(key, path->copy(), value->copy());
}

std::shared_ptr<ValueOpcodeMapUnion> ValueOpcodeMapUnion::read(const std::shared_ptr<StreamReading>& stream,
                                                               const std::shared_ptr<Definitions>& definitions) {
    const ValueOpcodeKey key = readKey(stream);
    const auto path = readPath(stream, definitions);
    // The kind is checked once the whole value is read.
    const auto value = ValueMap::cast(readTypedValue(stream, definitions));
    // Made for this opcode alone: held as read, not copied again.
    return std::make_shared<ValueOpcodeMapUnion>(key, path, value);
}

void ValueOpcodeMapUnion::write(const std::shared_ptr<StreamWriting>& stream) const {
    writeKey(stream);
    writePath(stream, _path);
    writeTypedValue(stream, _value);
}

} // namespace Korvid
