// The opcode that erases the value at a position of the xarray at a path; the position stays.
#include "Korvid_ValueOpcodeXArrayRemove.h"

#include "Korvid_Path.h"

#include <utility>

namespace Korvid {

// Takes only a position and no value: the kind XArray_Remove and the id say all there is to
// replay.
ValueOpcodeXArrayRemove::ValueOpcodeXArrayRemove(const ValueOpcodeKey& key, std::shared_ptr<Path> path,
                                                 const UUId& position)
    : ValueOpcode(ValueOpcodeType::XArray_Remove, key), _path(std::move(path)), _position(position) {}

std::shared_ptr<ValueOpcodeXArrayRemove>
ValueOpcodeXArrayRemove::make(const ValueOpcodeKey& key, const std::shared_ptr<Path>& path, const UUId& position) {
    // The opcode holds the copy, not the caller's path, which must not be null.
    return std::make_shared<ValueOpcodeXArrayRemove>(key, path->copy(), position);
}

std::shared_ptr<ValueOpcodeXArrayRemove>
ValueOpcodeXArrayRemove::read(const std::shared_ptr<StreamReading>& stream,
                              const std::shared_ptr<Definitions>& definitions) {
    // Key, path and position come in the order write puts them; the type byte has already been
    // consumed by ValueOpcodeReader::readOpcode, which chose this method by it.
    const ValueOpcodeKey key = readKey(stream);
    const auto path = readPath(stream, definitions);
    const UUId position = stream->readUUId();
    return make(key, path, position);
}

// Any change to the order or content here needs the same change in read, and alters the bytes that
// commit ids hash.
void ValueOpcodeXArrayRemove::write(const std::shared_ptr<StreamWriting>& stream) const {
    writeKey(stream);
    writePath(stream, _path);
    stream->writeUUId(_position);
}

} // namespace Korvid
