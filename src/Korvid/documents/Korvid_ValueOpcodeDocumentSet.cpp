// The opcode that replaces a whole document, or creates it.
#include "Korvid_ValueOpcodeDocumentSet.h"

#include "Korvid_Value.h"

#include <utility>

namespace Korvid {

ValueOpcodeDocumentSet::ValueOpcodeDocumentSet(const ValueOpcodeKey& key, std::shared_ptr<Value> value)
    : ValueOpcode(ValueOpcodeType::Document_Set, key), _value(std::move(value)) {}

std::shared_ptr<ValueOpcodeDocumentSet> ValueOpcodeDocumentSet::make(const ValueOpcodeKey& key,
                                                                     const std::shared_ptr<Value>& value) {
    return std::make_shared<ValueOpcodeDocumentSet>(key, Value::copy(value));
}

std::shared_ptr<ValueOpcodeDocumentSet> ValueOpcodeDocumentSet::read(const std::shared_ptr<StreamReading>& stream,
                                                                     const std::shared_ptr<Definitions>& definitions) {
    const ValueOpcodeKey key = readKey(stream);
    const auto value = readTypedValue(stream, definitions);
    // Made for this opcode alone: held as read, not copied again.
    return std::make_shared<ValueOpcodeDocumentSet>(key, value);
}

void ValueOpcodeDocumentSet::write(const std::shared_ptr<StreamWriting>& stream) const {
    writeKey(stream);
    writeTypedValue(stream, _value);
}

} // namespace Korvid
