// The Python class korvid.CommitSynchronizer: fetches, pushes or syncs commits between two databases.
#include "P_KorvidCommits.h"

#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_CommitDatabasing.h"
#include "Korvid_CommitSynchronizer.h"
#include "Korvid_Logging.h"
#include "Korvid_StringHelper.h"

#include <cstring>

P_KORVID_SHARED_FAMILY(CommitSynchronizer, Korvid::CommitSynchronizer)

namespace {
namespace KORVID_UNITY_ID {

using Synchronizer = Korvid::CommitSynchronizer;
using Mode = Synchronizer::Mode;

// Dereferences the shared holder without taking a share, so the reference must not outlive self.
const Synchronizer& synchronizer(PyObject* self) { return *P_KorvidHolder<Synchronizer>(self); }

// The entries pair with modeConstants by index, so "Push" at index 1 becomes MODE_PUSH.
// Registration loops over the size of this array alone, so a new mode needs its constant added at
// the same position.
constexpr std::pair<const char*, Mode> modes[] = {
    {"Fetch", Mode::Fetch}, {"Push", Mode::Push}, {"Sync", Mode::Sync}};
constexpr const char* modeConstants[] = {"MODE_FETCH", "MODE_PUSH", "MODE_SYNC"};

// A negative size would read back as about 2^64 bytes per pack; 0 is the
// runtime's to refuse.
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"source", "target", "mode", "size_of_packed_blobs", nullptr};
    PyObject *source = nullptr, *target = nullptr;
    const char* mode = "Sync";
    // Must equal the length of the default mode. When the caller omits mode, parsing leaves both
    // variables untouched and the search below compares exactly these 4 bytes.
    Py_ssize_t modeLength = 4;
    // The "i" format writes a C int, so this cannot be a wider type. A Python integer that does
    // not fit raises OverflowError during parsing, before the sign is checked.
    int size = 25'000'000;
    PyTypeObject* databasing = P_KorvidClass(P_KORVID_CLASS(CommitDatabasing));
    // Both databases are required and type-checked, which the holder reads further down rely on.
    // Everything after "|" is optional and keeps its initial value when omitted. "s#" yields a
    // pointer into the caller's string together with its length.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!|s#i", P_KorvidKeywords(keywords), databasing, &source,
                                     databasing, &target, &mode, &modeLength, &size))
        return nullptr;
    // The match is exact in length and case: "sync" is refused, and so is "Sync" followed by a
    // null character, whose length is 5 and not 4. The pointer refers to the static table, so it
    // stays valid after the loop.
    const std::pair<const char*, Mode>* found = nullptr;
    for (const auto& entry : modes)
        if (static_cast<std::size_t>(modeLength) == std::strlen(entry.first) &&
            std::memcmp(mode, entry.first, static_cast<std::size_t>(modeLength)) == 0)
            found = &entry;
    if (found == nullptr) {
        PyErr_SetString(PyExc_ValueError, "mode must be Fetch, Push or Sync.");
        return nullptr;
    }
    if (size < 0) {
        PyErr_Format(PyExc_ValueError, "a size must not be negative, got %d.", size);
        return nullptr;
    }
    return P_KorvidCall([&] {
        return P_KorvidConstructShared(type, Synchronizer::make(P_KorvidHolder<Korvid::CommitDatabasing>(source),
                                                                P_KorvidHolder<Korvid::CommitDatabasing>(target),
                                                                found->second, static_cast<uint64_t>(size)));
    });
}

PyObject* source(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_CommitDatabasing_New(synchronizer(self).source()); });
}

PyObject* target(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_CommitDatabasing_New(synchronizer(self).target()); });
}

// The name comes from StringHelper and not from the modes table. The two spellings have to agree
// if a returned mode is to be accepted by the constructor again.
PyObject* mode(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_Korvid::stringToPython(
            Korvid::StringHelper::synchronizationModeName(static_cast<int32_t>(synchronizer(self).mode())));
    });
}

PyObject* sizeOfPackedBlobs(PyObject* self, PyObject*) {
    return P_Korvid::uint64ToPython(synchronizer(self).sizeOfPackedBlobs());
}

PyObject* sync(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"logging", nullptr};
    PyObject* logging = Py_None;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O", P_KorvidKeywords(keywords), &logging))
        return nullptr;
    // Stays empty when logging is omitted or None, and sync is then called with a null logger.
    std::shared_ptr<Korvid::Logging> logger;
    if (logging != Py_None) {
        const int isLogging = P_Korvid_Logging_Check(logging);
        // A negative result means the check itself failed. No exception is set here, so the one
        // returned to Python has to be the one the check left pending.
        if (isLogging < 0)
            return nullptr;
        if (isLogging == 0) {
            PyErr_SetString(PyExc_TypeError, "logging must be a Logging or None");
            return nullptr;
        }
        // Reading the holder is valid only after the type check above, because "O" accepts any
        // object at all.
        logger = P_KorvidHolder<Korvid::Logging>(logging);
    }
    return P_KorvidCall([&] {
        return P_Korvid_CommitSynchronizerInfo_New(P_KorvidHolder<Synchronizer>(self)->sync(logger));
    });
}

PyMethodDef methods[] = {
    {"source", source, METH_NOARGS, "source($self)\n--\n\nReturn the CommitDatabasing of the source."},
    {"target", target, METH_NOARGS, "target($self)\n--\n\nReturn the CommitDatabasing of the target."},
    {"mode", mode, METH_NOARGS, "mode($self)\n--\n\nReturn the direction: 'Fetch', 'Push' or 'Sync'."},
    {"size_of_packed_blobs", sizeOfPackedBlobs, METH_NOARGS,
     "size_of_packed_blobs($self)\n--\n\nReturn the size of the blob used to pack smaller blobs together."},
    {"sync", P_KORVID_KEYWORDS(sync), METH_VARARGS | METH_KEYWORDS,
     "sync($self, logging=None)\n--\n\nCarry the missing definitions, blobs and commits in the mode's direction, "
     "logging to logging (a Logging or None), and return the CommitSynchronizerInfo of what was done; nothing is "
     "done when neither side changed since the last sync that succeeded."},
    {nullptr, nullptr, 0, nullptr},
};

// There is a tp_new but no tp_init, so all the arguments are handled in construct. Calling
// __init__ again on a finished object does not replace the synchronizer it holds.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("CommitSynchronizer(source, target, mode='Sync', size_of_packed_blobs=25_000_000)\n"
                                  "--\n\n"
                                  "Brings two commit databases into agreement: Fetch copies into the target\n"
                                  "what only the source holds, Push the other way round, Sync both.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitSynchronizer_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Unlike the other commit classes here, this one leaves out the flag that forbids instantiation,
// since Python code is meant to call it. Without the base type flag it cannot be subclassed from
// Python.
PyType_Spec spec = {"korvid.CommitSynchronizer", sizeof(P_KorvidShared<Synchronizer>), 0, Py_TPFLAGS_DEFAULT,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

// Registration is written out by hand because the class also gets constants, which can only be set
// once the type exists. On failure it returns before touching the class.
bool P_Korvid_CommitSynchronizer_Register(PyObject* module) {
    if (!P_KorvidRegister(module, &KORVID_UNITY_ID::spec, nullptr, P_KORVID_CLASS(CommitSynchronizer)))
        return false;
    // The constants are the very strings that construct compares against. MODE_FETCH is "Fetch",
    // for instance, so passing it as mode selects Mode::Fetch.
    for (std::size_t index = 0; index < std::size(KORVID_UNITY_ID::modes); ++index)
        P_KorvidSetConstant(P_KORVID_CLASS(CommitSynchronizer), KORVID_UNITY_ID::modeConstants[index],
                            PyUnicode_FromString(KORVID_UNITY_ID::modes[index].first));
    return true;
}
