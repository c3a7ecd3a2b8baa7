#pragma once

#include "Korvid_StreamReading.h"
#include "Korvid_StreamWriting.h"
#include "Korvid_ValueOpcodeKey.h"
#include "Korvid_ValueOpcodeType.h"

#include <memory>

namespace Korvid {

class Definitions;
class Path;
class Value;

// One recorded mutation of one document. Immutable once made and shared by
// programs, lists and traces; consumers tell the kind by `type` and convert
// the pointer to the concrete class. Every kind owns copies of what it was
// made from, so later changes to the caller's containers never reach it.
class ValueOpcode {
public:
    ValueOpcode(ValueOpcodeType type, const ValueOpcodeKey& key);
    virtual ~ValueOpcode();

    ValueOpcode(const ValueOpcode&) = delete;
    ValueOpcode& operator=(const ValueOpcode&) = delete;

    // The payload, key first. The type byte is the list writer's to write.
    virtual void write(const std::shared_ptr<StreamWriting>& stream) const = 0;

    ValueOpcodeType type() const { return _type; }
    const ValueOpcodeKey& key() const { return _key; }

    void writeKey(const std::shared_ptr<StreamWriting>& stream) const;
    // The three ids; the hash is recomputed.
    static ValueOpcodeKey readKey(const std::shared_ptr<StreamReading>& stream);

protected:
    // The pieces the payloads are made of.
    static void writePath(const std::shared_ptr<StreamWriting>& stream, const std::shared_ptr<Path>& path);
    static std::shared_ptr<Path> readPath(const std::shared_ptr<StreamReading>& stream,
                                          const std::shared_ptr<Definitions>& definitions);
    // The value's own type, then the value.
    static void writeTypedValue(const std::shared_ptr<StreamWriting>& stream, const std::shared_ptr<Value>& value);
    static std::shared_ptr<Value> readTypedValue(const std::shared_ptr<StreamReading>& stream,
                                                 const std::shared_ptr<Definitions>& definitions);

private:
    const ValueOpcodeType _type;
    const ValueOpcodeKey _key;
};

} // namespace Korvid
