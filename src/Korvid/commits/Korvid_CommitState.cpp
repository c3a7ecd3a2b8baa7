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

const ValueProgram::Opcodes kNoOpcodes;

// The reads of a program that a commit keeps encoded, answered without
// decoding it unless it acts on the document. Inline, with no guarded
// local: a replay asks each action it passes.
inline bool setsDocument(const CommitEvalAction& action, const ValueOpcodeKey& key) {
    const Commit& commit = *action.commit();
    if (const ValueOpcodeKey* one = commit.encodedDocument())
        return commit.encodedSetsDocument() && *one == key;
    return action.program()->hasDocumentSet(key);
}

inline const ValueProgram::Opcodes& opcodesOf(const CommitEvalAction& action, const ValueOpcodeKey& key) {
    if (const ValueOpcodeKey* one = action.commit()->encodedDocument(); one && *one != key)
        return kNoOpcodes;
    return action.program()->opcodes(key);
}
} // namespace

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
    return ValueOpcodeKey(attachment.runtimeId(), key.instanceId(), key.typeConcept()->runtimeId());
}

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
        WaitCheck::count(kCommitStateComponent, "keys");
        keys.add(documentKey(kCommitStateComponent, "keys", attachment, opcodeKey, definitions));
    }
}

std::shared_ptr<ValueOptional> CommitState::wrap(const Attachment& attachment,
                                                 const std::shared_ptr<Value>& document) {
    return document ? ValueOptional::make(attachment.optionalDocumentType(), document)
                    : ValueOptional::make(attachment.optionalDocumentType());
}

void CommitState::validate(const std::string& context, const std::shared_ptr<Attachment>& attachment,
                           const std::shared_ptr<ValueKey>& key) const {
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
    // From the Document_Set opcodes themselves rather than each program's
    // set of them, which a program of one document makes only when asked
    // for; a key that many programs set is made once.
    ValueProgram::Keys opcodeKeys;
    for (const auto& action : evalActions()) {
        if (!action->enabled())
            continue;
        const Commit& commit = *action->commit();
        if (const ValueOpcodeKey* one = commit.encodedDocument()) {
            WaitCheck::count(kCommitStateComponent, "keys");
            if (commit.encodedSetsDocument() && one->attachmentRuntimeId() == attachment->runtimeId())
                opcodeKeys.insert(*one);
            continue;
        }
        for (const auto& opcode : action->program()->allOpcodes()) {
            WaitCheck::count(kCommitStateComponent, "keys");
            if (opcode->type() == ValueOpcodeType::Document_Set &&
                opcode->key().attachmentRuntimeId() == attachment->runtimeId())
                opcodeKeys.insert(opcode->key());
        }
    }
    addKeys(*keys, *attachment, opcodeKeys, *_definitions);
    return keys;
}

std::optional<std::size_t> CommitState::base(const ValueOpcodeKey& key) const {
    const EvalActions& actions = evalActions();
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i]->enabled() && setsDocument(*actions[i], key))
            return i;
    return std::nullopt;
}

bool CommitState::hasDocument(const ValueOpcodeKey& key) const { return base(key).has_value(); }

bool CommitState::has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) const {
    validate("has", attachment, key);
    return hasDocument(opcodeKey(*attachment, *key));
}

std::shared_ptr<Value> CommitState::replay(const ValueOpcodeKey& key) const {
    const auto first = base(key);
    std::shared_ptr<Value> document;
    if (!first)
        return document;
    // From the base, the oldest that counts, up to the newest action.
    const EvalActions& actions = evalActions();
    for (std::size_t j = *first + 1; j-- > 0;) {
        const auto& opcodes = opcodesOf(*actions[j], key);
        // A document changed by a long history is replayed in as many
        // steps: each commit's opcodes count for the thread's WaitCheck.
        WaitCheck::count(kCommitStateComponent, "replay", opcodes.size() + 1);
        if (!opcodes.empty())
            ValueProcessor::execute(true, actions[j]->enabled(), opcodes, document);
    }
    return document;
}

std::shared_ptr<Value> CommitState::traceReplay(const ValueOpcodeKey& key,
                                                CommitStateTrace::Programs& programs) const {
    const auto first = base(key);
    std::shared_ptr<Value> document;
    if (!first)
        return document;
    const EvalActions& actions = evalActions();
    for (std::size_t j = *first + 1; j-- > 0;) {
        const auto& action = actions[j];
        const auto& opcodes = opcodesOf(*action, key);
        if (opcodes.empty())
            continue;
        auto trace = ValueProcessorTrace::make(action->enabled());
        ValueProcessorTraced::execute(trace, opcodes, document);
        programs.push_back(CommitStateTraceProgram::make(action->header(), std::move(trace)));
    }
    return document;
}

std::shared_ptr<ValueOptional> CommitState::get(const std::shared_ptr<Attachment>& attachment,
                                                const std::shared_ptr<ValueKey>& key) const {
    validate("get", attachment, key);
    ++_cacheRequests;
    const ValueOpcodeKey documentKey = opcodeKey(*attachment, *key);
    const auto found = _cache.find(documentKey);
    if (found != _cache.end()) {
        ++_cacheHits;
        return found->second->copy();
    }
    auto document = wrap(*attachment, replay(documentKey));
    auto copy = document->copy();
    _cache.emplace(documentKey, std::move(document));
    return copy;
}

std::shared_ptr<CommitStateTrace> CommitState::trace(const std::shared_ptr<Attachment>& attachment,
                                                     const std::shared_ptr<ValueKey>& key) const {
    validate("trace", attachment, key);
    CommitStateTrace::Programs programs;
    auto document = traceReplay(opcodeKey(*attachment, *key), programs);
    return CommitStateTrace::make(attachment, key, wrap(*attachment, document), std::move(programs));
}

float CommitState::cacheHitRate() const {
    if (_cacheRequests == 0)
        return 0.0f;
    return static_cast<float>(_cacheHits) / static_cast<float>(_cacheRequests);
}

} // namespace Korvid
