// The base of every document opcode: its type and key, and the stream helpers for keys, paths and values.
#include "Korvid_ValueOpcode.h"

#include "Korvid_PathReader.h"
#include "Korvid_PathWriter.h"
#include "Korvid_Type.h"
#include "Korvid_TypeReader.h"
#include "Korvid_TypeWriter.h"
#include "Korvid_Value.h"
#include "Korvid_ValueReader.h"
#include "Korvid_ValueWriter.h"

namespace Korvid {

ValueOpcode::ValueOpcode(ValueOpcodeType type, const ValueOpcodeKey& key) : _type(type), _key(key) {}

ValueOpcode::~ValueOpcode() = default;

// The ids go out as attachment, instance, concept, the order in which readKey takes them back, so
// the two must change together. The hash stays out of the stream because the key's constructor
// derives it from the ids.
void ValueOpcode::writeKey(const std::shared_ptr<StreamWriting>& stream) const {
    stream->writeUUId(_key.attachmentRuntimeId());
    stream->writeUUId(_key.instanceId());
    stream->writeUUId(_key.conceptRuntimeId());
}

// Reading inside the constructor call's argument list would not do: C++ leaves the order in which
// arguments are evaluated open, and the ids could end up swapped.
ValueOpcodeKey ValueOpcode::readKey(const std::shared_ptr<StreamReading>& stream) {
    // Named steps: the order of the three reads is the layout's.
    const UUId attachmentRuntimeId = stream->readUUId();
    const UUId instanceId = stream->readUUId();
    const UUId conceptRuntimeId = stream->readUUId();
    return ValueOpcodeKey(attachmentRuntimeId, instanceId, conceptRuntimeId);
}

void ValueOpcode::writePath(const std::shared_ptr<StreamWriting>& stream, const std::shared_ptr<Path>& path) {
    PathWriter::write(path, stream);
}

std::shared_ptr<Path> ValueOpcode::readPath(const std::shared_ptr<StreamReading>& stream,
                                            const std::shared_ptr<Definitions>& definitions) {
    return PathReader::read(stream, definitions);
}

// The type has to come first, since readTypedValue needs it in hand before it can decode the bytes
// of the value. It is the type the value itself reports, not one declared by the field or
// container it came from.
void ValueOpcode::writeTypedValue(const std::shared_ptr<StreamWriting>& stream, const std::shared_ptr<Value>& value) {
    TypeWriter::write(value->type(), stream);
    ValueWriter::write(value, stream);
}

std::shared_ptr<Value> ValueOpcode::readTypedValue(const std::shared_ptr<StreamReading>& stream,
                                                   const std::shared_ptr<Definitions>& definitions) {
    const auto type = TypeReader::read(stream, definitions);
    return ValueReader::read(type, stream, definitions, false);
}

} // namespace Korvid
