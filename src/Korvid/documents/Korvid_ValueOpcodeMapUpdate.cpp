// The opcode that writes entries over keys the map at a path already holds.
#include "Korvid_ValueOpcodeMapUpdate.h"

#include "Korvid_Path.h"
#include "Korvid_ValueMap.h"

#include <utility>

namespace Korvid {

ValueOpcodeMapUpdate::ValueOpcodeMapUpdate(const ValueOpcodeKey& key, std::shared_ptr<Path> path,
                                           std::shared_ptr<ValueMap> value)
    : ValueOpcode(ValueOpcodeType::Map_Update, key), _path(std::move(path)), _value(std::move(value)) {}

std::shared_ptr<ValueOpcodeMapUpdate> ValueOpcodeMapUpdate::make(const ValueOpcodeKey& key,
                                                                 const std::shared_ptr<Path>& path,
                                                                 const std::shared_ptr<ValueMap>& value) {
    return std::make_shared<ValueOpcodeMapUpdate>(key, path->copy(), value->copy());
}

std::shared_ptr<ValueOpcodeMapUpdate> ValueOpcodeMapUpdate::read(const std::shared_ptr<StreamReading>& stream,
                                                                 const std::shared_ptr<Definitions>& definitions) {
    const ValueOpcodeKey key = readKey(stream);
    const auto path = readPath(stream, definitions);
    // The kind is checked once the whole value is read.
    const auto value = ValueMap::cast(readTypedValue(stream, definitions));
    // Made for this opcode alone: held as read, not copied again.
    return std::make_shared<ValueOpcodeMapUpdate>(key, path, value);
}

void ValueOpcodeMapUpdate::write(const std::shared_ptr<StreamWriting>& stream) const {
    writeKey(stream);
    writePath(stream, _path);
    writeTypedValue(stream, _value);
}

} // namespace Korvid
