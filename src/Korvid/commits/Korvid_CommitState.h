#pragma once

#include "Korvid_AttachmentGetting.h"
#include "Korvid_CommitEvalAction.h"
#include "Korvid_CommitId.h"
#include "Korvid_CommitStateSteps.h"
#include "Korvid_CommitStateTrace.h"
#include "Korvid_CommitStateTracing.h"
#include "Korvid_ValueOpcodeKey.h"
#include "Korvid_ValueProgram.h"

#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvid {

class Value;

// The data at one commit: the programs of the Mutations commits that
// contribute to it, newest first, each enabled or not, and a cache of the
// documents rebuilt from them. A document is replayed on its first read,
// from the newest enabled program that sets it whole up to the newest
// program, passing only the programs that act on it (the steps index
// them); every read hands out a deep copy. Reads change the cache and its
// counters, so one state is read from one thread at a time.
//
// A read checks, in order: a null key or attachment, the attachment's
// registration, the key's type, then the key's instance id (component
// "Korvid.CommitState", the operation's name as context).
class CommitState : public AttachmentGetting, public CommitStateTracing {
    struct Private {
        explicit Private() = default;
    };

public:
    using EvalActions = std::vector<std::shared_ptr<CommitEvalAction>>;

    CommitState(Private, const CommitId& commitId, std::shared_ptr<Definitions>&& definitions,
                std::shared_ptr<const CommitStateSteps>&& steps);
    ~CommitState() override;

    static std::shared_ptr<CommitState> make(const CommitId& commitId, std::shared_ptr<Definitions> definitions,
                                             EvalActions evalActions);
    // Over steps shared with other states of the same commit and its children.
    static std::shared_ptr<CommitState> fromSteps(const CommitId& commitId, std::shared_ptr<Definitions> definitions,
                                                  std::shared_ptr<const CommitStateSteps> steps);
    // No commit and no action: every attachment is empty.
    static std::shared_ptr<CommitState> make(std::shared_ptr<Definitions> definitions);

    // The invalid id for an initial state, a merge state and a state made
    // from definitions alone.
    const CommitId& commitId() const { return _commitId; }
    const EvalActions& evalActions() const { return _steps->actions(); }
    const std::shared_ptr<const CommitStateSteps>& steps() const { return _steps; }

    std::shared_ptr<Definitions> definitions() const override;
    // The keys of the documents set whole by an enabled program.
    std::shared_ptr<ValueSet> keys(const std::shared_ptr<Attachment>& attachment) const override;
    bool has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) const override;
    // A copy the caller owns; counted as a request, and as a hit when cached.
    std::shared_ptr<ValueOptional> get(const std::shared_ptr<Attachment>& attachment,
                                       const std::shared_ptr<ValueKey>& key) const override;
    // Neither reads nor fills the cache.
    std::shared_ptr<CommitStateTrace> trace(const std::shared_ptr<Attachment>& attachment,
                                            const std::shared_ptr<ValueKey>& key) const override;

    uint64_t cacheRequests() const { return _cacheRequests; }
    uint64_t cacheHits() const { return _cacheHits; }
    // 0 before any request.
    float cacheHitRate() const;

    // By the document's opcode key, unchecked (the mutable state reads
    // through them). An enabled program sets the document whole.
    bool hasDocument(const ValueOpcodeKey& key) const;
    // A fresh document, or null when none exists; the cache is not used.
    std::shared_ptr<Value> replay(const ValueOpcodeKey& key) const;
    // The same, appending one entry per replayed program that holds
    // opcodes for the key.
    std::shared_ptr<Value> traceReplay(const ValueOpcodeKey& key, CommitStateTrace::Programs& programs) const;

    // The opcode key of a document: attachment, instance, the key's own concept.
    static ValueOpcodeKey opcodeKey(const Attachment& attachment, const ValueKey& key);
    // The key of the attachment that an opcode key names, as every reader
    // of a state takes it: its concept registered and fit for the key type
    // (the registry's and the key's own errors), its instance id valid
    // (KeyErrors 10 under `component` and `context`).
    static std::shared_ptr<ValueKey> documentKey(const std::string& component, const std::string& context,
                                                 const Attachment& attachment, const ValueOpcodeKey& opcodeKey,
                                                 const Definitions& definitions);
    // Adds to `keys` the documentKey of each opcode key.
    static void addKeys(ValueSet& keys, const Attachment& attachment, const ValueProgram::Keys& opcodeKeys,
                        const Definitions& definitions);
    // The document as an optional of the attachment's optional document type.
    static std::shared_ptr<ValueOptional> wrap(const Attachment& attachment, const std::shared_ptr<Value>& document);

private:
    void validate(const std::string& context, const std::shared_ptr<Attachment>& attachment,
                  const std::shared_ptr<ValueKey>& key) const;

    const CommitId _commitId;
    const std::shared_ptr<const CommitStateSteps> _steps;
    const std::shared_ptr<Definitions> _definitions;
    mutable std::unordered_map<ValueOpcodeKey, std::shared_ptr<ValueOptional>> _cache;
    mutable uint64_t _cacheRequests = 0;
    mutable uint64_t _cacheHits = 0;
};

} // namespace Korvid
