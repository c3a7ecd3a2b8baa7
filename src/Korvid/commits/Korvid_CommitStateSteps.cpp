// The shared, persistent form of a state's steps, and how a child's steps follow from its parent's.
#include "Korvid_CommitStateSteps.h"

#include "Korvid_Commit.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueProgram.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>
#include <optional>

namespace Korvid {

namespace {

// Keeps the programs of a commit's state as immutable pieces that a commit and its children share:
// a short list of nodes in front, then a chain of blocks, newest first throughout. A child adds
// one node, or leaves the actions alone and records a decision in a small set of changes over a
// shared table. Once a decision has been put on top, the flags stored in the actions no longer
// stand and readers ask the decisions instead. A null result from a factory means the steps cannot
// be derived that way.
const std::string kCommitStateStepsComponent = "Korvid.CommitStateSteps";
// The reads count under the state's name: they are its reads.
const std::string kStepsReadsComponent = "Korvid.CommitState";

// Commits without an entry count as enabled, so a table needs entries only for commits some
// decision named.
bool flagIn(const CommitStateSteps::DecisionTable& table, const CommitId& commitId) {
    const auto found = table.flags.find(commitId);
    return found == table.flags.end() || found->second;
}

// The newest decision on the commit whose own commit counts, if any.
std::optional<bool> decided(const CommitStateSteps::Decisions& decisions, const CommitId& commitId) {
    const auto* on = decisions.on(commitId);
    if (on == nullptr)
        return std::nullopt;
    // The list is newest first, so the first decider that itself counts wins. If D1 disables M and
    // D2 then disables D1, D1 is skipped and M is left with no decision, which the callers read as
    // enabled.
    for (const auto& [decider, value] : *on)
        if (decisions.effective(decider))
            return value;
    return std::nullopt;
}

// A new decision on `target` can switch it, which can switch what it decided
// in turn: follow the chain until a commit's flag stays as it was.
void settle(CommitStateSteps::Decisions& decisions, CommitId target) {
    // Say D1 disabled M and D2 now disables D1. D1 goes from true to false, so the loop moves on
    // to M, finds no decision that counts and turns M back to true; M decided nothing, so it ends
    // there. The chain is finite because a decision names only older commits.
    for (;;) {
        const bool before = decisions.effective(target);
        const std::optional<bool> now = decided(decisions, target);
        decisions.setFlag(target, now.value_or(true));
        if (now.value_or(true) == before)
            return;
        const CommitId* next = decisions.targetOf(target);
        if (next == nullptr)
            return;
        target = *next;
    }
}

// The entry of the changes, else of the shared table; null when neither has one.
template <typename Map>
const typename Map::mapped_type* newest(const Map& changes, const Map* shared, const CommitId& key) {
    if (const auto found = changes.find(key); found != changes.end())
        return &found->second;
    if (shared != nullptr)
        if (const auto found = shared->find(key); found != shared->end())
            return &found->second;
    return nullptr;
}

// The changes a table of `shared` entries takes before they are merged into
// it: about its square root, which balances the copy of the changes at each
// decision against the merge's copy of the whole table.
std::size_t changesKept(std::size_t shared) {
    // Doubles from 16 until the square covers the table: 256 entries give 16, 257 give 32, and
    // 1000 give 32 as well, since 32 * 32 is 1024.
    std::size_t root = 16;
    while (root * root < shared)
        root *= 2;
    return root;
}

} // namespace

// Releases the list in a loop, because the default destructor would recurse once per node. Each
// next is moved out before its node goes, so that node's own destructor finds nothing to follow.
// The loop stops at the first node someone else still holds, as the rest of the list belongs to
// them too.
CommitStateSteps::Node::~Node() {
    std::shared_ptr<const Node> rest = std::move(next);
    while (rest && rest.use_count() == 1)
        rest = std::move(const_cast<Node&>(*rest).next);
}

// The changes are asked first because they overrule the shared table; a commit in neither is
// enabled.
bool CommitStateSteps::Decisions::effective(const CommitId& commitId) const {
    if (!changes.flags.empty()) {
        const auto found = changes.flags.find(commitId);
        if (found != changes.flags.end())
            return found->second;
    }
    return !shared || flagIn(*shared, commitId);
}

void CommitStateSteps::Decisions::setFlag(const CommitId& commitId, bool value) {
    const auto found = changes.flags.find(commitId);
    if (found != changes.flags.end()) {
        found->second = value;
        return;
    }
    // A commit no decision disabled counts already.
    if (value && (!shared || flagIn(*shared, commitId)))
        return;
    // Reached for false, or for true where the shared table says false. Such a true entry has to
    // be kept, as it is what hides the shared one until compact erases it.
    changes.flags.emplace(commitId, value);
    ++changeCount;
}

const std::vector<std::pair<CommitId, bool>>* CommitStateSteps::Decisions::on(const CommitId& target) const {
    return newest(changes.byTarget, shared ? &shared->byTarget : nullptr, target);
}

void CommitStateSteps::Decisions::addDecision(const CommitId& target, const CommitId& decider, bool value) {
    auto found = changes.byTarget.find(target);
    if (found == changes.byTarget.end()) {
        // The changes have no list for this target here, so this one comes from the shared table
        // and is copied whole. A list in the changes is therefore complete: on can return it
        // alone, and compact can replace the shared list with it.
        const auto* before = on(target);
        found = changes.byTarget.emplace(target, before ? *before : std::vector<std::pair<CommitId, bool>>{}).first;
        ++changeCount;
    }
    // In front, because decided takes the first decision that counts as the newest.
    found->second.insert(found->second.begin(), {decider, value});
}

void CommitStateSteps::Decisions::addTarget(const CommitId& decider, const CommitId& target) {
    if (changes.targetOf.emplace(decider, target).second)
        ++changeCount;
}

const CommitId* CommitStateSteps::Decisions::targetOf(const CommitId& decider) const {
    return newest(changes.targetOf, shared ? &shared->targetOf : nullptr, decider);
}

// Folds the changes into a new table once there are too many of them to copy at each decision.
// Disabling an enabled Mutations commit for the first time adds 3 entries (list, target, flag), so
// over an empty table five such commits make 15 and stay, and the sixth makes 18, above 16, and
// merges.
void CommitStateSteps::Decisions::compact() {
    const std::size_t sharedCount =
        shared ? shared->byTarget.size() + shared->targetOf.size() + shared->flags.size() : 0;
    if (changeCount <= changesKept(sharedCount))
        return;
    // A copy, since other steps may still read the old table.
    auto merged = shared ? std::make_shared<DecisionTable>(*shared) : std::make_shared<DecisionTable>();
    for (auto& [target, on] : changes.byTarget)
        merged->byTarget[target] = std::move(on);
    merged->targetOf.insert(changes.targetOf.begin(), changes.targetOf.end());
    // True is the default for a missing entry, so it is stored by erasing; only false needs an
    // entry here.
    for (const auto& [commitId, value] : changes.flags)
        if (value)
            merged->flags.erase(commitId);
        else
            merged->flags[commitId] = false;
    shared = std::move(merged);
    changes = DecisionTable();
    changeCount = 0;
}

// flagsStand tells that the flags stored in the actions can be read as they are; where it is
// false, decisions must be given, since they then hold the real flags. Null decisions mean it is
// not known how the flags came about, so no further decision can be put on top. size counts the
// actions of nodes and blocks together, disabled ones included.
CommitStateSteps::CommitStateSteps(std::shared_ptr<const Node> head, std::size_t frontSize,
                                   std::shared_ptr<const CommitStateBlock> block, bool flagsStand, std::size_t size,
                                   std::shared_ptr<const Decisions> decisions)
    : _head(std::move(head)), _frontSize(frontSize), _block(std::move(block)), _flagsStand(flagsStand), _size(size),
      _decisions(std::move(decisions)) {}

std::shared_ptr<const CommitStateSteps> CommitStateSteps::empty() {
    // The decisions are empty rather than null, so that Disable and Enable commits can still be
    // added to steps grown from here.
    return std::shared_ptr<const CommitStateSteps>(
        new CommitStateSteps(nullptr, 0, nullptr, true, 0, std::make_shared<Decisions>()));
}

std::shared_ptr<const CommitStateSteps> CommitStateSteps::fromActions(EvalActions actions) {
    // Read before the move below empties the list.
    const std::size_t size = actions.size();
    auto block = std::make_shared<const CommitStateBlock>(std::move(actions), nullptr);
    block->makeIndex();
    // With null decisions, child gives null for a Disable or Enable commit on top of these steps,
    // and so does overridden.
    return std::shared_ptr<const CommitStateSteps>(
        new CommitStateSteps(nullptr, 0, std::move(block), true, size, nullptr));
}

// For M1, then M2, then D disabling M1, the walk meets D first and notes M1 as false, takes M2 as
// enabled and M1 as disabled, and gives the list M2, M1. Null as soon as a Merge commit is met,
// even a disabled one.
std::shared_ptr<const CommitStateSteps> CommitStateSteps::fromParentLine(CommitDatabase& database,
                                                                         const CommitId& commitId) {
    // The walk a full rebuild makes when no Merge commit lies below: newest
    // first, each decision counting when its own commit does, the newest
    // decision met winning. A decision names only older commits (an id
    // covers its target's), so every decision on a commit is met before it:
    // the flag it is read with is final.
    DecisionTable table;
    EvalActions mutations;
    for (CommitId current = commitId, neededBy = CommitId::Invalid(); current.isValid();) {
        const CommitDatabase::Links links = database.links(current, neededBy);
        const bool enabled = flagIn(table, current);
        switch (links.commitType) {
        case CommitType::Mutations:
            // A commit read and its program decoded: a long history ends
            // between two.
            WaitCheck::poll(kCommitStateStepsComponent, "fromParentLine");
            mutations.push_back(CommitEvalAction::make(enabled, database.commit(current)));
            break;
        case CommitType::Disable:
        case CommitType::Enable: {
            const bool value = links.commitType == CommitType::Enable;
            // Noted even when this decision is itself disabled: a later commit may enable it
            // again, and settle then needs its target and its place in the list. Appending keeps
            // the list newest first, as the walk goes back in time.
            table.targetOf.emplace(current, links.targetCommitId);
            table.byTarget[links.targetCommitId].emplace_back(current, value);
            // emplace leaves an existing entry alone, so an older decision cannot replace a newer
            // one.
            if (enabled)
                table.flags.emplace(links.targetCommitId, value);
            break;
        }
        case CommitType::Merge:
            return nullptr;
        }
        neededBy = current;
        current = links.parentCommitId;
    }
    const std::size_t size = mutations.size();
    auto block = std::make_shared<const CommitStateBlock>(std::move(mutations), nullptr);
    block->makeIndex();
    auto decisions = std::make_shared<Decisions>();
    // The whole table becomes the shared part, so the first child copies an empty set of changes.
    decisions->shared = std::make_shared<const DecisionTable>(std::move(table));
    return std::shared_ptr<const CommitStateSteps>(
        new CommitStateSteps(nullptr, 0, std::move(block), true, size, std::move(decisions)));
}

// Derives the steps without walking the history, and leaves the parent's as they are. Null for a
// Merge commit, and for a Disable or Enable commit when the parent has no decisions.
std::shared_ptr<const CommitStateSteps> CommitStateSteps::child(CommitDatabase& database, const CommitId& commitId,
                                                                const std::shared_ptr<const CommitStateSteps>& parent) {
    const CommitDatabase::Links links = database.links(commitId);
    switch (links.commitType) {
    case CommitType::Mutations: {
        // The walk from a Mutations commit takes it, then walks its parent
        // exactly as from the parent itself.
        auto node =
            std::make_shared<const Node>(Node{CommitEvalAction::make(true, database.commit(commitId)), parent->_head});
        std::size_t frontSize = parent->_frontSize + 1;
        auto block = parent->_block;
        // Full runs of nodes merge like the carries of a binary counter, which keeps the chain of
        // blocks short. With F for kFrontLength and an empty start, the blocks after each full run
        // are F, then 2F, then F over 2F, then 4F.
        if (frontSize == kFrontLength) {
            // The nodes, then the blocks no longer than what they make.
            std::size_t length = frontSize;
            auto below = block;
            for (; below && below->actions().size() <= length; below = below->below())
                length += below->actions().size();
            EvalActions run;
            run.reserve(length);
            for (const Node* at = node.get(); at != nullptr; at = at->next.get())
                run.push_back(at->action);
            // Appended after the nodes and from the top block down, which keeps the run newest
            // first. The actions move over with the flags they had, so flagsStand carries over
            // unchanged.
            for (; block != below; block = block->below())
                run.insert(run.end(), block->actions().begin(), block->actions().end());
            block = std::make_shared<const CommitStateBlock>(std::move(run), std::move(below));
            node = nullptr;
            frontSize = 0;
        }
        return std::shared_ptr<const CommitStateSteps>(new CommitStateSteps(std::move(node), frontSize, std::move(block),
                                                                            parent->_flagsStand, parent->_size + 1,
                                                                            parent->_decisions));
    }
    case CommitType::Disable:
    case CommitType::Enable: {
        if (!parent->_decisions)
            return nullptr;
        // Copies only the changes; the shared table is held by pointer.
        auto decisions = std::make_shared<Decisions>(*parent->_decisions);
        // Has to come before settle, which works out the target's flag from this list. The target
        // noted next is what lets a later decision on this commit pass through to what it decided.
        decisions->addDecision(links.targetCommitId, commitId, links.commitType == CommitType::Enable);
        decisions->addTarget(commitId, links.targetCommitId);
        settle(*decisions, links.targetCommitId);
        decisions->compact();
        // The nodes, blocks and size are the parent's, as a decision adds no program. Only
        // flagsStand drops, which sends the readers to the new decisions.
        return std::shared_ptr<const CommitStateSteps>(new CommitStateSteps(
            parent->_head, parent->_frontSize, parent->_block, false, parent->_size, std::move(decisions)));
    }
    case CommitType::Merge:
        break;
    }
    return nullptr;
}

// Puts the actions of `own` above those of `below` as the newer ones. The result's stored flags
// are right but it carries no decisions, so a Disable or Enable commit on top cannot be derived
// from it.
std::shared_ptr<const CommitStateSteps>
CommitStateSteps::inFront(const EvalActions& own, const std::shared_ptr<const CommitStateSteps>& below) {
    // One block of `own` and the few nodes in front of `below`, over its
    // blocks as they are while their flags stand; else its flat list, each
    // flag as the decisions put on top since its walk give it.
    EvalActions run(own);
    std::shared_ptr<const CommitStateBlock> under;
    if (below->_flagsStand) {
        for (const Node* node = below->_head.get(); node != nullptr; node = node->next.get())
            run.push_back(node->action);
        under = below->_block;
    } else {
        const EvalActions& flat = below->actions();
        run.insert(run.end(), flat.begin(), flat.end());
    }
    const std::size_t size = own.size() + below->_size;
    // With nothing to put in front, the blocks below are used directly instead of going under an
    // empty one; this is null when there are no actions at all.
    auto block =
        run.empty() ? std::move(under) : std::make_shared<const CommitStateBlock>(std::move(run), std::move(under));
    return std::shared_ptr<const CommitStateSteps>(
        new CommitStateSteps(nullptr, 0, std::move(block), true, size, nullptr));
}

std::shared_ptr<const CommitStateSteps>
CommitStateSteps::overridden(const std::shared_ptr<const CommitStateSteps>& below,
                             const std::vector<std::pair<CommitId, bool>>& overrides) {
    if (!below->_decisions)
        return nullptr;
    auto decisions = std::make_shared<Decisions>(*below->_decisions);
    // Each as the newest decision on its target, by no commit a decision
    // could switch off.
    for (const auto& [target, value] : overrides) {
        decisions->addDecision(target, CommitId::Invalid(), value);
        settle(*decisions, target);
    }
    decisions->compact();
    return std::shared_ptr<const CommitStateSteps>(new CommitStateSteps(
        below->_head, below->_frontSize, below->_block, false, below->_size, std::move(decisions)));
}

// The stored flag is used while the flags stand, and the decisions overrule it afterwards. Readers
// go through here, because an action shared with other steps can have a different flag in each.
bool CommitStateSteps::enabled(const CommitEvalAction& action) const {
    return _decisions && !_flagsStand ? _decisions->effective(action.header()->commitId()) : action.enabled();
}

const CommitStateSteps::EvalActions& CommitStateSteps::actions() const {
    // A single block whose flags stand already is the flat list, so it is returned without a copy.
    if (!_head && _block && !_block->below() && _flagsStand)
        return _block->actions();
    // Built at most once, even with several threads asking, because the steps are shared as const.
    std::call_once(_made, [this] {
        _actions.reserve(_size);
        auto take = [this](const std::shared_ptr<CommitEvalAction>& action) {
            const bool flag = enabled(*action);
            // An action is shared with other steps, so a flag that differs goes into a new action
            // over the same commit rather than into the old one.
            _actions.push_back(flag == action->enabled() ? action : CommitEvalAction::make(flag, action->commit()));
        };
        for (const Node* node = _head.get(); node != nullptr; node = node->next.get())
            take(node->action);
        for (const CommitStateBlock* block = _block.get(); block != nullptr; block = block->below().get())
            for (const auto& action : block->actions())
                take(action);
    });
    return _actions;
}

// True as soon as one enabled action sets the key. The nodes are tested one by one, while a block
// hands over just the positions that set it.
bool CommitStateSteps::hasDocument(const ValueOpcodeKey& key) const {
    for (const Node* node = _head.get(); node != nullptr; node = node->next.get())
        if (CommitStateBlock::sets(*node->action, key) && enabled(*node->action))
            return true;
    for (const CommitStateBlock* block = _block.get(); block != nullptr; block = block->below().get())
        for (const uint32_t position : block->acting(key).setting)
            if (enabled(*block->actions()[position]))
                return true;
    return false;
}

// Gives the actions to replay for the key, oldest first, starting at the base: the newest enabled
// action that sets it. If from newest to oldest A4 changes the key, A3 changes it but is disabled,
// A2 sets it and A1 changes it, the steps are A2, A3 marked disabled, A4. The steps point at
// actions owned by the nodes and blocks, so they are good only while those live.
void CommitStateSteps::replaySteps(const ValueOpcodeKey& key, Steps& steps) const {
    // Newest first down to the base, then turned.
    steps.clear();
    auto done = [&] {
        std::reverse(steps.begin(), steps.end());
    };
    for (const Node* node = _head.get(); node != nullptr; node = node->next.get()) {
        const CommitEvalAction& action = *node->action;
        if (!CommitStateBlock::changes(action, key))
            continue;
        const bool flag = enabled(action);
        steps.push_back({&action, flag});
        if (flag && CommitStateBlock::sets(action, key))
            return done();
    }
    for (const CommitStateBlock* block = _block.get(); block != nullptr; block = block->below().get()) {
        const CommitStateBlock::Acting acting = block->acting(key);
        const auto& actions = block->actions();
        // The base in this block, if any: every action on the key up to it.
        std::optional<uint32_t> base;
        // Relies on positions in ascending order, newest first, so the first enabled one is the
        // base.
        for (const uint32_t position : acting.setting)
            if (enabled(*actions[position])) {
                base = position;
                break;
            }
        for (const uint32_t position : acting.changing) {
            // Strictly greater, so the base itself is still taken. Without a base in this block
            // every position is taken and the search goes on in the block below.
            if (base && position > *base)
                break;
            const CommitEvalAction& action = *actions[position];
            steps.push_back({&action, enabled(action)});
        }
        if (base)
            return done();
    }
    // No enabled action sets the key, so the changes gathered have nothing to apply to and an
    // empty list is the answer.
    steps.clear();
}

// Adds to `keys` without clearing it. A key is added once an enabled action sets it, so one set
// only by disabled actions is left out.
void CommitStateSteps::addDocumentKeys(const UUId& attachmentRuntimeId,
                                       std::unordered_set<ValueOpcodeKey>& keys) const {
    for (const Node* node = _head.get(); node != nullptr; node = node->next.get()) {
        const CommitEvalAction& action = *node->action;
        if (!enabled(action))
            continue;
        const Commit& commit = *action.commit();
        // A commit that can name its one document answers without its program being gone through.
        if (const ValueOpcodeKey* one = commit.encodedDocument()) {
            WaitCheck::count(kStepsReadsComponent, "keys");
            if (commit.encodedSetsDocument() && one->attachmentRuntimeId() == attachmentRuntimeId)
                keys.insert(*one);
            continue;
        }
        for (const auto& opcode : action.program()->allOpcodes()) {
            WaitCheck::count(kStepsReadsComponent, "keys");
            if (opcode->type() == ValueOpcodeType::Document_Set &&
                opcode->key().attachmentRuntimeId() == attachmentRuntimeId)
                keys.insert(opcode->key());
        }
    }
    for (const CommitStateBlock* block = _block.get(); block != nullptr; block = block->below().get()) {
        const auto& actions = block->actions();
        block->forEachSet([&](const ValueOpcodeKey& key, CommitStateBlock::Positions setting) {
            WaitCheck::count(kStepsReadsComponent, "keys");
            // Keys of other attachments and those already gathered are passed over before any flag
            // is looked up.
            if (key.attachmentRuntimeId() != attachmentRuntimeId || keys.count(key) != 0)
                return;
            for (const uint32_t position : setting)
                if (enabled(*actions[position])) {
                    keys.insert(key);
                    return;
                }
        });
    }
}

} // namespace Korvid
