// The opcode that inserts a new, empty position before another in the xarray at a path.
#include "Korvid_ValueOpcodeXArrayInsert.h"

#include "Korvid_Path.h"

#include <utility>

namespace Korvid {

// The base class is given the fixed kind XArray_Insert, which is what type() must report for
// ValueProcessorRules to cast back to this class.
ValueOpcodeXArrayInsert::ValueOpcodeXArrayInsert(const ValueOpcodeKey& key, std::shared_ptr<Path> path,
                                                 const UUId& beforePosition, const UUId& position)
    : ValueOpcode(ValueOpcodeType::XArray_Insert, key), _path(std::move(path)), _beforePosition(beforePosition),
      _position(position) {}

std::shared_ptr<ValueOpcodeXArrayInsert> ValueOpcodeXArrayInsert::make(const ValueOpcodeKey& key,
                                                                       const std::shared_ptr<Path>& path,
                                                                       const UUId& beforePosition,
                                                                       const UUId& position) {
    // The path is dereferenced for its copy, so it must not be null; the constructor then takes
    // over that copy.
    return std::make_shared<ValueOpcodeXArrayInsert>(key, path->copy(), beforePosition, position);
}

std::shared_ptr<ValueOpcodeXArrayInsert>
ValueOpcodeXArrayInsert::read(const std::shared_ptr<StreamReading>& stream,
                              const std::shared_ptr<Definitions>& definitions) {
    // The reads follow the order of write: key, path, beforePosition, position. The two ids have
    // the same type, so swapping them would still compile but insert the wrong way round.
    const ValueOpcodeKey key = readKey(stream);
    const auto path = readPath(stream, definitions);
    const UUId beforePosition = stream->readUUId();
    const UUId position = stream->readUUId();
    // Going through make copies the freshly read path once more.
    return make(key, path, beforePosition, position);
}

// The type byte is not written here; ValueOpcodeWriter puts it out just before this call.
void ValueOpcodeXArrayInsert::write(const std::shared_ptr<StreamWriting>& stream) const {
    writeKey(stream);
    writePath(stream, _path);
    stream->writeUUId(_beforePosition);
    stream->writeUUId(_position);
}

} // namespace Korvid
