/*
 * Wraps a shared C++ state as a Python object and hands out further Python views of it. Each
 * method recovers the held pointer through stateOf, calls the C++ state inside P_KorvidCall and
 * converts the result for Python. Two methods return the same state under a narrower interface, so
 * these views share one object and one lifetime. Opcode listing and cache preloading both walk the
 * documents through forEachDocument, attachment by attachment and key by key. The tables at the
 * end tie the functions to the type.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidAttachments.h"
#include "P_KorvidDefinitions.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_CommitState.h"
#include "Korvid_Definitions.h"
#include "Korvid_Type.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueProcessorTrace.h"
#include "Korvid_ValueProcessorTraceOpcode.h"
#include "Korvid_ValueSet.h"

#include <algorithm>
#include <chrono>

P_KORVID_SHARED_FAMILY(CommitState, Korvid::CommitState)

namespace {
namespace KORVID_UNITY_ID {

using State = Korvid::CommitState;

// The reference points at the pointer stored inside the Python object, so it is valid only while
// self lives. Copy the pointer when the state must outlive the call.
const std::shared_ptr<State>& stateOf(PyObject* self) { return P_KorvidHolder<State>(self); }

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"definitions", nullptr};
    PyObject* definitions = nullptr;
    // O! refuses anything that is not a DefinitionsConst with a TypeError, which is why the
    // registry is taken from the object without a further test.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidUtilities::definitionsConstClass(), &definitions))
        return nullptr;
    return P_KorvidCall([&] { return P_KorvidConstructShared(type, State::make(P_KorvidRegistryOf(definitions))); });
}

PyObject* commitId(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapCommitId(stateOf(self)->commitId()); });
}

PyObject* definitions(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_DefinitionsConst_New(stateOf(self)->definitions()); });
}

PyObject* evalActions(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_Korvid::listToPython(stateOf(self)->evalActions(), [](std::shared_ptr<Korvid::CommitEvalAction> a) {
            return P_Korvid_CommitEvalAction_New(std::move(a));
        });
    });
}

PyObject* attachmentGetting(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The conversion to the interface pointer shares ownership with the CommitState. The view
        // therefore stays usable after the Python state object is gone, and the state is not
        // copied.
        std::shared_ptr<Korvid::AttachmentGetting> getting = stateOf(self);
        return P_Korvid_AttachmentGetting_New(std::move(getting));
    });
}

PyObject* commitStateTracing(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        std::shared_ptr<Korvid::CommitStateTracing> tracing = stateOf(self);
        return P_Korvid_CommitStateTracing_New(std::move(tracing));
    });
}

// Every key of every attachment, in the order given, as a key of its own.
template <class Visit>
void forEachDocument(const State& state, const std::vector<std::shared_ptr<Korvid::Attachment>>& attachments,
                     Visit&& visit) {
    for (const auto& attachment : attachments) {
        // The key set is held in a local because the loop reads its elements by reference. Looping
        // directly over a temporary set could leave that range dangling.
        const auto keys = state.keys(attachment);
        for (const auto& element : keys->elements())
            visit(attachment, Korvid::ValueKey::cast(Korvid::Value::copy(element)));
    }
}

PyObject* tracedOpcodes(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        const State& state = *stateOf(self);
        // auto makes a vector of its own, so the sort below cannot reorder anything the
        // definitions hold.
        auto attachments = state.definitions()->attachments();
        std::sort(attachments.begin(), attachments.end(), [](const auto& a, const auto& b) {
            return a->keyType()->runtimeId() < b->keyType()->runtimeId();
        });
        std::vector<std::shared_ptr<Korvid::ValueOpcode>> opcodes;
        forEachDocument(state, attachments, [&](const auto& attachment, const auto& key) {
            const auto trace = state.trace(attachment, key);
            // The loops flatten three levels: documents, then the programs of each, then the
            // opcodes of each program. A document with two programs of 3 and 2 opcodes adds 5
            // entries, and the boundary between the programs is not kept.
            for (const auto& program : trace->programs())
                for (const auto& traced : program->trace()->opcodes())
                    opcodes.push_back(traced->opcode());
        });
        return P_Korvid::wrapOpcodeList(opcodes);
    });
}

PyObject* cacheRequests(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::uint64ToPython(stateOf(self)->cacheRequests()); });
}

PyObject* cacheHits(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::uint64ToPython(stateOf(self)->cacheHits()); });
}

PyObject* cacheHitRate(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::floatToPython(stateOf(self)->cacheHitRate()); });
}

// Reads every document once through the cache; the seconds it took, to the
// microsecond.
PyObject* cachePreload(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The steady clock does not jump when the system time is adjusted. It starts before the
        // keys are listed, so that work counts in the result too.
        const auto start = std::chrono::steady_clock::now();
        const State& state = *stateOf(self);
        // The value read is dropped: the call is made for what it leaves in the cache. The
        // attachments are not sorted here, since the order is not part of the result.
        forEachDocument(state, state.definitions()->attachments(),
                        [&](const auto& attachment, const auto& key) { state.get(attachment, key); });
        // The cast drops any fraction of a microsecond, and the division is done in double. For
        // example 2345678 microseconds come back as 2.345678.
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        return P_Korvid::doubleToPython(static_cast<double>(elapsed.count()) / 1000000.0);
    });
}

// METH_NOARGS functions get a null second argument, so they leave it unnamed. Python reads the
// part of each docstring before the -- line as the signature, and the null row ends the table.
PyMethodDef methods[] = {
    {"commit_id", commitId, METH_NOARGS,
     "commit_id($self)\n--\n\nReturn the ValueCommitId of the commit the state stands at, the invalid id before "
     "any commit."},
    {"definitions", definitions, METH_NOARGS,
     "definitions($self)\n--\n\nReturn the DefinitionsConst every value of the state is typed by."},
    {"eval_actions", evalActions, METH_NOARGS,
     "eval_actions($self)\n--\n\nReturn a new list of the CommitEvalAction of every Mutations commit evaluated to "
     "build the state, in the state's order."},
    {"attachment_getting", attachmentGetting, METH_NOARGS,
     "attachment_getting($self)\n--\n\nReturn the state as an AttachmentGetting, through which its documents are "
     "read."},
    {"commit_state_tracing", commitStateTracing, METH_NOARGS,
     "commit_state_tracing($self)\n--\n\nReturn the state as a CommitStateTracing, which tells how each document "
     "was rebuilt."},
    {"traced_opcodes", tracedOpcodes, METH_NOARGS,
     "traced_opcodes($self)\n--\n\nReturn a new list of every ValueOpcode the contributing commits executed on "
     "the documents of the state, document by document (attachments in the order of their key types' runtime "
     "ids)."},
    {"cache_requests", cacheRequests, METH_NOARGS,
     "cache_requests($self)\n--\n\nReturn how many document reads reached the value cache."},
    {"cache_hits", cacheHits, METH_NOARGS,
     "cache_hits($self)\n--\n\nReturn how many of those reads the cache answered."},
    {"cache_hit_rate", cacheHitRate, METH_NOARGS,
     "cache_hit_rate($self)\n--\n\nReturn cache_hits() / cache_requests(), computed in single precision; 0.0 "
     "before any request."},
    {"cache_preload", cachePreload, METH_NOARGS,
     "cache_preload($self)\n--\n\nRead every document of the state once through the cache, and return the "
     "seconds it took."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("CommitState(definitions)\n--\n\n"
                                  "The data of a commit database at one commit, read through\n"
                                  "attachment_getting(). Documents are replayed from the commits' programs\n"
                                  "on first read and kept in a cache. The constructor makes the state\n"
                                  "before any commit over a DefinitionsConst; states of commits come from\n"
                                  "CommitStateBuilder and CommitStore.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitState_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The size must be that of the holder struct stateOf reads from. Without the base type flag Python
// code cannot subclass the type.
PyType_Spec spec = {"korvid.CommitState", sizeof(P_KorvidShared<State>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitState, KORVID_UNITY_ID::spec, nullptr)
