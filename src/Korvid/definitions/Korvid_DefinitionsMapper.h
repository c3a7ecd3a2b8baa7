#pragma once

#include "Korvid_StreamEncoding.h"
#include "Korvid_UUId.h"

#include <map>
#include <memory>

namespace Korvid {

class Attachment;
class Definitions;
class Type;
class Value;

// Carries types, values and attachments from one registry (the source) over
// to another (the target) whose declarations have the same names, though not
// necessarily the same runtime ids or contents. Declarations are paired by
// name once, when the mapper is made. A development tool.
class DefinitionsMapper {
    struct Private {};

public:
    // What `value` writes into: the encoder and its own copy of the type map.
    struct WriterState {
        std::shared_ptr<StreamEncoding> encoder;
        std::map<UUId, UUId> typeMap;
    };

    DefinitionsMapper(Private, std::shared_ptr<Definitions> source, std::shared_ptr<Definitions> target);

    // Throws std::logic_error ("concept not found " + name, ...) when a source
    // declaration has no namesake in the target.
    static std::shared_ptr<DefinitionsMapper> make(const std::shared_ptr<Definitions>& source,
                                                   const std::shared_ptr<Definitions>& target);

    const std::shared_ptr<Definitions>& source() const { return _source; }
    const std::shared_ptr<Definitions>& target() const { return _target; }

    // The target's type of the same shape; constructed kinds are made anew.
    // A declared type the source does not hold throws std::out_of_range.
    std::shared_ptr<Type> type(const std::shared_ptr<Type>& type) const;
    // The value re-read as the mapped type against the target.
    std::shared_ptr<Value> value(const std::shared_ptr<Value>& value) const;
    std::shared_ptr<Attachment> attachment(const std::shared_ptr<Attachment>& attachment) const;

    // The value stream layout, with keys written with the target's concept id
    // and the type inside an any written as its mapped type.
    void writeValue(WriterState& state, const std::shared_ptr<Value>& value) const;

private:
    void mapTypes();
    void mapAttachments();

    std::shared_ptr<Definitions> _source;
    std::shared_ptr<Definitions> _target;
    std::map<UUId, UUId> _typeMap;
    std::map<UUId, UUId> _attachmentMap;
};

} // namespace Korvid
