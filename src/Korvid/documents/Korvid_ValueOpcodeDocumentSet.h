#pragma once

#include "Korvid_ValueOpcode.h"

#include <memory>

namespace Korvid {

class Definitions;
class Value;

// Replaces the whole document, or creates it.
class ValueOpcodeDocumentSet : public ValueOpcode {
public:
    // Holds the pointers as given; make is the way to build one.
    ValueOpcodeDocumentSet(const ValueOpcodeKey& key, std::shared_ptr<Value> value);

    // Holds copies of the arguments; checks nothing.
    static std::shared_ptr<ValueOpcodeDocumentSet> make(const ValueOpcodeKey& key, const std::shared_ptr<Value>& value);
    // The payload after the type byte.
    static std::shared_ptr<ValueOpcodeDocumentSet> read(const std::shared_ptr<StreamReading>& stream,
                                                        const std::shared_ptr<Definitions>& definitions);

    void write(const std::shared_ptr<StreamWriting>& stream) const override;

    const std::shared_ptr<Value>& value() const { return _value; }

private:
    const std::shared_ptr<Value> _value;
};

} // namespace Korvid
