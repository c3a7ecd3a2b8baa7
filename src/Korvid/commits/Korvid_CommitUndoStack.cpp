/*
 * Keeps a linear undo history as a vector of entries and the index of the current one. Entry 0 is
 * the base, so the vector is never empty and the index stays below its size. Undo and redo only
 * move the index, while push cuts off whatever lies above it.
 */
#include "Korvid_CommitUndoStack.h"

#include "Korvid_CommitUndoStackErrors.h"

namespace Korvid {

namespace {
const std::string kCommitUndoStackComponent = "Korvid.CommitUndoStack";
}

CommitUndoStack::CommitUndoStack() : _entries{CommitUndoEntry{CommitId::Invalid(), std::nullopt}} {}

bool CommitUndoStack::canUndo() const { return _index != 0; }

// The subtraction cannot wrap, because the base entry is always present.
bool CommitUndoStack::canRedo() const { return _index < _entries.size() - 1; }

void CommitUndoStack::undo() {
    if (!canUndo())
        throw CommitUndoStackErrors::nothingToUndo(kCommitUndoStackComponent);
    --_index;
}

void CommitUndoStack::redo() {
    if (!canRedo())
        throw CommitUndoStackErrors::nothingToRedo(kCommitUndoStackComponent);
    ++_index;
}

CommitId CommitUndoStack::currentCommitId() const { return _entries.at(_index).commitId; }

std::optional<CommitId> CommitUndoStack::currentDisabledCommitId() const {
    return _entries.at(_index).disabledCommitId;
}

// Writes to the current entry, so the hiding commit has to be set before undo() moves the index
// off the undone one.
void CommitUndoStack::setCurrentDisabledCommitId(const CommitId& commitId) {
    _entries.at(_index).disabledCommitId = commitId;
}

void CommitUndoStack::push(const CommitId& commitId) {
    // With a base, A and B at index 1, B is dropped and the new commit lands at index 2.
    if (_entries.size() != _index + 1)
        _entries.resize(_index + 1);
    _entries.push_back(CommitUndoEntry{commitId, std::nullopt});
    _index = _entries.size() - 1;
}

void CommitUndoStack::reset(const CommitId& commitId) {
    _entries.assign(1, CommitUndoEntry{commitId, std::nullopt});
    _index = 0;
}

CommitUndoStack::Ids CommitUndoStack::undoStackIds() const {
    Ids ids;
    ids.first.reserve(_entries.size());
    for (std::size_t i = 1; i < _entries.size(); ++i)
        ids.first.push_back(_entries[i].commitId);
    // Positions leave out the base: index 3 is given as 2.
    if (_index > 0)
        ids.second = _index - 1;
    return ids;
}

} // namespace Korvid
