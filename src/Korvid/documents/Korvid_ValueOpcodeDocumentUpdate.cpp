// The opcode that writes a value at a place inside a document.
#include "Korvid_ValueOpcodeDocumentUpdate.h"

#include "Korvid_Path.h"
#include "Korvid_Value.h"

#include <utility>

namespace Korvid {

ValueOpcodeDocumentUpdate::ValueOpcodeDocumentUpdate(const ValueOpcodeKey& key, std::shared_ptr<Path> path,
                                                     std::shared_ptr<Value> value)
    : ValueOpcode(ValueOpcodeType::Document_Update, key), _path(std::move(path)), _value(std::move(value)) {}

// The path is copied through the pointer, so it must not be null, even for an update at the root.
// With both copies taken here, a caller may go on extending its path or editing its value after
// the call.
std::shared_ptr<ValueOpcodeDocumentUpdate> ValueOpcodeDocumentUpdate::make(const ValueOpcodeKey& key,
                                                                           const std::shared_ptr<Path>& path,
                                                                           const std::shared_ptr<Value>& value) {
    return std::make_shared<ValueOpcodeDocumentUpdate>(key, path->copy(), Value::copy(value));
}

std::shared_ptr<ValueOpcodeDocumentUpdate>
ValueOpcodeDocumentUpdate::read(const std::shared_ptr<StreamReading>& stream,
                                const std::shared_ptr<Definitions>& definitions) {
    // Key, path, then typed value: the reads mirror write step by step. Nothing shown here marks
    // where one piece ends, so a changed order would make each later read start at the wrong
    // bytes.
    const ValueOpcodeKey key = readKey(stream);
    const auto path = readPath(stream, definitions);
    const auto value = readTypedValue(stream, definitions);
    // Made for this opcode alone: held as read, not copied again.
    return std::make_shared<ValueOpcodeDocumentUpdate>(key, path, value);
}

void ValueOpcodeDocumentUpdate::write(const std::shared_ptr<StreamWriting>& stream) const {
    writeKey(stream);
    writePath(stream, _path);
    writeTypedValue(stream, _value);
}

} // namespace Korvid
