/*
 * Turns an attachment and a key into a document by replaying opcode programs. A checked read
 * reduces the pair to an opcode key, asks the shared steps which programs matter for it, runs them
 * in order over one document and wraps the result as an optional. The plain read keeps that
 * optional in a cache, while the traced read runs the same steps through a recording processor.
 * Listing goes the other way, from the opcode keys held by the steps back to full value keys.
 */
#include "Korvid_CommitState.h"

#include "Korvid_Attachment.h"
#include "Korvid_Commit.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_KeyErrors.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeKey.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueProcessor.h"
#include "Korvid_ValueProcessorTrace.h"
#include "Korvid_ValueProcessorTraced.h"
#include "Korvid_ValueSet.h"
#include "Korvid_WaitCheck.h"

namespace Korvid {

namespace {
const std::string kCommitStateComponent = "Korvid.CommitState";

} // namespace

// The Private tag keeps construction inside the class: the constructor has to be public for
// std::make_shared, but outside code cannot name the tag.
CommitState::CommitState(Private, const CommitId& commitId, std::shared_ptr<Definitions>&& definitions,
                         std::shared_ptr<const CommitStateSteps>&& steps)
    : _commitId(commitId), _steps(std::move(steps)), _definitions(std::move(definitions)) {}

CommitState::~CommitState() = default;

std::shared_ptr<CommitState> CommitState::make(const CommitId& commitId, std::shared_ptr<Definitions> definitions,
                                               EvalActions evalActions) {
    return fromSteps(commitId, std::move(definitions), CommitStateSteps::fromActions(std::move(evalActions)));
}

std::shared_ptr<CommitState> CommitState::fromSteps(const CommitId& commitId, std::shared_ptr<Definitions> definitions,
                                                    std::shared_ptr<const CommitStateSteps> steps) {
    return std::make_shared<CommitState>(Private(), commitId, std::move(definitions), std::move(steps));
}

std::shared_ptr<CommitState> CommitState::make(std::shared_ptr<Definitions> definitions) {
    return make(CommitId::Invalid(), std::move(definitions), {});
}

std::shared_ptr<Definitions> CommitState::definitions() const { return _definitions; }

ValueOpcodeKey CommitState::opcodeKey(const Attachment& attachment, const ValueKey& key) {
    // The concept comes from the key itself, not from the attachment's key type, so two keys with
    // the same instance id but different concepts name different documents.
    return ValueOpcodeKey(attachment.runtimeId(), key.instanceId(), key.typeConcept()->runtimeId());
}

// The way back from opcodeKey. The caller must pass the attachment that the opcode key belongs to,
// since the two are not compared here. `component` and `context` only label the instance id error.
std::shared_ptr<ValueKey> CommitState::documentKey(const std::string& component, const std::string& context,
                                                   const Attachment& attachment, const ValueOpcodeKey& opcodeKey,
                                                   const Definitions& definitions) {
    auto typeConcept = definitions.checkConcept(opcodeKey.conceptRuntimeId());
    ValueKey::checkConcept("Korvid.ValueOpcodeKey", attachment.typeKey(), typeConcept);
    // No read takes the key of instance 0 back.
    if (!opcodeKey.instanceId().isValid())
        throw KeyErrors::invalidInstanceId(component, context);
    return ValueKey::make(attachment.typeKey(), std::move(typeConcept), opcodeKey.instanceId());
}

void CommitState::addKeys(ValueSet& keys, const Attachment& attachment, const ValueProgram::Keys& opcodeKeys,
                          const Definitions& definitions) {
    for (const ValueOpcodeKey& opcodeKey : opcodeKeys) {
        // Counted per key, so a long listing can be stopped between two keys; those already added
        // stay in `keys`.
        WaitCheck::count(kCommitStateComponent, "keys");
        keys.add(documentKey(kCommitStateComponent, "keys", attachment, opcodeKey, definitions));
    }
}

std::shared_ptr<ValueOptional> CommitState::wrap(const Attachment& attachment,
                                                 const std::shared_ptr<Value>& document) {
    // A missing document still gives a typed, empty optional, never a null pointer.
    return document ? ValueOptional::make(attachment.optionalDocumentType(), document)
                    : ValueOptional::make(attachment.optionalDocumentType());
}

void CommitState::validate(const std::string& context, const std::shared_ptr<Attachment>& attachment,
                           const std::shared_ptr<ValueKey>& key) const {
    // Comes first because the checks below dereference both pointers.
    if (!attachment || !key)
        throw ContainerErrors::unexpectedNullValue(kCommitStateComponent, context);
    _definitions->requireAttachment(kCommitStateComponent, context, attachment->runtimeId());
    key->checkType(kCommitStateComponent, context, *attachment->typeKey());
    if (!key->instanceId().isValid())
        throw KeyErrors::invalidInstanceId(kCommitStateComponent, context);
}

std::shared_ptr<ValueSet> CommitState::keys(const std::shared_ptr<Attachment>& attachment) const {
    if (!attachment)
        throw ContainerErrors::unexpectedNullValue(kCommitStateComponent, "keys");
    _definitions->requireAttachment(kCommitStateComponent, "keys", attachment->runtimeId());
    auto keys = ValueSet::make(attachment->keysType());
    // A key that many programs set is made once.
    ValueProgram::Keys opcodeKeys;
    _steps->addDocumentKeys(attachment->runtimeId(), opcodeKeys);
    addKeys(*keys, *attachment, opcodeKeys, *_definitions);
    return keys;
}

bool CommitState::hasDocument(const ValueOpcodeKey& key) const { return _steps->hasDocument(key); }

bool CommitState::has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) const {
    validate("has", attachment, key);
    return hasDocument(opcodeKey(*attachment, *key));
}

std::shared_ptr<Value> CommitState::replay(const ValueOpcodeKey& key) const {
    CommitStateSteps::Steps steps;
    // With no steps for the key the loop does not run and the result stays null.
    _steps->replaySteps(key, steps);
    std::shared_ptr<Value> document;
    // From the base, the oldest that counts, up to the newest action.
    for (const auto& [action, enabled] : steps) {
        const auto& opcodes = action->program()->opcodes(key);
        // A document changed by a long history is replayed in as many
        // steps: each commit's opcodes count for the thread's WaitCheck.
        WaitCheck::count(kCommitStateComponent, "replay", opcodes.size() + 1);
        // The same `document` passes through each step, so a program works on what the older ones
        // left; another order could give another result.
        ValueProcessor::execute(true, enabled, opcodes, document);
    }
    return document;
}

// Entries are appended oldest program first, matching the replay order. If a step throws, the
// entries of the steps before it remain in `programs`.
std::shared_ptr<Value> CommitState::traceReplay(const ValueOpcodeKey& key,
                                                CommitStateTrace::Programs& programs) const {
    CommitStateSteps::Steps steps;
    _steps->replaySteps(key, steps);
    std::shared_ptr<Value> document;
    for (const auto& [action, enabled] : steps) {
        // A new trace for each program, handed over only after execution, so that its entry covers
        // that program alone.
        auto trace = ValueProcessorTrace::make(enabled);
        ValueProcessorTraced::execute(trace, action->program()->opcodes(key), document);
        programs.push_back(CommitStateTraceProgram::make(action->header(), std::move(trace)));
    }
    return document;
}

std::shared_ptr<ValueOptional> CommitState::get(const std::shared_ptr<Attachment>& attachment,
                                                const std::shared_ptr<ValueKey>& key) const {
    validate("get", attachment, key);
    // Counted after validation, so a refused read leaves the hit rate as it was; a replay that
    // throws later has still been counted.
    ++_cacheRequests;
    const ValueOpcodeKey documentKey = opcodeKey(*attachment, *key);
    const auto found = _cache.find(documentKey);
    if (found != _cache.end()) {
        ++_cacheHits;
        return found->second->copy();
    }
    // An absent document is cached too, as an empty optional, so asking for it again is a hit and
    // costs no second replay. If the replay throws, nothing is stored and the next read tries
    // again.
    auto document = wrap(*attachment, replay(documentKey));
    // Copied before the original moves into the cache, so changes the caller makes to its document
    // cannot reach later reads.
    auto copy = document->copy();
    _cache.emplace(documentKey, std::move(document));
    return copy;
}

std::shared_ptr<CommitStateTrace> CommitState::trace(const std::shared_ptr<Attachment>& attachment,
                                                     const std::shared_ptr<ValueKey>& key) const {
    validate("trace", attachment, key);
    CommitStateTrace::Programs programs;
    // A statement of its own, because `programs` must be filled before it is moved into the trace;
    // within one call the order of the arguments is not fixed.
    auto document = traceReplay(opcodeKey(*attachment, *key), programs);
    return CommitStateTrace::make(attachment, key, wrap(*attachment, document), std::move(programs));
}

float CommitState::cacheHitRate() const {
    if (_cacheRequests == 0)
        return 0.0f;
    // Both counters are integers, so they are converted before dividing: 3 hits in 4 requests give
    // 0.75, where integer division would give 0.
    return static_cast<float>(_cacheHits) / static_cast<float>(_cacheRequests);
}

} // namespace Korvid
