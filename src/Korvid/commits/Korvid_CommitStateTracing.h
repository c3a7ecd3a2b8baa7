#pragma once

#include <memory>

namespace Korvid {

class Attachment;
class CommitStateTrace;
class ValueKey;

// A read that also tells which commit programs built the document and what
// each of their opcodes did.
class CommitStateTracing {
public:
    virtual ~CommitStateTracing();

    virtual std::shared_ptr<CommitStateTrace> trace(const std::shared_ptr<Attachment>& attachment,
                                                    const std::shared_ptr<ValueKey>& key) const = 0;

protected:
    CommitStateTracing() = default;
    CommitStateTracing(const CommitStateTracing&) = default;
    CommitStateTracing& operator=(const CommitStateTracing&) = default;
};

} // namespace Korvid
