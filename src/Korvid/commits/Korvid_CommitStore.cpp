// The application's object over a commit database: its state, undo stack and notifier.
#include "Korvid_CommitStore.h"

#include "Korvid_AttachmentFunctionPool.h"
#include "Korvid_AttachmentMutatingFunction.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseHelper.h"
#include "Korvid_CommitEvalAction.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitStoreErrors.h"
#include "Korvid_CommitStoreNotifying.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_GeneralErrors.h"

#include <iostream>
#include <new>

namespace Korvid {

namespace {
const std::string kCommitStoreComponent = "Korvid.CommitStore";
}

CommitStore::CommitStore(Private) {}

std::shared_ptr<CommitStore> CommitStore::make() { return std::make_shared<CommitStore>(Private()); }

// The reference returned is the member itself, so it follows a later assignment to _database; the
// operation name goes into the error.
const std::shared_ptr<CommitDatabase>& CommitStore::requireDatabase(const std::string& operation) const {
    if (!_database)
        throw CommitStoreErrors::noDatabase(kCommitStoreComponent, operation);
    return _database;
}

const std::shared_ptr<CommitState>& CommitStore::requireState(const std::string& operation) const {
    if (!_state)
        throw CommitStoreErrors::noState(kCommitStoreComponent, operation);
    return _state;
}

// The state is built before any member is assigned, so a failure there leaves the store on its
// previous database and state.
void CommitStore::use(const std::shared_ptr<CommitDatabase>& database) {
    if (!database)
        throw ContainerErrors::unexpectedNullValue(kCommitStoreComponent, "use");
    const std::optional<CommitId> last = database->lastCommitId();
    // Built once: the state the opening's listeners see is the one kept.
    _state = last ? CommitStateBuilder::state(database, *last) : CommitStateBuilder::initialState(database);
    _database = database;
    notifyDatabaseDidOpen();
    // An empty database ends here: listeners hear of the opening but of no state change, and the
    // undo stack stays the fresh one.
    if (!last)
        return;
    // Has to come after notifyDatabaseDidOpen(), which replaces the undo stack and would drop the
    // base commit set here.
    resetUndoRedo();
    notifyStateDidChange();
}

// Both pointers are cleared before the notification, so a listener finds neither database nor
// state. The notifier itself stays set.
void CommitStore::close() {
    _database = nullptr;
    _state = nullptr;
    _undoStack = CommitUndoStack();
    notifyDatabaseDidClose();
}

std::shared_ptr<CommitDatabase> CommitStore::checkDatabase() const { return requireDatabase("checkDatabase"); }

// The current state and the undo stack stay as they are; use() is the call that replaces all three
// together.
void CommitStore::setDatabase(std::shared_ptr<CommitDatabase> database) { _database = std::move(database); }

std::shared_ptr<Definitions> CommitStore::definitions() const { return requireDatabase("definitions")->definitions(); }

DefinitionsExtendInfo CommitStore::extendDefinitions(const std::shared_ptr<Definitions>& definitions) {
    DefinitionsExtendInfo info = requireDatabase("extendDefinitions")->extendDefinitions(definitions);
    notifyDefinitionsDidChange();
    return info;
}

void CommitStore::setState(std::shared_ptr<CommitState> state) { _state = std::move(state); }

// The database is not needed for the result, but checking it first makes a store with neither
// report the missing database.
std::shared_ptr<AttachmentGetting> CommitStore::attachmentGetting() const {
    requireDatabase("attachmentGetting");
    return requireState("attachmentGetting");
}

std::shared_ptr<CommitMutableState> CommitStore::mutableState() const {
    requireDatabase("mutableState");
    return CommitMutableState::make(requireState("mutableState"));
}

void CommitStore::setNotifier(std::shared_ptr<CommitStoreNotifying> notifier) { _notifier = std::move(notifier); }

void CommitStore::clearUndoRedo() { _undoStack = CommitUndoStack(); }

void CommitStore::resetUndoRedo() { _undoStack.reset(requireState("resetUndoRedo")->commitId()); }

// The assignment happens only once the builder has returned, so a throw keeps the old state. The
// undo stack is left alone: callers push or reset it themselves, then notify.
void CommitStore::useCommit(const CommitId& commitId) {
    _state = CommitStateBuilder::state(requireDatabase("useCommit"), commitId);
}

void CommitStore::commitMutations(const std::string& label, const std::shared_ptr<CommitMutableState>& mutableState) {
    const auto& database = requireDatabase("commitMutations");
    // The result is not used; the check stops a commit from being appended when the store stands
    // on no state.
    requireState("commitMutations");
    const CommitId commitId = database->commitMutations(label, mutableState);
    // The database keeps the steps of the current state, so the new state
    // is made from them rather than from a walk of the whole history.
    useCommit(commitId);
    // Pushed after the move, because the id is read from the new state, and before the
    // notification, so a listener that asks canUndo() sees the new entry.
    _undoStack.push(_state->commitId());
    notifyStateDidChange();
}

void CommitStore::disableCommit(const CommitId& commitId) {
    const auto& database = requireDatabase("disableCommit");
    const auto& state = requireState("disableCommit");
    // The current commit becomes the parent and `commitId` the target. The append runs before
    // useCommit(), so a refused append leaves the state where it was.
    useCommit(database->disableCommit("Disable of " + commitId.encoded(), state->commitId(), commitId));
    notifyStateDidChange();
}

void CommitStore::enableCommit(const CommitId& commitId) {
    const auto& database = requireDatabase("enableCommit");
    const auto& state = requireState("enableCommit");
    useCommit(database->enableCommit("Enable of " + commitId.encoded(), state->commitId(), commitId));
    notifyStateDidChange();
}

void CommitStore::mergeCommit(const CommitId& commitId) {
    const auto& database = requireDatabase("mergeCommit");
    const auto& state = requireState("mergeCommit");
    // Same order as for a Disable: the merge is appended on the current commit first, and only its
    // id moves the store.
    useCommit(database->mergeCommit("Merge of " + commitId.encoded(), state->commitId(), commitId));
    notifyStateDidChange();
}

void CommitStore::deleteCommit(const CommitId& commitId) {
    const auto& database = requireDatabase("deleteCommit");
    // The parent is read while the header still exists; after the deletion it could no longer be
    // looked up.
    const CommitId parentCommitId = database->commitHeader(commitId)->parentCommitId();
    database->deleteCommit(commitId);
    useCommit(parentCommitId);
    // The old stack may name the deleted commit, so undo starts again from the parent.
    resetUndoRedo();
    notifyStateDidChange();
}

void CommitStore::forward() {
    const auto& database = requireDatabase("forward");
    const CommitId current = requireState("forward")->commitId();
    const CommitId reached = CommitDatabaseHelper::forward(database, current);
    // An unchanged id means there was nowhere to go: the state is not rebuilt and listeners hear
    // nothing.
    if (reached == current)
        return;
    useCommit(reached);
    notifyStateDidChange();
}

// Needs a database but no current state, since the reduced head alone decides where the store
// moves. No value means no move and no notification.
void CommitStore::reduceHeads() {
    const std::optional<CommitId> reduced = CommitDatabaseHelper::reduceHeads(requireDatabase("reduceHeads"));
    if (!reduced)
        return;
    useCommit(*reduced);
    notifyStateDidChange();
}

void CommitStore::reset() {
    // A copy: the notifications may replace the store's database.
    const auto database = requireDatabase("reset");
    if (!database->lastCommitId())
        return;
    // Listeners are told while the commits are still there. At the second notification they are
    // gone, but state() is still the one from before the reset; the state change is announced
    // last, once state and undo stack are rebuilt.
    notifyDatabaseWillReset();
    database->resetCommits();
    notifyDatabaseDidReset();
    useCommit(database->lastCommitId().value_or(CommitId::Invalid()));
    resetUndoRedo();
    notifyStateDidChange();
}

// Hides the current entry by appending a commit. Example: C1 is undone by D1, a Disable of C1;
// redo appends D2, a Disable of D1, so C1 counts again; a second undo appends an Enable of D1,
// which hides C1 once more. With nothing to undo it returns before the database check, so it does
// not raise on a closed store.
void CommitStore::undo() {
    if (!_undoStack.canUndo())
        return;
    const auto& database = requireDatabase("undo");
    const CommitId current = requireState("undo")->commitId();
    const CommitId undone = _undoStack.currentCommitId();
    const std::optional<CommitId> hiding = _undoStack.currentDisabledCommitId();
    const std::string label = "Undo [" + database->commitHeader(undone)->label() + "]";
    CommitId appended;
    if (hiding) {
        // Undone and redone before: make its hiding commit count again.
        appended = database->enableCommit(label, current, *hiding);
    } else {
        appended = database->disableCommit(label, current, undone);
        // Remembers the Disable on the entry being undone, so it has to run before undo() moves
        // the stack off that entry. Redo and later undos act on this id.
        _undoStack.setCurrentDisabledCommitId(appended);
    }
    // The stack moves only after the append succeeded, so a refused append leaves the same entry
    // to undo.
    _undoStack.undo();
    useCommit(appended);
    notifyStateDidChange();
}

void CommitStore::redo() {
    if (!_undoStack.canRedo())
        return;
    const auto& database = requireDatabase("redo");
    const CommitId current = requireState("redo")->commitId();
    // The stack steps forward first, so that the entry read next is the one to show again; undo()
    // reads its entry before stepping.
    _undoStack.redo();
    const CommitId redone = _undoStack.currentCommitId();
    const std::optional<CommitId> hiding = _undoStack.currentDisabledCommitId();
    // undo() gives an entry its hiding commit before stepping past it, so an entry that can be
    // redone without one breaks that rule.
    if (!hiding)
        throw GeneralErrors::failedAssertion(kCommitStoreComponent, "currentDisabledCommitId.has_value()", __FILE__, __LINE__);
    const std::string label = "Redo [" + database->commitHeader(redone)->label() + "]";
    // Disables the hiding commit instead of enabling the redone one, so the decision made by undo
    // stops counting and can be enabled again later.
    useCommit(database->disableCommit(label, current, *hiding));
    notifyStateDidChange();
}

// With a notifier set, a reported failure ends here and the caller returns normally. An exception
// that is neither an Error nor a std::exception passes through, as there is no catch-all.
// Notifications sent from `body` run inside the guard too.
void CommitStore::guarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const Error& error) {
        // Without a notifier nobody else would hear of the lost write.
        if (!_notifier)
            throw;
        _notifier->notifyDispatchError(error);
    } catch (const std::bad_alloc&) {
        // No refusal of the write: the caller meets it as any call's.
        throw;
    } catch (const std::exception& exception) {
        // Wrapped because the notifier takes an Error; the text of the exception is passed on.
        const Error error = GeneralErrors::error(kCommitStoreComponent, exception.what());
        if (!_notifier)
            throw error;
        _notifier->notifyDispatchError(error);
    }
}

void CommitStore::dispatchMutations(const std::string& label,
                                    const std::function<void(const std::shared_ptr<CommitMutableState>&)>& record) {
    guarded([&] {
        // Made inside the guard, so a missing state is reported like any failed dispatch, while
        // the callers check the database outside it and raise that error directly.
        const auto state = mutableState();
        record(state);
        // Reached only when `record` returned: if it throws, the mutations gathered so far are
        // dropped with the mutable state and no commit is appended.
        commitMutations(label, state);
    });
}

void CommitStore::dispatch(const std::string& label, const Action& action) {
    requireDatabase("dispatch");
    // The action gets the state through its AttachmentMutating interface and does not commit; that
    // follows when it returns.
    dispatchMutations(label, [&](const std::shared_ptr<CommitMutableState>& state) { action(state); });
}

void CommitStore::dispatchSet(const std::string& label, const std::shared_ptr<Attachment>& attachment,
                              const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Value>& value) {
    requireDatabase("dispatchSet");
    dispatchMutations(label, [&](const std::shared_ptr<CommitMutableState>& state) {
        state->set(attachment, key, value);
    });
}

void CommitStore::dispatchDiff(const std::string& label, const std::shared_ptr<Attachment>& attachment,
                               const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Value>& value,
                               bool recursive) {
    requireDatabase("dispatchDiff");
    dispatchMutations(label, [&](const std::shared_ptr<CommitMutableState>& state) {
        state->diff(attachment, key, value, recursive);
    });
}

void CommitStore::dispatchUpdate(const std::string& label, const std::shared_ptr<Attachment>& attachment,
                                 const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Path>& path,
                                 const std::shared_ptr<Value>& value) {
    requireDatabase("dispatchUpdate");
    dispatchMutations(label, [&](const std::shared_ptr<CommitMutableState>& state) {
        state->update(attachment, key, path, value);
    });
}

// Both checks stand outside the guard, so here a missing state is raised to the caller even when a
// notifier is set.
void CommitStore::dispatchEnableCommit(const CommitId& commitId, bool enabled) {
    const auto& database = requireDatabase("dispatchEnableCommit");
    requireState("dispatchEnableCommit");
    guarded([&] {
        // Looked up inside the guard, so a failure to find the commit goes to the notifier, before
        // anything is appended.
        const std::string targetLabel = database->commitHeader(commitId)->label();
        const CommitId current = _state->commitId();
        const CommitId appended = enabled
                                      ? database->enableCommit("Enable [" + targetLabel + "]", current, commitId)
                                      : database->disableCommit("Disable [" + targetLabel + "]", current, commitId);
        useCommit(appended);
        // The entry is the decision, not its target. Example: disabling C3 appends D4 and pushes
        // D4; undo then appends a Disable of D4, and C3 counts again.
        _undoStack.push(appended);
        notifyStateDidChange();
    });
}

void CommitStore::dispatchPool(const std::string& label, const std::shared_ptr<AttachmentFunctionPool>& pool,
                               const std::string& functionName, const std::vector<std::shared_ptr<Value>>& arguments) {
    requireDatabase("dispatchPool");
    // A null pool is raised to the caller, unlike an unsuitable function, which is reported and
    // ends the call normally.
    if (!pool)
        throw ContainerErrors::unexpectedNullValue(kCommitStoreComponent, "dispatchPool");
    const auto function = pool->query(functionName);
    if (!function) {
        refusePoolFunction(CommitStoreErrors::unregisteredFunction(kCommitStoreComponent, functionName));
        return;
    }
    // The cast yields null for a function that is not an AttachmentMutatingFunction, so it is
    // refused before a mutable state is made.
    const auto mutating = std::dynamic_pointer_cast<AttachmentMutatingFunction>(function);
    if (!mutating) {
        refusePoolFunction(CommitStoreErrors::notMutatingFunction(kCommitStoreComponent, functionName));
        return;
    }
    dispatchMutations(label, [&](const std::shared_ptr<CommitMutableState>& state) {
        mutating->call(state, arguments);
    });
}

void CommitStore::refusePoolFunction(const Error& error) {
    // Without a notifier the refusal is printed, as it always was.
    if (!_notifier) {
        std::cout << error.message() << std::endl;
        return;
    }
    _notifier->notifyDispatchError(error);
}

// The stack is replaced before the listener runs, so no entry of the previous database can be
// undone from within the notification.
void CommitStore::notifyDatabaseDidOpen() {
    _undoStack = CommitUndoStack();
    if (_notifier)
        _notifier->notifyDatabaseDidOpen();
}

void CommitStore::notifyDatabaseDidClose() {
    _undoStack = CommitUndoStack();
    if (_notifier)
        _notifier->notifyDatabaseDidClose();
}

// Runs the listener before returning, so the operations call it last, when state and undo stack
// already agree.
void CommitStore::notifyStateDidChange() {
    if (_notifier)
        _notifier->notifyStateDidChange();
}

void CommitStore::notifyDefinitionsDidChange() {
    if (_notifier)
        _notifier->notifyDefinitionsDidChange();
}

// Without a notifier the error is dropped here; guarded() calls the notifier itself because it has
// to raise in that case.
void CommitStore::notifyDispatchError(const Error& error) {
    if (_notifier)
        _notifier->notifyDispatchError(error);
}

void CommitStore::notifyStopLive() {
    if (_notifier)
        _notifier->notifyStopLive();
}

// Only passes the request on: unlike reset(), it touches neither the commits nor the state nor the
// undo stack.
void CommitStore::notifyResetDatabase() {
    if (_notifier)
        _notifier->notifyResetDatabase();
}

void CommitStore::notifyDatabaseWillReset() {
    if (_notifier)
        _notifier->notifyDatabaseWillReset();
}

void CommitStore::notifyDatabaseDidReset() {
    if (_notifier)
        _notifier->notifyDatabaseDidReset();
}

} // namespace Korvid
