// The shared, persistent form of a state's steps, and how a child's steps follow from its parent's.
#include "Korvid_CommitStateSteps.h"

#include "Korvid_CommitDatabase.h"
#include "Korvid_WaitCheck.h"

#include <optional>

namespace Korvid {

namespace {

const std::string kCommitStateStepsComponent = "Korvid.CommitStateSteps";

bool effective(const CommitStateSteps::Decisions& decisions, const CommitId& commitId) {
    const auto found = decisions.flags.find(commitId);
    return found == decisions.flags.end() || found->second;
}

// The newest decision on the commit whose own commit counts, if any.
std::optional<bool> decided(const CommitStateSteps::Decisions& decisions, const CommitId& commitId) {
    const auto found = decisions.byTarget.find(commitId);
    if (found == decisions.byTarget.end())
        return std::nullopt;
    for (const auto& [decider, value] : found->second)
        if (effective(decisions, decider))
            return value;
    return std::nullopt;
}

// A new decision on `target` can switch it, which can switch what it decided
// in turn: follow the chain until a commit's flag stays as it was.
void settle(CommitStateSteps::Decisions& decisions, CommitId target) {
    for (;;) {
        const bool before = effective(decisions, target);
        const std::optional<bool> now = decided(decisions, target);
        if (now)
            decisions.flags[target] = *now;
        else
            decisions.flags.erase(target);
        if (now.value_or(true) == before)
            return;
        const auto next = decisions.targetOf.find(target);
        if (next == decisions.targetOf.end())
            return;
        target = next->second;
    }
}

} // namespace

CommitStateSteps::Node::~Node() {
    std::shared_ptr<const Node> rest = std::move(next);
    while (rest && rest.use_count() == 1)
        rest = std::move(const_cast<Node&>(*rest).next);
}

CommitStateSteps::CommitStateSteps(std::shared_ptr<const Node> head, std::shared_ptr<const EvalActions> block,
                                   bool blockFlagsStand, std::size_t size, std::shared_ptr<const Decisions> decisions)
    : _head(std::move(head)), _block(std::move(block)), _blockFlagsStand(blockFlagsStand), _size(size),
      _decisions(std::move(decisions)) {}

std::shared_ptr<const CommitStateSteps> CommitStateSteps::empty() {
    return std::shared_ptr<const CommitStateSteps>(
        new CommitStateSteps(nullptr, nullptr, true, 0, std::make_shared<Decisions>()));
}

std::shared_ptr<const CommitStateSteps> CommitStateSteps::fromActions(EvalActions actions) {
    const std::size_t size = actions.size();
    return std::shared_ptr<const CommitStateSteps>(new CommitStateSteps(
        nullptr, std::make_shared<const EvalActions>(std::move(actions)), true, size, nullptr));
}

std::shared_ptr<const CommitStateSteps> CommitStateSteps::fromParentLine(CommitDatabase& database,
                                                                         const CommitId& commitId) {
    // The walk a full rebuild makes when no Merge commit lies below: newest
    // first, each decision counting when its own commit does, the newest
    // decision met winning. A decision names only older commits (an id
    // covers its target's), so every decision on a commit is met before it:
    // the flag it is read with is final.
    auto decisions = std::make_shared<Decisions>();
    EvalActions mutations;
    for (CommitId current = commitId, neededBy = CommitId::Invalid(); current.isValid();) {
        const CommitDatabase::Links links = database.links(current, neededBy);
        const bool enabled = effective(*decisions, current);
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
            decisions->targetOf.emplace(current, links.targetCommitId);
            decisions->byTarget[links.targetCommitId].emplace_back(current, value);
            if (enabled)
                decisions->flags.emplace(links.targetCommitId, value);
            break;
        }
        case CommitType::Merge:
            return nullptr;
        }
        neededBy = current;
        current = links.parentCommitId;
    }
    const std::size_t size = mutations.size();
    return std::shared_ptr<const CommitStateSteps>(new CommitStateSteps(
        nullptr, std::make_shared<const EvalActions>(std::move(mutations)), true, size, std::move(decisions)));
}

std::shared_ptr<const CommitStateSteps> CommitStateSteps::child(CommitDatabase& database, const CommitId& commitId,
                                                                const std::shared_ptr<const CommitStateSteps>& parent) {
    const CommitDatabase::Links links = database.links(commitId);
    switch (links.commitType) {
    case CommitType::Mutations: {
        // The walk from a Mutations commit takes it, then walks its parent
        // exactly as from the parent itself.
        auto node = std::make_shared<const Node>(Node{CommitEvalAction::make(true, database.commit(commitId)), parent->_head});
        return std::shared_ptr<const CommitStateSteps>(new CommitStateSteps(
            std::move(node), parent->_block, parent->_blockFlagsStand, parent->_size + 1, parent->_decisions));
    }
    case CommitType::Disable:
    case CommitType::Enable: {
        if (!parent->_decisions)
            return nullptr;
        auto decisions = std::make_shared<Decisions>(*parent->_decisions);
        auto& onTarget = decisions->byTarget[links.targetCommitId];
        onTarget.insert(onTarget.begin(), {commitId, links.commitType == CommitType::Enable});
        decisions->targetOf.emplace(commitId, links.targetCommitId);
        settle(*decisions, links.targetCommitId);
        return std::shared_ptr<const CommitStateSteps>(
            new CommitStateSteps(parent->_head, parent->_block, false, parent->_size, std::move(decisions)));
    }
    case CommitType::Merge:
        break;
    }
    return nullptr;
}

std::shared_ptr<const CommitStateSteps>
CommitStateSteps::inFront(const EvalActions& own, const std::shared_ptr<const CommitStateSteps>& below) {
    // The block below as it is when its flags stand with nothing in front,
    // else its flat list, held through `below`.
    std::shared_ptr<const EvalActions> block;
    if (!below->_head && below->_blockFlagsStand)
        block = below->_block;
    else
        block = std::shared_ptr<const EvalActions>(below, &below->actions());
    std::shared_ptr<const Node> head;
    for (auto action = own.rbegin(); action != own.rend(); ++action)
        head = std::make_shared<const Node>(Node{*action, std::move(head)});
    return std::shared_ptr<const CommitStateSteps>(
        new CommitStateSteps(std::move(head), std::move(block), true, own.size() + below->_size, nullptr));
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
        auto& onTarget = decisions->byTarget[target];
        onTarget.insert(onTarget.begin(), {CommitId::Invalid(), value});
        settle(*decisions, target);
    }
    return std::shared_ptr<const CommitStateSteps>(
        new CommitStateSteps(below->_head, below->_block, false, below->_size, std::move(decisions)));
}

const CommitStateSteps::EvalActions& CommitStateSteps::actions() const {
    if (!_head && _block && _blockFlagsStand)
        return *_block;
    std::call_once(_made, [this] {
        _actions.reserve(_size);
        auto take = [this](const std::shared_ptr<CommitEvalAction>& action, bool settled) {
            if (_decisions && !settled) {
                const bool enabled = effective(*_decisions, action->header()->commitId());
                if (enabled != action->enabled()) {
                    _actions.push_back(CommitEvalAction::make(enabled, action->commit()));
                    return;
                }
            }
            _actions.push_back(action);
        };
        for (const Node* node = _head.get(); node != nullptr; node = node->next.get())
            take(node->action, false);
        if (_block)
            for (const auto& action : *_block)
                take(action, _blockFlagsStand);
    });
    return _actions;
}

} // namespace Korvid
