#pragma once

#include "Korvid_UUId.h"
#include "Korvid_ValueOpcode.h"

#include <memory>

namespace Korvid {

class Definitions;
class Path;
class Value;

// Stores a value at a position of the xarray at the path.
class ValueOpcodeXArrayUpdate : public ValueOpcode {
public:
    // Holds the pointers as given; make is the way to build one.
    ValueOpcodeXArrayUpdate(const ValueOpcodeKey& key, std::shared_ptr<Path> path, const UUId& position,
                            std::shared_ptr<Value> value);

    // Holds copies of the arguments; checks nothing.
    static std::shared_ptr<ValueOpcodeXArrayUpdate> make(const ValueOpcodeKey& key, const std::shared_ptr<Path>& path,
                                                         const UUId& position, const std::shared_ptr<Value>& value);
    // The payload after the type byte.
    static std::shared_ptr<ValueOpcodeXArrayUpdate> read(const std::shared_ptr<StreamReading>& stream,
                                                         const std::shared_ptr<Definitions>& definitions);

    void write(const std::shared_ptr<StreamWriting>& stream) const override;

    const std::shared_ptr<Path>& path() const { return _path; }
    const UUId& position() const { return _position; }
    const std::shared_ptr<Value>& value() const { return _value; }

private:
    const std::shared_ptr<Path> _path;
    const UUId _position;
    const std::shared_ptr<Value> _value;
};

} // namespace Korvid
