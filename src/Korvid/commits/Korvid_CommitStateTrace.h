#pragma once

#include "Korvid_CommitStateTraceProgram.h"

#include <memory>
#include <vector>

namespace Korvid {

class Attachment;
class ValueKey;
class ValueOptional;

// A traced read: the document it produced (nil when no enabled program sets
// it) and every program holding opcodes for it that was replayed, oldest
// first. Holds the caller's attachment and key, shared. Immutable.
class CommitStateTrace {
    struct Private {
        explicit Private() = default;
    };

public:
    using Programs = std::vector<std::shared_ptr<CommitStateTraceProgram>>;

    CommitStateTrace(Private, std::shared_ptr<Attachment>&& attachment, std::shared_ptr<ValueKey>&& key,
                     std::shared_ptr<ValueOptional>&& value, Programs&& programs);

    static std::shared_ptr<CommitStateTrace> make(std::shared_ptr<Attachment> attachment,
                                                  std::shared_ptr<ValueKey> key,
                                                  std::shared_ptr<ValueOptional> value, Programs programs);

    const std::shared_ptr<Attachment>& attachment() const { return _attachment; }
    const std::shared_ptr<ValueKey>& key() const { return _key; }
    const std::shared_ptr<ValueOptional>& value() const { return _value; }
    const Programs& programs() const { return _programs; }

private:
    const std::shared_ptr<Attachment> _attachment;
    const std::shared_ptr<ValueKey> _key;
    const std::shared_ptr<ValueOptional> _value;
    const Programs _programs;
};

} // namespace Korvid
