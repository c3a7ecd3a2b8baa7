#pragma once

#include "Korvid_UUId.h"
#include "Korvid_ValueOpcode.h"

#include <memory>

namespace Korvid {

class Definitions;
class Path;

// Inserts a new position, holding no value, before another in the xarray at the path.
class ValueOpcodeXArrayInsert : public ValueOpcode {
public:
    // Holds the pointers as given; make is the way to build one.
    ValueOpcodeXArrayInsert(const ValueOpcodeKey& key, std::shared_ptr<Path> path, const UUId& beforePosition,
                            const UUId& position);

    // Holds copies of the arguments; checks nothing.
    static std::shared_ptr<ValueOpcodeXArrayInsert> make(const ValueOpcodeKey& key, const std::shared_ptr<Path>& path,
                                                         const UUId& beforePosition, const UUId& position);
    // The payload after the type byte.
    static std::shared_ptr<ValueOpcodeXArrayInsert> read(const std::shared_ptr<StreamReading>& stream,
                                                         const std::shared_ptr<Definitions>& definitions);

    void write(const std::shared_ptr<StreamWriting>& stream) const override;

    const std::shared_ptr<Path>& path() const { return _path; }
    const UUId& beforePosition() const { return _beforePosition; }
    const UUId& position() const { return _position; }

private:
    const std::shared_ptr<Path> _path;
    const UUId _beforePosition;
    const UUId _position;
};

} // namespace Korvid
