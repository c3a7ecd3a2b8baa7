#pragma once

#include "Korvid_CommitEvalAction.h"
#include "Korvid_ValueOpcodeKey.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace Korvid {

// A run of a state's actions, newest first, as one walk listed them or as
// children put them together, over the blocks below it: the blocks of a
// state's steps are a persistent stack, shared by every steps over them.
// Kept with the block, its index of what acts on each document: for each
// key, the positions of the actions whose program holds opcodes for it and
// of those that set it whole, newest first. A read then passes only the
// actions that act on the document. Made by the walk that lists a long
// block, else on the first read; immutable once made, and made once,
// whichever thread asks first.
class CommitStateBlock {
public:
    using EvalActions = std::vector<std::shared_ptr<CommitEvalAction>>;
    using Positions = std::span<const uint32_t>;

    // What acts on one document within the block: positions in actions().
    struct Acting {
        Positions changing;
        Positions setting;
    };

    CommitStateBlock(EvalActions actions, std::shared_ptr<const CommitStateBlock> below);
    ~CommitStateBlock();

    CommitStateBlock(const CommitStateBlock&) = delete;
    CommitStateBlock& operator=(const CommitStateBlock&) = delete;

    const EvalActions& actions() const { return _actions; }
    // Null for the oldest block.
    const std::shared_ptr<const CommitStateBlock>& below() const { return _below; }

    // Makes the index now, if no read made it yet: a walk that listed the
    // actions makes it at once, so that no read pays for the whole history.
    void makeIndex() const { index(); }

    // Empty spans when no action of the block acts on the key.
    Acting acting(const ValueOpcodeKey& key) const;
    // Each key that an action of the block sets whole, with the positions
    // of those actions; in no particular order.
    void forEachSet(const std::function<void(const ValueOpcodeKey&, Positions)>& visit) const;

    // Whether the action's program holds opcodes for the key, and whether
    // it sets it whole: from the one key of a program kept encoded, without
    // decoding it, else from the program's own index.
    static bool changes(const CommitEvalAction& action, const ValueOpcodeKey& key);
    static bool sets(const CommitEvalAction& action, const ValueOpcodeKey& key);

private:
    struct Index;

    const Index& index() const;

    const EvalActions _actions;
    const std::shared_ptr<const CommitStateBlock> _below;
    // Made under the lock, then only read: a failed build (a stop of the
    // thread's WaitCheck) leaves none, and the next read tries again.
    mutable std::mutex _indexing;
    mutable std::atomic<const Index*> _index{nullptr};
};

} // namespace Korvid
