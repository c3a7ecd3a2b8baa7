// The opcode that stores a value at a position of the xarray at a path.
#include "Korvid_ValueOpcodeXArrayUpdate.h"

#include "Korvid_Path.h"
#include "Korvid_Value.h"

#include <utility>

namespace Korvid {

// Moves both pointers in without copying, so the caller decides whether they are shared: make
// passes copies, read passes the objects it has just built.
ValueOpcodeXArrayUpdate::ValueOpcodeXArrayUpdate(const ValueOpcodeKey& key, std::shared_ptr<Path> path,
                                                 const UUId& position, std::shared_ptr<Value> value)
    : ValueOpcode(ValueOpcodeType::XArray_Update, key), _path(std::move(path)), _position(position),
      _value(std::move(value)) {}

std::shared_ptr<ValueOpcodeXArrayUpdate> ValueOpcodeXArrayUpdate::make(const ValueOpcodeKey& key,
                                                                       const std::shared_ptr<Path>& path,
                                                                       const UUId& position,
                                                                       const std::shared_ptr<Value>& value) {
    // The path is copied through its own pointer and so must not be null, while the value goes
    // through the static Value::copy.
    return std::make_shared<ValueOpcodeXArrayUpdate>(key, path->copy(), position, Value::copy(value));
}

std::shared_ptr<ValueOpcodeXArrayUpdate>
ValueOpcodeXArrayUpdate::read(const std::shared_ptr<StreamReading>& stream,
                              const std::shared_ptr<Definitions>& definitions) {
    // The stream holds key, path, position and value in that order, the same as in write; each
    // read starts where the one before it stopped.
    const ValueOpcodeKey key = readKey(stream);
    const auto path = readPath(stream, definitions);
    const UUId position = stream->readUUId();
    // Any kind of value is accepted here, unlike in ValueOpcodeSetUnion::read, which casts the
    // result to a set.
    const auto value = readTypedValue(stream, definitions);
    // Made for this opcode alone: held as read, not copied again.
    return std::make_shared<ValueOpcodeXArrayUpdate>(key, path, position, value);
}

// The value goes last, through writeTypedValue, the counterpart of the readTypedValue call in
// read.
void ValueOpcodeXArrayUpdate::write(const std::shared_ptr<StreamWriting>& stream) const {
    writeKey(stream);
    writePath(stream, _path);
    stream->writeUUId(_position);
    writeTypedValue(stream, _value);
}

} // namespace Korvid
