// Tests of CommitStore and its undo stack: use and close, undo and redo, merges, reset, guarded dispatches.
#include "Korvid_AttachmentFunctionPool.h"
#include "Korvid_AttachmentGettingFunction.h"
#include "Korvid_AttachmentMutatingFunction.h"
#include "Korvid_CommitEvalAction.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitStore.h"
#include "Korvid_CommitStoreNotifying.h"
#include "Korvid_CommitUndoStack.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_Path.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_ValueVoid.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::CommitFixture;
using KorvidTest::expectError;

namespace {

// Leaves all bytes zero but the last, so idOf(1) and idOf(2) differ in byte 19 alone. No commit is
// created for such an id: it serves where ids are just compared, or where a target must be absent
// from the database.
CommitId idOf(uint8_t n) {
    CommitId::Bytes bytes{};
    bytes[19] = n;
    return CommitId(bytes);
}

using Ids = std::vector<CommitId>;

// What a store told it, in order, errors with their code and message.
class Recorder final : public CommitStoreNotifying {
public:
    // Grows until take() empties it. Entries are pushed before a hook runs, so an event is on
    // record even when its hook throws.
    std::vector<std::string> heard;
    std::function<void()> onStateDidChange;
    std::function<void()> onDatabaseDidOpen;

    void notifyDatabaseDidOpen() override {
        heard.push_back("open");
        // Calling an empty std::function throws std::bad_function_call, so the hook must be tested
        // first.
        if (onDatabaseDidOpen)
            onDatabaseDidOpen();
    }
    void notifyDatabaseDidClose() override { heard.push_back("close"); }
    void notifyStateDidChange() override {
        heard.push_back("state");
        if (onStateDidChange)
            onStateDidChange();
    }
    void notifyDefinitionsDidChange() override { heard.push_back("definitions"); }
    void notifyDispatchError(const Error& error) override {
        // Domain, code and message are joined by single spaces, as in "error CommitStoreErrors 1
        // No state specified [mutableState]."; tests compare this exact text, so changing the
        // layout breaks them.
        heard.push_back("error " + error.domain() + " " + std::to_string(error.code()) + " " + error.message());
    }
    void notifyStopLive() override { heard.push_back("stop live"); }
    void notifyResetDatabase() override { heard.push_back("reset database"); }
    void notifyDatabaseWillReset() override { heard.push_back("will reset"); }
    void notifyDatabaseDidReset() override { heard.push_back("did reset"); }

    // Hands over what was heard and leaves the list empty, so the next check covers just the
    // events since this call. Tests also call it for its clearing effect, dropping the result.
    std::vector<std::string> take() { return std::exchange(heard, {}); }
};

// Connects a store to a recorder but does not open the inherited database in the store; each test
// calls use or setDatabase itself, which is how the behaviour without a database or state can be
// checked.
struct StoreFixture : CommitFixture {
    std::shared_ptr<CommitStore> store = CommitStore::make();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    StoreFixture() { store->setNotifier(recorder); }

    // Needs a store that has a state, since the pointer is dereferenced unchecked. A missing text
    // 1 reads as "<nil>".
    std::string current() const { return textAt(*store->state(), 1); }
    // Looks the commit up in the fixture's own database, so it is meaningful only while the store
    // uses that one and has a state.
    std::shared_ptr<CommitHeader> head() const { return database->commitHeader(store->state()->commitId()); }
    // Writes key 1 each time, so successive dispatches overwrite one document and current() shows
    // which of them is in effect.
    void dispatchText(const std::string& label, const std::string& value) {
        store->dispatchSet(label, texts, key(1), text(value));
    }
};

// A pool function that sets text 1 to its argument, and one that only reads.
class SetText final : public AttachmentMutatingFunction {
public:
    // The attachment and key are bound here, so a call supplies just the one string the prototype
    // declares as "text".
    SetText(std::shared_ptr<Attachment> texts, std::shared_ptr<ValueKey> key)
        : AttachmentMutatingFunction(FunctionPrototype::make("setText", {{"text", KorvidTest::str()}},
                                                             TypeVoid::instance()),
                                     ""),
          _texts(std::move(texts)), _key(std::move(key)) {}

protected:
    std::shared_ptr<Value> invoke(const std::shared_ptr<AttachmentMutating>& access,
                                  const std::vector<std::shared_ptr<Value>>& arguments) override {
        // at() throws on an empty argument list where operator[] would read past its end.
        access->set(_texts, _key, arguments.at(0));
        return ValueVoid::make();
    }

private:
    std::shared_ptr<Attachment> _texts;
    std::shared_ptr<ValueKey> _key;
};

// Derives from the getting function, not the mutating one: a pool accepts it, but dispatchPool
// refuses it with code 3.
class ReadOnly final : public AttachmentGettingFunction {
public:
    ReadOnly()
        : AttachmentGettingFunction(FunctionPrototype::make("look", {}, TypeVoid::instance()), "") {}

protected:
    std::shared_ptr<Value> invoke(const std::shared_ptr<AttachmentGetting>&,
                                  const std::vector<std::shared_ptr<Value>>&) override {
        return ValueVoid::make();
    }
};

} // namespace

TEST(CommitUndoStack, PushUndoRedoAndReset) {
    CommitUndoStack stack;
    EXPECT_FALSE(stack.canUndo());
    EXPECT_FALSE(stack.canRedo());
    // The pair holds the recorded ids and the zero-based position of the last applied one; nullopt
    // means that none is applied.
    EXPECT_EQ(stack.undoStackIds(), CommitUndoStack::Ids({}, std::nullopt));
    EXPECT_EQ(stack.currentCommitId(), CommitId::Invalid());
    expectError(caught([&] { stack.undo(); }), "Korvid.CommitUndoStack", "CommitUndoStackErrors", 0,
                "Nothing to undo");
    expectError(caught([&] { stack.redo(); }), "Korvid.CommitUndoStack", "CommitUndoStackErrors", 1,
                "Nothing to redo");

    stack.push(idOf(1));
    stack.push(idOf(2));
    EXPECT_EQ(stack.undoStackIds(), CommitUndoStack::Ids({idOf(1), idOf(2)}, 1));
    // Set while the position is 1, so it belongs to the entry of idOf(2). The position then goes
    // 1, 0, nullopt, 0, 1, and the id must still be there when the entry is reached again.
    stack.setCurrentDisabledCommitId(idOf(9));
    stack.undo();
    EXPECT_EQ(stack.undoStackIds().second, 0u);
    EXPECT_TRUE(stack.canRedo());
    stack.undo();
    EXPECT_EQ(stack.undoStackIds().second, std::nullopt);
    EXPECT_FALSE(stack.canUndo());
    stack.redo();
    stack.redo();
    EXPECT_EQ(stack.currentDisabledCommitId(), idOf(9));

    // A push after an undo drops the redo side.
    stack.undo();
    // The undo before it put the position at 0, so idOf(2) is cut off and idOf(5) takes index 1.
    stack.push(idOf(5));
    EXPECT_EQ(stack.undoStackIds(), CommitUndoStack::Ids({idOf(1), idOf(5)}, 1));
    EXPECT_FALSE(stack.canRedo());

    // A reset empties the list but keeps the given id as current: with no entries, the current
    // commit is the base the stack was reset to.
    stack.reset(idOf(7));
    EXPECT_EQ(stack.undoStackIds(), CommitUndoStack::Ids({}, std::nullopt));
    EXPECT_EQ(stack.currentCommitId(), idOf(7));
    EXPECT_FALSE(stack.canUndo());
    EXPECT_FALSE(stack.canRedo());
}

TEST(CommitStore, UseAndClose) {
    StoreFixture f;
    f.store->use(f.database);
    // An empty database is announced by "open" alone; the database used further down has commits
    // and brings a "state" as well.
    EXPECT_EQ(f.recorder->take(), (std::vector<std::string>{"open"}));
    EXPECT_EQ(f.store->state()->commitId(), CommitId::Invalid());
    EXPECT_FALSE(f.store->canUndo());

    CommitFixture other;
    other.setText("", "a", 1, "a");
    other.setText("a", "b", 1, "b");
    // Gives the store an undo step in the first database, without which the empty stack after the
    // switch would prove nothing.
    f.dispatchText("pending", "x");
    EXPECT_TRUE(f.store->canUndo());
    f.recorder->take();
    // Another database in use: no close, its undo stack discarded. Its state
    // is built once: the one the opening's listener sees is the one kept.
    std::shared_ptr<CommitState> opened;
    f.recorder->onDatabaseDidOpen = [&] { opened = f.store->state(); };
    f.store->use(other.database);
    f.recorder->onDatabaseDidOpen = nullptr;
    EXPECT_EQ(f.recorder->take(), (std::vector<std::string>{"open", "state"}));
    EXPECT_EQ(f.store->state()->commitId(), other["b"]);
    // Compares the shared pointers, so it demands the very same object; a second state built for
    // the same commit would fail.
    EXPECT_EQ(f.store->state(), opened);
    EXPECT_EQ(f.store->undoStackIds(), CommitUndoStack::Ids({}, std::nullopt));
    EXPECT_EQ(f.store->undoStack().currentCommitId(), other["b"]);

    f.store->close();
    EXPECT_EQ(f.recorder->take(), (std::vector<std::string>{"close"}));
    EXPECT_FALSE(f.store->hasDatabase());
    EXPECT_FALSE(f.store->hasState());
    // Closing the store lets go of the database without closing it, so whoever else holds it can
    // go on using it.
    EXPECT_FALSE(other.database->isClosed());
}

TEST(CommitStore, ChecksNameTheOperation) {
    StoreFixture f;
    // Nothing to undo or redo: nothing at all, even without a database.
    f.store->undo();
    f.store->redo();
    struct Case {
        const char* operation;
        std::function<void()> call;
        int64_t code;
    };
    // The fixture's recorder is connected, yet even dispatch raises here: the database check lies
    // outside the guard that reports to the notifier. resetUndoRedo expects code 1 because it is
    // the missing state it complains of, not the missing database.
    const std::vector<Case> withoutDatabase = {
        {"dispatch", [&] { f.store->dispatch("x", [](auto&) {}); }, 0},
        {"checkDatabase", [&] { f.store->checkDatabase(); }, 0},
        {"definitions", [&] { f.store->definitions(); }, 0},
        {"useCommit", [&] { f.store->useCommit(CommitId::Invalid()); }, 0},
        {"reset", [&] { f.store->reset(); }, 0},
        {"resetUndoRedo", [&] { f.store->resetUndoRedo(); }, 1},
    };
    for (const Case& c : withoutDatabase) {
        SCOPED_TRACE(c.operation);
        const Error e = caught(c.call);
        expectError(e, "Korvid.CommitStore", "CommitStoreErrors", c.code,
                    std::string(c.code == 0 ? "No database specified [" : "No state specified [") + c.operation +
                        "].");
    }
    // A database and no state: the guard hands the notifier the state's
    // absence, named by the mutable state that could not be made.
    f.store->setDatabase(f.database);
    // Raised to the caller although a notifier is set, whereas the dispatch that follows has the
    // same lack of a state reported to the notifier.
    expectError(caught([&] { f.store->disableCommit(idOf(1)); }), "Korvid.CommitStore", "CommitStoreErrors", 1,
                "No state specified [disableCommit].");
    f.store->dispatch("x", [](auto&) {});
    EXPECT_EQ(f.recorder->take(),
              (std::vector<std::string>{"error CommitStoreErrors 1 No state specified [mutableState]."}));
    EXPECT_TRUE(f.database->commitIds().empty());
}

// Undo and redo append commits that hide and show: the dispatched commit
// gets one Disable commit of its own, whose Disable and Enable follow.
TEST(CommitStore, UndoAndRedoAppendCommits) {
    StoreFixture f;
    f.store->use(f.database);
    f.recorder->take();
    f.dispatchText("L", "one");
    // The chain to come is A "L"; B disables A; C disables B; D enables B. Text 1 reads "one",
    // "<nil>", "one", "<nil>" along it.
    const CommitId dispatched = f.store->state()->commitId();
    std::vector<std::string> labels{f.head()->label()};
    std::vector<std::string> texts{f.current()};
    f.store->undo();
    const CommitId hiding = f.head()->targetCommitId();
    EXPECT_EQ(f.head()->commitType(), CommitType::Disable);
    EXPECT_EQ(hiding, dispatched);
    labels.push_back(f.head()->label());
    texts.push_back(f.current());
    EXPECT_TRUE(f.store->canRedo());
    f.store->redo();
    EXPECT_EQ(f.head()->commitType(), CommitType::Disable);
    // The redo does not enable the dispatched commit: its target is the undo's Disable commit,
    // which is also its parent because it was appended right after it.
    const CommitId firstUndo = f.head()->parentCommitId();
    EXPECT_EQ(f.head()->targetCommitId(), firstUndo);
    labels.push_back(f.head()->label());
    texts.push_back(f.current());
    f.store->undo();
    EXPECT_EQ(f.head()->commitType(), CommitType::Enable);
    // The second undo turns the first undo's commit on again instead of adding another Disable of
    // the dispatched commit, so later undos and redos keep switching that one commit.
    EXPECT_EQ(f.head()->targetCommitId(), firstUndo);
    labels.push_back(f.head()->label());
    texts.push_back(f.current());
    EXPECT_EQ(labels, (std::vector<std::string>{"L", "Undo [L]", "Redo [L]", "Undo [L]"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "<nil>", "one", "<nil>"}));
    // One dispatch, two undos and one redo make four commits: undoing removes nothing from the
    // database.
    EXPECT_EQ(f.database->commitIds().size(), 4u);
    EXPECT_EQ(f.recorder->take(), std::vector<std::string>(4, "state"));

    // A dispatch after an undo: the redo side is gone.
    f.dispatchText("M", "two");
    EXPECT_FALSE(f.store->canRedo());
    const auto ids = f.store->undoStackIds();
    // "L" stood undone when "M" was pushed, so its entry was dropped and the single id left is
    // that of "M".
    EXPECT_EQ(ids.first.size(), 1u);
    EXPECT_NE(ids.first[0], dispatched);
    EXPECT_EQ(f.current(), "two");
}

TEST(CommitStore, CommitsThatAreNotRecordedForUndo) {
    StoreFixture f;
    f.store->use(f.database);
    f.dispatchText("first", "one");
    const CommitId first = f.store->state()->commitId();
    const auto ids = f.store->undoStackIds();
    f.recorder->take();
    f.store->disableCommit(first);
    EXPECT_EQ(f.head()->label(), "Disable of " + first.encoded());
    EXPECT_EQ(f.current(), "<nil>");
    f.store->enableCommit(first);
    EXPECT_EQ(f.head()->label(), "Enable of " + first.encoded());
    EXPECT_EQ(f.current(), "one");
    // Both commits were made and both notified, yet the stack equals the snapshot taken before
    // them: an undo would still act on "first".
    EXPECT_EQ(f.store->undoStackIds(), ids);
    EXPECT_EQ(f.recorder->take(), (std::vector<std::string>{"state", "state"}));

    // Recorded: the enable or disable dispatched as a change of its own.
    f.store->dispatchEnableCommit(first, false);
    // The dispatched form names the target by its label, while the direct form above names it by
    // its encoded id.
    EXPECT_EQ(f.head()->label(), "Disable [first]");
    // One entry for "first" and one for the disable itself, which can therefore be undone like any
    // other change.
    EXPECT_EQ(f.store->undoStackIds().first.size(), 2u);
    f.store->dispatchEnableCommit(first, true);
    EXPECT_EQ(f.head()->label(), "Enable [first]");
    EXPECT_EQ(f.current(), "one");

    // Forward from a head does nothing.
    f.recorder->take();
    f.store->forward();
    EXPECT_TRUE(f.recorder->take().empty());
}

TEST(CommitStore, MergeReduceAndDelete) {
    StoreFixture f;
    // A root with two children, each writing a key of its own, so the merge has no conflict to
    // settle and text 2 can only come from "side".
    f.setText("", "root", 1, "root");
    f.setText("root", "side", 2, "side");
    f.setText("root", "main", 3, "main");
    f.store->use(f.database);
    // There are two heads here; choosing "main" fixes which one becomes the merge's parent, and so
    // where the deletion further down must land.
    f.store->useCommit(f["main"]);
    f.store->mergeCommit(f["side"]);
    EXPECT_EQ(f.head()->label(), "Merge of " + f["side"].encoded());
    EXPECT_EQ(f.textAt(*f.store->state(), 2), "side");

    // Deleting a commit that is not a head changes nothing.
    f.recorder->take();
    const CommitId merged = f.store->state()->commitId();
    // The refusal reaches the caller, and the store keeps both its state and its silence: the one
    // "state" heard afterwards belongs to the deletion that succeeds.
    expectError(caught([&] { f.store->deleteCommit(f["root"]); }), "Korvid.CommitDatabase", "CommitErrors", 11,
                f["root"].encoded() + " is not a head.");
    EXPECT_EQ(f.store->state()->commitId(), merged);
    // Deleting a head moves onto its parent and bases the undo stack there.
    f.store->deleteCommit(merged);
    EXPECT_EQ(f.store->state()->commitId(), f["main"]);
    EXPECT_EQ(f.store->undoStack().currentCommitId(), f["main"]);
    EXPECT_EQ(f.recorder->take(), (std::vector<std::string>{"state"}));

    // With the merge deleted, "main" and "side" are heads again, so there are two to reduce. The
    // second call finds a single head and must not even notify.
    f.store->reduceHeads();
    EXPECT_EQ(f.database->headCommitIds().size(), 1u);
    EXPECT_EQ(f.store->state()->commitId(), *f.database->headCommitIds().begin());
    f.recorder->take();
    f.store->reduceHeads();
    EXPECT_TRUE(f.recorder->take().empty());

    // A root head leaves the initial state.
    StoreFixture lone;
    lone.setText("", "only", 1, "x");
    lone.store->use(lone.database);
    // A root has no parent to move onto, so the store falls back to the state with the invalid id.
    lone.store->deleteCommit(lone["only"]);
    EXPECT_EQ(lone.store->state()->commitId(), CommitId::Invalid());
}

TEST(CommitStore, Reset) {
    StoreFixture f;
    f.store->use(f.database);
    f.recorder->take();
    // With no commits there is nothing to go back to, and none of the three reset notifications is
    // sent.
    f.store->reset();
    EXPECT_TRUE(f.recorder->take().empty());
    f.dispatchText("first", "one");
    f.dispatchText("second", "two");
    const CommitId first = *f.database->firstCommitId();
    f.recorder->take();
    f.store->reset();
    // The state change is announced after the reset has been reported complete, so a listener to
    // "state" already reads the first commit.
    EXPECT_EQ(f.recorder->take(), (std::vector<std::string>{"will reset", "did reset", "state"}));
    EXPECT_EQ(f.store->state()->commitId(), first);
    EXPECT_EQ(f.current(), "one");
    EXPECT_FALSE(f.store->canUndo());
}

TEST(CommitStore, GuardedDispatches) {
    StoreFixture f;
    f.store->use(f.database);
    f.dispatchText("first", "one");
    const CommitId before = f.store->state()->commitId();
    const auto undo = f.store->undoStackIds();
    f.recorder->take();
    f.store->dispatch("fails", [](const std::shared_ptr<AttachmentMutating>&) {
        throw std::runtime_error("the action gave up");
    });
    f.store->dispatchSet("wrong type", f.texts, f.key(1), f.note("not a text"));
    const auto heard = f.recorder->take();
    // An assertion that ends the test, because the lines after it index both entries.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], "error GeneralErrors 0 the action gave up");
    // rfind with position 0 tests for a prefix: the domain and code are fixed, while the rest of
    // the message may vary and is printed on failure.
    EXPECT_EQ(heard[1].rfind("error TypeErrors 110 ", 0), 0u) << heard[1];
    EXPECT_EQ(f.store->state()->commitId(), before);
    EXPECT_EQ(f.store->undoStackIds(), undo);
    EXPECT_EQ(f.database->commitIds().size(), 1u);

    // Without a notifier nobody else would hear of it: every dispatch raises
    // the failure the notifier would have heard, and nothing is committed.
    auto pool = AttachmentFunctionPool::make(KorvidTest::idOf(71), "Pool", "");
    pool->add(std::make_shared<SetText>(f.texts, f.key(1)));
    struct Unheard {
        const char* name;
        std::function<void()> dispatch;
    };
    // The cases fail for different reasons: an action that throws, a value of the wrong type, a
    // commit id the database does not hold, and a missing argument. Each closure runs twice, so it
    // must leave nothing behind that would alter its second failure.
    const std::vector<Unheard> unheard = {
        {"dispatch", [&] { f.store->dispatch("x", [](auto&) { throw std::runtime_error("the action gave up"); }); }},
        {"dispatchSet", [&] { f.store->dispatchSet("x", f.texts, f.key(1), f.note("not a text")); }},
        {"dispatchDiff", [&] { f.store->dispatchDiff("x", f.texts, f.key(1), f.note("not a text"), true); }},
        {"dispatchUpdate",
         [&] { f.store->dispatchUpdate("x", f.notes, f.key(2), Path::fromField("title"), f.note("no")); }},
        {"dispatchEnableCommit enabling", [&] { f.store->dispatchEnableCommit(idOf(9), true); }},
        {"dispatchEnableCommit disabling", [&] { f.store->dispatchEnableCommit(idOf(9), false); }},
        {"dispatchPool", [&] { f.store->dispatchPool("x", pool, "setText", {}); }},
    };
    for (const Unheard& c : unheard) {
        SCOPED_TRACE(c.name);
        f.store->setNotifier(f.recorder);
        c.dispatch();
        const auto heard = f.recorder->take();
        ASSERT_EQ(heard.size(), 1u);
        f.store->setNotifier(nullptr);
        // The same call now raises. The line after it formats the error just as Recorder does, so
        // both routes must carry the same domain, code and message.
        const Error error = caught(c.dispatch);
        EXPECT_EQ(heard[0], "error " + error.domain() + " " + std::to_string(error.code()) + " " + error.message());
        EXPECT_EQ(f.store->state()->commitId(), before);
        EXPECT_EQ(f.store->undoStackIds(), undo);
        EXPECT_EQ(f.database->commitIds().size(), 1u);
    }
    // A failed allocation refuses no write: it reaches the caller as it is,
    // whether a notifier listens or not, and the notifier hears nothing.
    for (const bool listening : {true, false}) {
        SCOPED_TRACE(listening ? "a notifier listens" : "nobody listens");
        // With nobody listening, the recorder check below holds by itself; what that round proves
        // is that the exception keeps its type and that no commit is made.
        f.store->setNotifier(listening ? f.recorder : nullptr);
        EXPECT_THROW(f.store->dispatch("x", [](auto&) { throw std::bad_alloc(); }), std::bad_alloc);
        EXPECT_TRUE(f.recorder->take().empty());
        EXPECT_EQ(f.store->state()->commitId(), before);
        EXPECT_EQ(f.database->commitIds().size(), 1u);
    }
    // The last round of the loop left the store without a notifier, and the checks that follow
    // need one.
    f.store->setNotifier(f.recorder);

    // A failing notification inside the guard is reported, the commit made.
    f.recorder->onStateDidChange = [] { throw std::runtime_error("listener failed"); };
    f.store->dispatchDiff("diff", f.texts, f.key(1), CommitFixture::text("two"), false);
    f.recorder->onStateDidChange = nullptr;
    EXPECT_EQ(f.recorder->take(), (std::vector<std::string>{"state", "error GeneralErrors 0 listener failed"}));
    EXPECT_EQ(f.current(), "two");

    // The same path refused a note in the table above; a text fits the field, so the commit goes
    // through.
    f.store->dispatchUpdate("update", f.notes, f.key(2), Path::fromField("title"), CommitFixture::text("t"));
    EXPECT_EQ(f.head()->label(), "update");
}

TEST(CommitStore, DispatchOfPoolFunctions) {
    StoreFixture f;
    f.store->use(f.database);
    auto pool = AttachmentFunctionPool::make(KorvidTest::idOf(70), "Pool", "");
    pool->add(std::make_shared<SetText>(f.texts, f.key(1)));
    pool->add(std::make_shared<ReadOnly>());
    f.recorder->take();
    // A refused function is a dispatch error for the notifier, printed
    // only when there is none; nothing is committed either way.
    const CommitId before = f.store->state()->commitId();
    struct Case {
        const char* name;
        int64_t code;
        std::string message;
    };
    // Code 2 is for a name the pool lacks, code 3 for a function that is there but cannot mutate.
    const std::vector<Case> cases = {{"missing", 2, "Unregistered function missing."},
                                     {"look", 3, "look is not a AttachmentMutatingFunction."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest allows one stdout capture at a time, so each must be ended by
        // GetCapturedStdout before the next begins.
        testing::internal::CaptureStdout();
        f.store->dispatchPool("label", pool, c.name, {});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(f.recorder->take(),
                  (std::vector<std::string>{"error CommitStoreErrors " + std::to_string(c.code) + " " + c.message}));
        f.store->setNotifier(nullptr);
        testing::internal::CaptureStdout();
        // Without a notifier a refused function is printed and nothing is raised, unlike a failure
        // of an accepted function's arguments, which is raised to the caller.
        f.store->dispatchPool("label", pool, c.name, {});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message + "\n");
        f.store->setNotifier(f.recorder);
        EXPECT_TRUE(f.recorder->take().empty());
        EXPECT_EQ(f.store->state()->commitId(), before);
    }
    f.store->dispatchPool("by the pool", pool, "setText", {CommitFixture::text("pooled")});
    EXPECT_EQ(f.current(), "pooled");
    EXPECT_EQ(f.head()->label(), "by the pool");
    // The prototype's check runs in the guard.
    f.store->dispatchPool("bad", pool, "setText", {});
    // The recorder was not emptied after the successful dispatch, so the two entries are its
    // "state" and the error of "bad".
    ASSERT_EQ(f.recorder->take().size(), 2u);
}

TEST(CommitStore, DefinitionsAndForwardedNotifications) {
    StoreFixture f;
    f.store->use(f.database);
    f.recorder->take();
    // The count is 0 because the definitions add nothing new to the database, yet "definitions" is
    // still notified.
    EXPECT_EQ(f.store->extendDefinitions(f.definitions).count(), 0u);
    f.store->notifyStopLive();
    f.store->notifyResetDatabase();
    EXPECT_EQ(f.recorder->take(), (std::vector<std::string>{"definitions", "stop live", "reset database"}));

    f.dispatchText("first", "one");
    f.store->setNotifier(nullptr);
    // The dispatch before it left an undo step. Without a notifier the call has nobody to inform
    // but still resets the stack, here to the invalid id and not to the current commit.
    f.store->notifyDatabaseDidOpen();
    EXPECT_FALSE(f.store->canUndo());
    EXPECT_EQ(f.store->undoStack().currentCommitId(), CommitId::Invalid());
}

// After each commit the store moves onto the state the builder would give
// for it: the same steps in the same order, the same flags, the same
// documents; also after an undo, on a root, and for a mutable state made
// over another state than the store's.
TEST(CommitStore, CommitsLeaveTheBuildersState) {
    StoreFixture f;
    // Reduces a state to its ordered commit ids and enabled flags, so two states built in
    // different ways can be compared.
    auto steps = [](const CommitState& state) {
        std::vector<std::pair<CommitId, bool>> out;
        for (const auto& action : state.evalActions())
            out.emplace_back(action->header()->commitId(), action->enabled());
        return out;
    };
    auto expectBuilt = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto& state = *f.store->state();
        // Built afresh from the database at the same commit, this is the reference for the state
        // the store reached by moving on step by step.
        const auto built = CommitStateBuilder::state(f.database, state.commitId());
        EXPECT_EQ(steps(state), steps(*built));
        EXPECT_EQ(f.textAt(state, 1), f.textAt(*built, 1));
    };
    f.store->use(f.database);
    f.dispatchText("root", "one");
    expectBuilt("on a root");
    f.dispatchText("two", "two");
    f.dispatchText("three", "three");
    expectBuilt("on a line");
    f.store->undo();
    f.dispatchText("after undo", "four");
    expectBuilt("over a disabled commit");
    // Five commits were made, but the undo's Disable is not a step: it shows as the cleared flag
    // of "three". The four are root, two, three and after undo.
    EXPECT_EQ(f.store->state()->evalActions().size(), 4u);

    // Over the merge state of two heads: the commit is a root of its own.
    const CommitId head = f.store->state()->commitId();
    // Stepping back to the parent before dispatching makes "side" a second head, which the merge
    // state needs.
    f.store->useCommit(f.database->commitHeader(head)->parentCommitId());
    f.dispatchText("side", "side");
    const auto merged = CommitMutableState::make(
        CommitStateBuilder::mergeState(f.database, head, f.store->state()->commitId()));
    merged->set(f.texts, f.key(2), f.text("merged"));
    // The mutable state was made over the merge state, not the store's own, so the store cannot
    // simply add this commit to its current steps; one step is expected afterwards.
    f.store->commitMutations("over the merge state", merged);
    expectBuilt("over another state");
    EXPECT_EQ(f.store->state()->evalActions().size(), 1u);
}

// A decision costs what it changes, not the decisions made before it: each
// used to copy every earlier decision, so the ten-thousandth took ten times
// the hundredth.
TEST(CommitStoreCosts, ADecisionCostsTheSameAfterThousandsOfDecisions) {
    CommitFixture f;
    const auto store = CommitStore::make();
    store->use(f.database);
    std::vector<CommitId> made;
    for (int i = 0; i < 50; ++i) {
        auto state = CommitMutableState::make(store->state());
        // Keys rotate through 1, 2 and 3, so the 50 commits keep overwriting three documents and
        // the state stays small.
        state->set(f.texts, f.key(static_cast<uint8_t>(1 + i % 3)), CommitFixture::text(std::to_string(i)));
        store->commitMutations("m" + std::to_string(i), state);
        made.push_back(store->state()->commitId());
    }
    // The processor time of `pairs` Disable and Enable pairs on the line's
    // commits: not the clock's, which other processes on shared cores stretch.
    const auto decide = [&](int pairs) {
        const std::clock_t start = std::clock();
        for (int i = 0; i < pairs; ++i) {
            store->disableCommit(made[static_cast<std::size_t>(i) % made.size()]);
            store->enableCommit(made[static_cast<std::size_t>(i) % made.size()]);
        }
        return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    };
    // The smallest of three runs discards rounds slowed by chance. It also makes 300 decisions,
    // which the printed counts include: 300, then 5,000 more from the long run, gives 5,300.
    const auto bestOfThree = [&] { return std::min({decide(50), decide(50), decide(50)}); };
    const double early = bestOfThree();
    decide(2500);
    const double late = bestOfThree();
    std::printf("100 decisions after 300: %.1f ms, after 5,300: %.1f ms (%.2fx)\n", early * 1e3, late * 1e3,
                late / early);
    // If a decision's cost grew in proportion to those before it, the ratio would tend beyond 17
    // (5,300 over 300); the limit of 5 tells that apart from timing noise.
    EXPECT_LT(late / early, 5.0);
    // What the decisions left is the walk's.
    EXPECT_EQ(store->state()->evalActions().size(), made.size());
    for (const auto& action : store->state()->evalActions())
        EXPECT_TRUE(action->enabled());
}

} // namespace KORVID_UNITY_ID
