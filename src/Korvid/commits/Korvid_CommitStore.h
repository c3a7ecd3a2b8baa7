#pragma once

#include "Korvid_CommitId.h"
#include "Korvid_CommitUndoStack.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_Error.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class Attachment;
class AttachmentFunctionPool;
class AttachmentGetting;
class AttachmentMutating;
class CommitDatabase;
class CommitMutableState;
class CommitState;
class CommitStoreNotifying;
class Definitions;
class Path;
class Value;
class ValueKey;

// The application's object over a commit database: the database, the state
// of the commit the application stands on, an undo stack and a notifier.
// Every change becomes a commit appended to the database; the store then
// moves onto it and tells the notifier. Undo and redo never remove history:
// they append Disable and Enable commits that hide or show again.
//
// Operations check the database, then the state, before anything else
// (CommitStoreErrors 0 and 1, naming the operation); database errors pass
// through unchanged and leave the store as it was. The dispatches run their
// work in a guard that hands every failure to the notifier instead of
// raising, and raises it when no notifier is set. One thread at a time;
// notifications are synchronous.
class CommitStore {
    struct Private {
        explicit Private() = default;
    };

public:
    // Receives the fresh mutable state of a dispatch.
    using Action = std::function<void(const std::shared_ptr<AttachmentMutating>&)>;

    explicit CommitStore(Private);

    static std::shared_ptr<CommitStore> make();

    // Takes the database and moves onto its last commit (the initial state
    // when it has none), with a fresh undo stack.
    void use(const std::shared_ptr<CommitDatabase>& database);
    // Drops the database and the state (without closing the database).
    void close();

    const std::shared_ptr<CommitDatabase>& database() const { return _database; }
    std::shared_ptr<CommitDatabase> checkDatabase() const;
    bool hasDatabase() const { return _database != nullptr; }
    // Raw setter: no state is built, nothing is notified.
    void setDatabase(std::shared_ptr<CommitDatabase> database);
    std::shared_ptr<Definitions> definitions() const;
    // Notifies the definitions change, also when nothing was added.
    DefinitionsExtendInfo extendDefinitions(const std::shared_ptr<Definitions>& definitions);

    const std::shared_ptr<CommitState>& state() const { return _state; }
    bool hasState() const { return _state != nullptr; }
    // Raw setter: nothing is notified.
    void setState(std::shared_ptr<CommitState> state);
    std::shared_ptr<AttachmentGetting> attachmentGetting() const;
    // A new mutable state over the current state.
    std::shared_ptr<CommitMutableState> mutableState() const;

    const std::shared_ptr<CommitStoreNotifying>& notifier() const { return _notifier; }
    void setNotifier(std::shared_ptr<CommitStoreNotifying> notifier);

    const CommitUndoStack& undoStack() const { return _undoStack; }
    bool canUndo() const { return _undoStack.canUndo(); }
    bool canRedo() const { return _undoStack.canRedo(); }
    CommitUndoStack::Ids undoStackIds() const { return _undoStack.undoStackIds(); }
    // A fresh stack, based on the invalid id.
    void clearUndoRedo();
    // A stack based on the current commit.
    void resetUndoRedo();

    // The state of the commit becomes current; nothing is notified.
    void useCommit(const CommitId& commitId);
    // Commits the mutations, moves onto the commit and records it for undo.
    void commitMutations(const std::string& label, const std::shared_ptr<CommitMutableState>& mutableState);
    // Appends a Disable, Enable or Merge commit of the given commit on the
    // current one and moves onto it; not recorded for undo.
    void disableCommit(const CommitId& commitId);
    void enableCommit(const CommitId& commitId);
    void mergeCommit(const CommitId& commitId);
    // Deletes a head and moves onto its parent.
    void deleteCommit(const CommitId& commitId);
    // Moves onto the head reached from the current commit.
    void forward();
    void reduceHeads();
    // Removes every commit but the first and moves onto it.
    void reset();
    // Nothing at all when there is nothing to undo or redo.
    void undo();
    void redo();

    void dispatch(const std::string& label, const Action& action);
    void dispatchSet(const std::string& label, const std::shared_ptr<Attachment>& attachment,
                     const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Value>& value);
    void dispatchDiff(const std::string& label, const std::shared_ptr<Attachment>& attachment,
                      const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Value>& value, bool recursive);
    void dispatchUpdate(const std::string& label, const std::shared_ptr<Attachment>& attachment,
                        const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Path>& path,
                        const std::shared_ptr<Value>& value);
    // An Enable (or Disable) commit of the commit, recorded for undo.
    void dispatchEnableCommit(const CommitId& commitId, bool enabled);
    // A function of the pool that is missing or does not mutate is reported
    // to the notifier as a dispatch error (CommitStoreErrors 2 and 3), or on
    // standard output when there is none, and nothing else happens.
    void dispatchPool(const std::string& label, const std::shared_ptr<AttachmentFunctionPool>& pool,
                      const std::string& functionName, const std::vector<std::shared_ptr<Value>>& arguments);

    // Forwarded to the notifier when there is one; the first two replace
    // the undo stack by a fresh one in any case.
    void notifyDatabaseDidOpen();
    void notifyDatabaseDidClose();
    void notifyStateDidChange();
    void notifyDefinitionsDidChange();
    void notifyDispatchError(const Error& error);
    void notifyStopLive();
    void notifyResetDatabase();
    void notifyDatabaseWillReset();
    void notifyDatabaseDidReset();

private:
    const std::shared_ptr<CommitDatabase>& requireDatabase(const std::string& operation) const;
    const std::shared_ptr<CommitState>& requireState(const std::string& operation) const;
    // Runs `body`; an Error goes to the notifier as it is, another standard
    // exception as a GeneralErrors error; without a notifier that error is
    // raised instead. A failed allocation (std::bad_alloc) and a wait that
    // the thread's WaitCheck stopped are always rethrown as they are.
    void guarded(const std::function<void()>& body);
    // A fresh mutable state, `record` on it, then its commit.
    void dispatchMutations(const std::string& label, const std::function<void(const std::shared_ptr<CommitMutableState>&)>& record);
    // A pool function refused before any dispatch.
    void refusePoolFunction(const Error& error);

    CommitUndoStack _undoStack;
    std::shared_ptr<CommitDatabase> _database;
    std::shared_ptr<CommitState> _state;
    std::shared_ptr<CommitStoreNotifying> _notifier;
};

} // namespace Korvid
