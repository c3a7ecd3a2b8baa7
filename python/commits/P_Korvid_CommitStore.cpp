// The Python class korvid.CommitStore: a commit database, the current state, undo and redo, a notifier.
#include "P_KorvidCommits.h"

#include "P_KorvidAttachments.h"
#include "P_KorvidChecks.h"
#include "P_KorvidDefinitions.h"
#include "P_KorvidDocuments.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStore.h"
#include "Korvid_CommitStoreErrors.h"
#include "Korvid_CommitStoreNotifying.h"
#include "Korvid_Definitions.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_Path.h"
#include "Korvid_ValueKey.h"

#include <cstring>

P_KORVID_SHARED_FAMILY(CommitStore, Korvid::CommitStore)

namespace {
namespace KORVID_UNITY_ID {

using Store = Korvid::CommitStore;
using P_KorvidCommits::commitIdClass;
using P_KorvidCommits::commitIdOf;

// Names the component in the errors this binding builds itself: the two refusals in dispatch and
// the error made from a Python exception in routeFailure.
const std::string kComponent = "Korvid.CommitStore";

// Gives a mutable reference into the shared store. It holds as long as self does, and that covers
// a method call, since the caller keeps self alive.
Store& store(PyObject* self) { return *P_KorvidHolder<Store>(self); }

PyTypeObject* attachmentClass() { return P_KorvidClass(P_KORVID_CLASS(Attachment)); }
PyTypeObject* keyClass() { return P_KorvidClass(P_KORVID_CLASS(ValueKey)); }

const std::shared_ptr<Korvid::Attachment>& attachmentOf(PyObject* attachment) {
    return P_KorvidHolder<Korvid::Attachment>(attachment);
}

// Takes any arguments and reads none.
PyObject* construct(PyTypeObject* type, PyObject*, PyObject*) {
    // Nothing is passed to the C++ store, so a database has to come later through use or
    // set_database.
    return P_KorvidCall([type] { return P_KorvidConstructShared(type, Store::make()); });
}

// The member function is a template argument and not a captured value because a method table needs
// a plain function pointer. Each member named in the table thus gets an instantiation of its own,
// and a wrong signature fails to compile.
template <bool (Store::*test)() const>
PyObject* ask(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool((store(self).*test)()); });
}

// Operations without arguments or result; a notifier method that raised
// makes the call fail with its error.
template <void (Store::*operation)()>
PyObject* run(PyObject* self, PyObject*) {
    // The member runs to its end before None is returned, so None means that it threw nothing.
    return P_KorvidCall([self] {
        (store(self).*operation)();
        Py_RETURN_NONE;
    });
}

// Operations on one commit id.
template <void (Store::*operation)(const Korvid::CommitId&)>
PyObject* onCommit(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!P_KorvidCommits::parseCommitId(args, kwargs, "commit_id", id))
        return nullptr;
    // A refused argument has returned before the store is touched. The id is read inside the
    // guarded call, while the arguments still hold its Python object.
    return P_KorvidCall([&] {
        (store(self).*operation)(commitIdOf(id));
        Py_RETURN_NONE;
    });
}

PyObject* notifier(PyObject* self, PyObject*) {
    return P_KorvidCall([self]() -> PyObject* {
        // Taken as a local share, so the wrapper keeps the notifier alive even if the store is
        // given another one. A null pointer becomes None and is not wrapped.
        std::shared_ptr<Korvid::CommitStoreNotifying> notifier = store(self).notifier();
        if (notifier == nullptr)
            Py_RETURN_NONE;
        return P_Korvid_CommitStoreNotifying_New(std::move(notifier));
    });
}

PyObject* setNotifier(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"notifier", nullptr};
    PyObject* notifier = nullptr;
    // O! does not take None, so this method can replace a notifier but not remove it.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(CommitStoreNotifying)), &notifier))
        return nullptr;
    return P_KorvidCall([&] {
        store(self).setNotifier(P_KorvidHolder<Korvid::CommitStoreNotifying>(notifier));
        Py_RETURN_NONE;
    });
}

bool parseDatabase(PyObject* args, PyObject* kwargs, PyObject*& database) {
    static const char* keywords[] = {"commit_database", nullptr};
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                       P_KorvidCommits::commitDatabaseClass(), &database) != 0;
}

// The member takes the pointer by value, so the store can keep a share of its own and does not
// depend on the Python object.
template <void (Store::*take)(std::shared_ptr<Korvid::CommitDatabase>)>
PyObject* takeDatabase(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* database = nullptr;
    if (!parseDatabase(args, kwargs, database))
        return nullptr;
    return P_KorvidCall([&] {
        (store(self).*take)(P_KorvidHolder<Korvid::CommitDatabase>(database));
        Py_RETURN_NONE;
    });
}

PyObject* use(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* database = nullptr;
    if (!parseDatabase(args, kwargs, database))
        return nullptr;
    return P_KorvidCall([&] {
        store(self).use(P_KorvidHolder<Korvid::CommitDatabase>(database));
        Py_RETURN_NONE;
    });
}

// The label of a dispatch as "s" reads it: UTF-8 without an embedded NUL.
bool labelOf(PyObject* text, std::string& label) {
    // The buffer belongs to the str object and is cached there, so it is not freed here and is
    // copied before the function returns. A str that UTF-8 cannot encode, such as one with a lone
    // surrogate, gives null with the error already set.
    Py_ssize_t size = 0;
    const char* bytes = PyUnicode_AsUTF8AndSize(text, &size);
    if (bytes == nullptr)
        return false;
    // strlen stops at the first NUL while size counts all bytes. For a, NUL, b the lengths are 1
    // and 3, so the label is refused; for abc both are 3. The methods that parse their label with
    // the s format get the same refusal from the parser.
    if (std::strlen(bytes) != static_cast<std::size_t>(size)) {
        PyErr_SetString(PyExc_ValueError, "embedded null character");
        return false;
    }
    label.assign(bytes, static_cast<std::size_t>(size));
    return true;
}

// The message of the exception the callable raised: its str(), or "unknown
// error" when there is no value or str() fails.
std::string failureText(PyObject* value) {
    if (value == nullptr || value == Py_None)
        return "unknown error";
    PyObject* text = PyObject_Str(value);
    // bytes is null when str() raised or its text has no UTF-8 form; both end in the fallback
    // text.
    const char* bytes = text != nullptr ? PyUnicode_AsUTF8(text) : nullptr;
    // The copy is made before text is released, because bytes points into that object.
    std::string message = bytes != nullptr ? std::string(bytes) : std::string("unknown error");
    Py_XDECREF(text);
    // An error raised by str() must not stay set, or the call could return a result with an
    // exception pending, which Python reports as a SystemError.
    PyErr_Clear();
    return message;
}

// The callable raised: an Exception goes to the notifier as a GeneralErrors
// error and the dispatch returns None; without a notifier, and for any other
// BaseException (KeyboardInterrupt, SystemExit), the exception is restored and
// propagates, so that no failed write passes unseen. So does a MemoryError,
// as a failed allocation does from the store's own guard: it refuses no
// write. Nothing is committed either way.
PyObject* routeFailure(Store& store) {
    // Takes the exception out of the interpreter and owns it from here on. Every path has to give
    // it up: to the restore call, or by the DECREF after the text is read.
    PyObject* exception = P_KorvidTakeException();
    // MemoryError needs a test of its own because it derives from Exception and would pass the
    // test before it. With a notifier set, a ValueError goes on to the notifier, while a
    // KeyboardInterrupt is restored.
    if (exception == nullptr || !store.notifier() || !PyErr_GivenExceptionMatches(exception, PyExc_Exception) ||
        PyErr_GivenExceptionMatches(exception, PyExc_MemoryError)) {
        P_KorvidRestoreException(exception);
        return nullptr;
    }
    const std::string message = failureText(exception);
    Py_DECREF(exception);
    // Notifying can fail as well; then the call returns null with that error instead of None.
    return P_KorvidCall([&] {
        store.notifyDispatchError(Korvid::GeneralErrors::error(kComponent, message));
        Py_RETURN_NONE;
    });
}

// The arguments are read from the tuple itself: label, callable, then what
// is passed on. The store is checked before the mutable state is made, so
// the callable never runs over nothing.
PyObject* dispatch(PyObject* self, PyObject* args, PyObject* kwargs) {
    // args is a real tuple under METH_VARARGS, so the unchecked macros may be used, provided the
    // count is tested first: items 0 and 1 are read without a bounds test. Both are borrowed
    // references.
    const Py_ssize_t count = PyTuple_GET_SIZE(args);
    if (count < 2) {
        PyErr_SetString(PyExc_ValueError, "require label and callable arguments.");
        return nullptr;
    }
    PyObject* labelObject = PyTuple_GET_ITEM(args, 0);
    PyObject* callable = PyTuple_GET_ITEM(args, 1);
    // The tests on label and callable come before any C++ object is made, so a wrong call does not
    // reach the store.
    if (!PyUnicode_Check(labelObject)) {
        PyErr_Format(PyExc_TypeError, "the first argument must be a str, got %s.", Py_TYPE(labelObject)->tp_name);
        return nullptr;
    }
    if (!PyCallable_Check(callable)) {
        PyErr_Format(PyExc_TypeError, "the second argument must be a callable, got %s.", Py_TYPE(callable)->tp_name);
        return nullptr;
    }
    std::string label;
    if (!labelOf(labelObject, label))
        return nullptr;
    Store& held = store(self);
    // Declared outside the lambda because it is needed again after the callable returns: the
    // callable writes into it and commitMutations then commits the same object.
    std::shared_ptr<Korvid::CommitMutableState> mutableState;
    // The return type is spelled out because the body returns both nullptr and object pointers,
    // from which no single type could be deduced. The throws turn into Python errors and a null
    // result, like the failures of the Python calls.
    PyObject* call = P_KorvidCall([&]() -> PyObject* {
        if (!held.hasDatabase())
            throw Korvid::CommitStoreErrors::noDatabase(kComponent, "dispatch");
        if (!held.hasState())
            throw Korvid::CommitStoreErrors::noState(kComponent, "dispatch");
        mutableState = Korvid::CommitMutableState::make(held.state());
        // The label and the callable drop out and the mutating view comes in, so the size is count
        // - 1. For dispatch(label, f, 7, 8) the count is 4 and the tuple has 3 places: the view at
        // 0, 7 at 1 and 8 at 2.
        P_KorvidRef tuple(PyTuple_New(count - 1));
        if (!tuple)
            return nullptr;
        // A second pointer to the same mutable state under the interface the callable sees, so
        // what it writes lands in mutableState.
        std::shared_ptr<Korvid::AttachmentMutating> mutating = mutableState;
        PyObject* first = P_Korvid_AttachmentMutating_New(std::move(mutating));
        if (first == nullptr)
            return nullptr;
        // PyTuple_SET_ITEM takes over the reference. That suits first, which is new, while the
        // items of args are borrowed and need Py_NewRef before they go in.
        PyTuple_SET_ITEM(tuple.get(), 0, first);
        for (Py_ssize_t index = 2; index < count; ++index)
            PyTuple_SET_ITEM(tuple.get(), index - 1, Py_NewRef(PyTuple_GET_ITEM(args, index)));
        // Gives up ownership so that the tuple survives the guard; on the earlier returns the
        // guard frees it together with the items already set.
        return tuple.release();
    });
    if (call == nullptr)
        return nullptr;
    // kwargs may be null, which PyObject_Call accepts. The callable runs outside P_KorvidCall
    // because its failure is a Python exception, to be routed and not simply returned.
    PyObject* result = PyObject_Call(callable, call, kwargs);
    Py_DECREF(call);
    if (result == nullptr)
        return routeFailure(held);
    // A failure of the commit itself is raised, not routed.
    PyObject* committed = P_KorvidCall([&] {
        held.commitMutations(label, mutableState);
        Py_RETURN_NONE;
    });
    // result is an owned reference since the callable returned, so the failing path has to release
    // it; the successful path passes it to the caller. committed is just None and is released as
    // well.
    if (committed == nullptr) {
        Py_DECREF(result);
        return nullptr;
    }
    Py_DECREF(committed);
    return result;
}

// label, attachment, key and value of the document dispatches.
bool parseDocument(PyObject* args, PyObject* kwargs, const char* const* keywords, const char* format,
                   const char*& label, PyObject*& attachment, PyObject*& key, PyObject*& value, int* recursive) {
    // The variable arguments must match the format exactly, since the compiler does not test them.
    // A format with the p unit needs recursive, and one without it must come with a null pointer
    // here.
    if (recursive != nullptr)
        return PyArg_ParseTupleAndKeywords(args, kwargs, format, P_KorvidKeywords(keywords), &label,
                                           attachmentClass(), &attachment, keyClass(), &key, &value, recursive) != 0;
    return PyArg_ParseTupleAndKeywords(args, kwargs, format, P_KorvidKeywords(keywords), &label, attachmentClass(),
                                       &attachment, keyClass(), &key, &value) != 0;
}

// The value is converted first: a refused value raises at once and the
// notifier hears nothing.
PyObject* dispatchSet(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"label", "attachment", "key", "value", nullptr};
    const char* label = nullptr;
    PyObject *attachment = nullptr, *key = nullptr, *value = nullptr;
    if (!parseDocument(args, kwargs, keywords, "sO!O!O", label, attachment, key, value, nullptr))
        return nullptr;
    return P_KorvidCall([&] {
        // The document type of the attachment decides how the Python value is read, so the
        // attachment has to be fetched first. label points into the str argument, which lives
        // until the call returns.
        const auto& held = attachmentOf(attachment);
        auto document = P_Korvid::checkValue(value, held->documentType());
        store(self).dispatchSet(label, held, P_Korvid::requireValueKey(key), document);
        Py_RETURN_NONE;
    });
}

PyObject* dispatchDiff(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"label", "attachment", "key", "value", "recursive", nullptr};
    const char* label = nullptr;
    PyObject *attachment = nullptr, *key = nullptr, *value = nullptr;
    // The parser leaves an omitted optional argument untouched, so this start value is the
    // default. The $ in the format makes recursive keyword-only, and the p accepts any object by
    // its truth value.
    int recursive = 0;
    if (!parseDocument(args, kwargs, keywords, "sO!O!O|$p", label, attachment, key, value, &recursive))
        return nullptr;
    return P_KorvidCall([&] {
        const auto& held = attachmentOf(attachment);
        auto document = P_Korvid::checkValue(value, held->documentType());
        store(self).dispatchDiff(label, held, P_Korvid::requireValueKey(key), document, recursive != 0);
        Py_RETURN_NONE;
    });
}

// The value is read as the type the path reaches; past an any or a variant
// there is none, and only a korvid value is taken.
PyObject* dispatchUpdate(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"label", "attachment", "key", "path", "value", nullptr};
    const char* label = nullptr;
    PyObject *attachment = nullptr, *key = nullptr, *path = nullptr, *value = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "sO!O!O!O", P_KorvidKeywords(keywords), &label, attachmentClass(),
                                     &attachment, keyClass(), &key,
                                     P_KorvidClass(P_KORVID_CLASS(PathConst)), &path, &value))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        const auto& held = attachmentOf(attachment);
        const auto& heldPath = P_KorvidHolder<Korvid::Path>(path);
        // Resolving the path against the document type comes first, because its result picks the
        // converter: a type leads to checkValue with that type, a null one to requireValue, which
        // is given no type to convert to.
        const auto type = heldPath->checkType("dispatch_update", held->documentType());
        std::shared_ptr<Korvid::Value> converted = type ? P_Korvid::checkValue(value, type)
                                                        : P_Korvid::requireValue(value);
        // A null value ends the call here, before the store is asked for anything.
        if (converted == nullptr)
            return nullptr;
        store(self).dispatchUpdate(label, held, P_Korvid::requireValueKey(key), heldPath, converted);
        Py_RETURN_NONE;
    });
}

PyObject* dispatchEnableCommit(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"commit_id", "enabled", nullptr};
    PyObject* id = nullptr;
    int enabled = 0;
    // p takes any object by its truth value, so 0 and an empty list disable as False does. The
    // parser writes an int, hence the comparison below.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!p", P_KorvidKeywords(keywords), commitIdClass(), &id, &enabled))
        return nullptr;
    return P_KorvidCall([&] {
        store(self).dispatchEnableCommit(commitIdOf(id), enabled != 0);
        Py_RETURN_NONE;
    });
}

// Nothing at all on an empty stack.
template <bool (Store::*can)() const, void (Store::*step)()>
PyObject* stepStack(PyObject* self, PyObject*) {
    // The two template arguments have to belong together, canUndo with undo and canRedo with redo.
    // The question comes first, so on an empty stack step is not called and the caller gets None
    // just the same.
    return P_KorvidCall([self] {
        Store& held = store(self);
        if ((held.*can)())
            (held.*step)();
        Py_RETURN_NONE;
    });
}

PyObject* undoStackIds(PyObject* self, PyObject*) {
    return P_KorvidCall([self]() -> PyObject* {
        // Both parts come from one call, so the position fits the list it is returned with. An
        // index without a value becomes None.
        const auto [ids, index] = store(self).undoStackIds();
        P_KorvidRef list(P_Korvid::wrapCommitIdList(ids));
        if (!list)
            return nullptr;
        P_KorvidRef position(P_Korvid::optionalSizeToPython(index));
        if (!position)
            return nullptr;
        // PyTuple_Pack adds references of its own, so the two guards can release theirs on return.
        // The first guard also frees the list when the second conversion fails.
        return PyTuple_Pack(2, list.get(), position.get());
    });
}

PyObject* database(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_CommitDatabase_New(store(self).checkDatabase()); });
}

PyObject* definitions(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_DefinitionsConst_New(store(self).definitions()); });
}

PyObject* extendDefinitions(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"definitions", nullptr};
    PyObject* definitions = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidUtilities::definitionsConstClass(), &definitions))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid_DefinitionsExtendInfo_New(store(self).extendDefinitions(P_KorvidRegistryOf(definitions)));
    });
}

PyObject* setState(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"commit_state", nullptr};
    PyObject* state = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(CommitState)), &state))
        return nullptr;
    // The store is given the very state object that Python holds, not a rebuilt one. None is
    // refused by the parser, so this method cannot clear the state.
    return P_KorvidCall([&] {
        store(self).setState(P_KorvidHolder<Korvid::CommitState>(state));
        Py_RETURN_NONE;
    });
}

PyObject* state(PyObject* self, PyObject*) {
    return P_KorvidCall([self]() -> PyObject* {
        // The local share keeps this state alive for the wrapper when the store later moves to
        // another commit.
        std::shared_ptr<Korvid::CommitState> state = store(self).state();
        if (state == nullptr)
            Py_RETURN_NONE;
        return P_Korvid_CommitState_New(std::move(state));
    });
}

PyObject* attachmentGetting(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_AttachmentGetting_New(store(self).attachmentGetting()); });
}

PyObject* mutableState(PyObject* self, PyObject*) {
    // Together with commitMutations this is dispatch in separate steps: take a mutable state,
    // write into it, then commit it under a label. A Python error between the steps is not routed
    // to the notifier.
    return P_KorvidCall([self] { return P_Korvid_CommitMutableState_New(store(self).mutableState()); });
}

PyObject* commitMutations(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"label", "commit_mutable_state", nullptr};
    const char* label = nullptr;
    PyObject* state = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "sO!", P_KorvidKeywords(keywords), &label,
                                     P_KorvidClass(P_KORVID_CLASS(CommitMutableState)), &state))
        return nullptr;
    return P_KorvidCall([&] {
        store(self).commitMutations(label, P_KorvidHolder<Korvid::CommitMutableState>(state));
        Py_RETURN_NONE;
    });
}

PyObject* notifyDispatchError(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"error", nullptr};
    PyObject* error = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(Error)), &error))
        return nullptr;
    return P_KorvidCall([&] {
        // The same store call that routeFailure makes, opened to Python code that runs its own
        // writes and wants to report a failure in the same way.
        store(self).notifyDispatchError(P_KorvidValue<Korvid::Error>(error));
        Py_RETURN_NONE;
    });
}

// For functions with the kwargs parameter. The flags must agree with the signature, because Python
// picks the calling form from them alone; the METH_NOARGS rows name functions with two parameters.
#define P_KORVID_STORE_ARGS METH_VARARGS | METH_KEYWORDS

// Members of the same shape share ask, run, onCommit and stepStack, so adding such an operation
// needs just a row. The notification rows come from two lists expanded by one row macro, split
// around notify_dispatch_error, which takes an argument and so cannot go through run.
PyMethodDef methods[] = {
    {"can_undo", ask<&Store::canUndo>, METH_NOARGS,
     "can_undo($self)\n--\n\nReturn whether a dispatch can be undone."},
    {"can_redo", ask<&Store::canRedo>, METH_NOARGS,
     "can_redo($self)\n--\n\nReturn whether an undone dispatch can be redone."},
    {"notifier", notifier, METH_NOARGS,
     "notifier($self)\n--\n\nReturn the CommitStoreNotifying of the store, or None when none is set."},
    {"set_notifier", P_KORVID_KEYWORDS(setNotifier), P_KORVID_STORE_ARGS,
     "set_notifier($self, notifier)\n--\n\nMake notifier (a CommitStoreNotifying) hear every change of the "
     "store."},
    {"use", P_KORVID_KEYWORDS(use), P_KORVID_STORE_ARGS,
     "use($self, commit_database)\n--\n\nTake the CommitDatabase, build the state of its last commit (the initial "
     "state when it holds none) and notify."},
    {"close", run<&Store::close>, METH_NOARGS,
     "close($self)\n--\n\nDrop the database and the state, without closing the database, and notify."},
    {"reset", run<&Store::reset>, METH_NOARGS,
     "reset($self)\n--\n\nRemove every commit except the first one and move onto it. A trick used during "
     "interactive presentations, not a feature."},
    {"dispatch", P_KORVID_KEYWORDS(dispatch), P_KORVID_STORE_ARGS,
     "dispatch($self, label, callable, *args)\n--\n\nCall callable(attachment_mutating, *args, **kwargs) over a "
     "fresh mutable state of the current state, commit what it wrote under label and return its result. When "
     "the callable raises an Exception, nothing is committed, the notifier hears of it and None is returned; "
     "without a notifier the exception is raised."},
    {"dispatch_set", P_KORVID_KEYWORDS(dispatchSet), P_KORVID_STORE_ARGS,
     "dispatch_set($self, label, attachment, key, value)\n--\n\nSet value (converted to the attachment's document "
     "type) as the document of key in attachment, as a commit labelled label. A failure after the conversion "
     "goes to the notifier, or is raised when there is none."},
    {"dispatch_diff", P_KORVID_KEYWORDS(dispatchDiff), P_KORVID_STORE_ARGS,
     "dispatch_diff($self, label, attachment, key, value, *, recursive=False)\n--\n\nRecord the difference "
     "between the document of key in attachment and value, as a commit labelled label. A failure after the "
     "conversion goes to the notifier, or is raised when there is none."},
    {"dispatch_update", P_KORVID_KEYWORDS(dispatchUpdate), P_KORVID_STORE_ARGS,
     "dispatch_update($self, label, attachment, key, path, value)\n--\n\nSet value at path (a PathConst) inside "
     "the document of key in attachment, as a commit labelled label. Past an any or a variant value must be a "
     "korvid value. A failure after the conversion goes to the notifier, or is raised when there is none."},
    {"dispatch_enable_commit", P_KORVID_KEYWORDS(dispatchEnableCommit), P_KORVID_STORE_ARGS,
     "dispatch_enable_commit($self, commit_id, enabled)\n--\n\nAppend an Enable commit of commit_id when enabled "
     "is true, else a Disable commit, recorded for undo. A failure goes to the notifier, or is raised when "
     "there is none."},
    {"undo", stepStack<&Store::canUndo, &Store::undo>, METH_NOARGS,
     "undo($self)\n--\n\nAppend a commit that hides the last dispatch (nothing is removed), labelled 'Undo [' "
     "and its label and ']'; nothing when there is nothing to undo."},
    {"redo", stepStack<&Store::canRedo, &Store::redo>, METH_NOARGS,
     "redo($self)\n--\n\nAppend a commit that hides the hiding commit, labelled 'Redo [' and the label and ']'; "
     "nothing when there is nothing to redo."},
    {"undo_stack_ids", undoStackIds, METH_NOARGS,
     "undo_stack_ids($self)\n--\n\nReturn a tuple of the list of the ValueCommitId made since the base, oldest "
     "first, and the index in it of the commit the store is on, or None when it is back on the base."},
    {"clear_undo_redo", run<&Store::clearUndoRedo>, METH_NOARGS,
     "clear_undo_redo($self)\n--\n\nEmpty the undo stack."},
    {"reset_undo_redo", run<&Store::resetUndoRedo>, METH_NOARGS,
     "reset_undo_redo($self)\n--\n\nRestart the undo stack on the current commit."},
    {"set_database", P_KORVID_KEYWORDS(takeDatabase<&Store::setDatabase>), P_KORVID_STORE_ARGS,
     "set_database($self, commit_database)\n--\n\nTake the CommitDatabase only: no state is built and nothing is "
     "notified."},
    {"database", database, METH_NOARGS, "database($self)\n--\n\nReturn the CommitDatabase of the store."},
    {"has_database", ask<&Store::hasDatabase>, METH_NOARGS,
     "has_database($self)\n--\n\nReturn whether the store has a database."},
    {"definitions", definitions, METH_NOARGS,
     "definitions($self)\n--\n\nReturn the DefinitionsConst of the store's database."},
    {"extend_definitions", P_KORVID_KEYWORDS(extendDefinitions), P_KORVID_STORE_ARGS,
     "extend_definitions($self, definitions)\n--\n\nAdd to the database every type and attachment of definitions "
     "(a DefinitionsConst) it lacks, notify, and return the DefinitionsExtendInfo of what was added."},
    {"set_state", P_KORVID_KEYWORDS(setState), P_KORVID_STORE_ARGS,
     "set_state($self, commit_state)\n--\n\nTake the CommitState only: nothing is notified."},
    {"state", state, METH_NOARGS,
     "state($self)\n--\n\nReturn the current CommitState, or None when no database is used or it was closed."},
    {"has_state", ask<&Store::hasState>, METH_NOARGS,
     "has_state($self)\n--\n\nReturn whether the store has a current state."},
    {"attachment_getting", attachmentGetting, METH_NOARGS,
     "attachment_getting($self)\n--\n\nReturn the current state as an AttachmentGetting."},
    {"mutable_state", mutableState, METH_NOARGS,
     "mutable_state($self)\n--\n\nReturn a new CommitMutableState over the current state."},
    {"forward", run<&Store::forward>, METH_NOARGS,
     "forward($self)\n--\n\nMove onto the head reached from the current commit, and notify when it is another "
     "commit."},
    {"reduce_heads", run<&Store::reduceHeads>, METH_NOARGS,
     "reduce_heads($self)\n--\n\nReduce the database to one head from its last commit, and move onto the last "
     "merge when one was made."},
    {"use_commit", P_KORVID_KEYWORDS(onCommit<&Store::useCommit>), P_KORVID_STORE_ARGS,
     "use_commit($self, commit_id)\n--\n\nMake the state of commit_id the current state, without notifying."},
    {"commit_mutations", P_KORVID_KEYWORDS(commitMutations), P_KORVID_STORE_ARGS,
     "commit_mutations($self, label, commit_mutable_state)\n--\n\nCommit the mutations of the CommitMutableState "
     "under label, move onto the new commit, record it for undo and notify."},
    {"disable_commit", P_KORVID_KEYWORDS(onCommit<&Store::disableCommit>), P_KORVID_STORE_ARGS,
     "disable_commit($self, commit_id)\n--\n\nAppend a Disable commit of commit_id, labelled 'Disable of ' and its "
     "id, and move onto it."},
    {"enable_commit", P_KORVID_KEYWORDS(onCommit<&Store::enableCommit>), P_KORVID_STORE_ARGS,
     "enable_commit($self, commit_id)\n--\n\nAppend an Enable commit of commit_id, labelled 'Enable of ' and its "
     "id, and move onto it."},
    {"merge_commit", P_KORVID_KEYWORDS(onCommit<&Store::mergeCommit>), P_KORVID_STORE_ARGS,
     "merge_commit($self, commit_id)\n--\n\nAppend a Merge commit of commit_id into the current commit, labelled "
     "'Merge of ' and its id, and move onto it."},
    {"delete_commit", P_KORVID_KEYWORDS(onCommit<&Store::deleteCommit>), P_KORVID_STORE_ARGS,
     "delete_commit($self, commit_id)\n--\n\nDelete the head commit_id and move onto its parent. A trick used "
     "during interactive presentations, not a feature."},
#define P_KORVID_STORE_NOTIFY_ROW(name, operation, what, first)                                    \
    {#name, run<&Store::operation>, METH_NOARGS,                                                   \
     #name "($self)\n--\n\n" first " the notifier, when one is set, that " what "."},
    P_KORVID_NOTIFICATIONS_BEFORE_ERROR(P_KORVID_STORE_NOTIFY_ROW)
    {"notify_dispatch_error", P_KORVID_KEYWORDS(notifyDispatchError), P_KORVID_STORE_ARGS,
     "notify_dispatch_error($self, error)\n--\n\nTell the notifier, when one is set, that a dispatch failed with "
     "error (a korvid.Error)."},
    P_KORVID_NOTIFICATIONS_AFTER_ERROR(P_KORVID_STORE_NOTIFY_ROW)
#undef P_KORVID_STORE_NOTIFY_ROW
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_STORE_ARGS

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The application's store over a commit database: the database, the state\n"
                                  "of the commit the application stands on, an undo and redo stack of the\n"
                                  "commits it made, and a notifier told of every change. Every change is a\n"
                                  "commit appended to the database; undo and redo append commits that hide\n"
                                  "and show again, and remove nothing.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitStore_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The size must be that of the struct from which store reads its pointer. Python code can create
// instances through construct but cannot subclass the type, because the base type flag is not set.
PyType_Spec spec = {"korvid.CommitStore", sizeof(P_KorvidShared<Store>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitStore, KORVID_UNITY_ID::spec, nullptr)
