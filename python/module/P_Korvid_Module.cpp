// The module entry: the module definition with its two functions and its
// state, the registration of every Python type in its fixed order, the
// sealing of the abstract bases and the exception class korvid.KorvidError.

#include "P_KorvidAttachments.h"
#include "P_KorvidBlobs.h"
#include "P_KorvidCommits.h"
#include "P_KorvidDatabases.h"
#include "P_KorvidDefinitions.h"
#include "P_KorvidDocuments.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidKTL.h"
#include "P_KorvidValueIters.h"
#include "P_KorvidStreams.h"
#include "P_KorvidWaitCheck.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidServices.h"

#include "Korvid_DecodeBudget.h"

#define P_KORVID_DECLARE_REGISTER(Name) bool P_Korvid_##Name##_Register(PyObject* module);
P_KORVID_CLASSES(P_KORVID_DECLARE_REGISTER)
#undef P_KORVID_DECLARE_REGISTER

namespace {
namespace KORVID_UNITY_ID {

// What the module makes of one element of a container a reply decodes, at
// most: measured, 159 bytes for an id of a set (its object, the value
// behind it, the holder and its place in the set's table), 76 for an absent
// record of a list (its object and holder, its place). Each reply's decode
// counts it for every element, so that the objects made of a reply stay
// within the memory the reply may build.
constexpr uint64_t kElementShare = 160;

// What P_KorvidLoaded names while no module is loaded: every class missing.
P_KorvidModuleState noModule{};

void afterTypeKinds() {
    P_Korvid_Type_AddConstants();
    P_Korvid_Type_Seal();
}
void afterValueKinds() {
    P_Korvid_Value_Seal();
    P_Korvid_ValueOpcode_Seal();
}
void afterAttachmentGetting() { P_KorvidSeal(P_KORVID_CLASS(AttachmentGetting)); }
void afterKTLTypes() { P_Korvid_KTLType_Finalize(); }
void afterKTLLiterals() { P_Korvid_KTLLiteral_Finalize(); }

struct Registration {
    const char* name;
    bool (*registerType)(PyObject* module);
    P_KorvidClassSlot slot;
};

// Every Python type of the module, in the order of the calls and of the
// types' insertion into the module.
#define P_KORVID_REGISTRATION(Name) {#Name, P_Korvid_##Name##_Register, P_KORVID_CLASS_SLOT(Name)},
const Registration registrations[] = {P_KORVID_CLASSES(P_KORVID_REGISTRATION)};
#undef P_KORVID_REGISTRATION

// The steps that run right after the registration of a class.
struct Step {
    P_KorvidClassSlot after;
    void (*run)();
};
const Step steps[] = {
    {P_KORVID_CLASS_SLOT(TypeAnyConcept), afterTypeKinds},
    {P_KORVID_CLASS_SLOT(CommitEvalAction), afterValueKinds},
    {P_KORVID_CLASS_SLOT(AttachmentMutating), afterAttachmentGetting},
    {P_KORVID_CLASS_SLOT(KTLTypeReference), afterKTLTypes},
    {P_KORVID_CLASS_SLOT(KTLLiteralValue), afterKTLLiterals},
};

PyObject* version(PyObject*, PyObject*) {
    return P_KorvidCall(
        [] { return Py_BuildValue("(iii)", KORVID_VERSION_MAJOR, KORVID_VERSION_MINOR, KORVID_PYTHON_PATCH); });
}

PyObject* korvidVersion(PyObject*, PyObject*) {
    return P_KorvidCall(
        [] { return Py_BuildValue("(iii)", KORVID_VERSION_MAJOR, KORVID_VERSION_MINOR, KORVID_VERSION_PATCH); });
}

PyMethodDef moduleMethods[] = {
    {"version", version, METH_NOARGS,
     "version($module)\n--\n\nReturn this binding's package version (MAJOR, MINOR, PATCH). MAJOR.MINOR follow the "
     "Korvid runtime contract; PATCH is the binding's own fix stream (see korvid_version() for the runtime "
     "version)."},
    {"korvid_version", korvidVersion, METH_NOARGS,
     "korvid_version($module)\n--\n\nReturn the Korvid runtime version (MAJOR, MINOR, PATCH), independent of the "
     "binding package version reported by version()."},
    {nullptr, nullptr, 0, nullptr},
};

P_KorvidModuleState* stateOf(PyObject* module) { return static_cast<P_KorvidModuleState*>(PyModule_GetState(module)); }

// Calls `each` with every reference the state holds, as an assignable slot.
template <class Each>
void forEachSlot(P_KorvidModuleState* state, Each&& each) {
#define P_KORVID_EACH(Name) each(state->Name);
    P_KORVID_CLASSES(P_KORVID_EACH)
#undef P_KORVID_EACH
    each(state->KorvidError);
    each(state->unavailable);
}

int traverse(PyObject* module, visitproc visit, void* arg) {
    P_KorvidModuleState* state = stateOf(module);
    int result = 0;
    if (state != nullptr)
        forEachSlot(state, [&](auto* slot) {
            if (result == 0 && slot != nullptr)
                result = visit(reinterpret_cast<PyObject*>(slot), arg);
        });
    return result;
}

int clear(PyObject* module) {
    if (P_KorvidModuleState* state = stateOf(module))
        forEachSlot(state, [](auto*& slot) { Py_CLEAR(slot); });
    return 0;
}

// The state stops being the loaded one only when it is: a load that was
// refused never became it.
void forgetState(P_KorvidModuleState* state) {
    if (P_KorvidLoaded == state)
        P_KorvidLoaded = &noModule;
}

void freeModule(void* module) {
    clear(static_cast<PyObject*>(module));
    forgetState(stateOf(static_cast<PyObject*>(module)));
}

// Undoes a load that failed, keeping its error: the classes made so far leave
// the module and its state, so nothing half-registered stays reachable and a
// later import starts afresh.
void unload(PyObject* module, P_KorvidModuleState* state) {
    PyObject* pending = P_KorvidTakeException();
    for (const Registration& registration : registrations)
        if (state->*registration.slot != nullptr && PyObject_HasAttrString(module, registration.name) &&
            PyObject_DelAttrString(module, registration.name) != 0)
            PyErr_Clear();
    if (state->KorvidError != nullptr && PyObject_HasAttrString(module, "KorvidError") &&
        PyObject_DelAttrString(module, "KorvidError") != 0)
        PyErr_Clear();
    clear(module);
    forgetState(state);
    P_KorvidRestoreException(pending);
}

bool registerAll(PyObject* module) {
    // The stand-in class that "O!" arguments of classes not built yet are
    // parsed against; the parser must never see an empty class.
    if (P_KorvidClass(nullptr) == nullptr)
        return false;
    for (const Registration& registration : registrations) {
        if (!registration.registerType(module))
            return false;
        for (const Step& step : steps)
            if (step.after == registration.slot)
                step.run();
    }
    return P_Korvid_KorvidError_Register(module);
}

// A second module of this interpreter (an import after the first left
// sys.modules) shares the first one's classes, as the module's one copy of
// them: every class of every live object stays the loaded state's.
bool shareLoaded(PyObject* module, P_KorvidModuleState* state) {
    const P_KorvidModuleState* loaded = P_KorvidLoaded;
    for (const Registration& registration : registrations) {
        PyTypeObject* shared = loaded->*registration.slot;
        if (shared == nullptr)
            continue;
        state->*registration.slot = reinterpret_cast<PyTypeObject*>(Py_NewRef(shared));
        if (PyModule_AddObjectRef(module, registration.name, reinterpret_cast<PyObject*>(shared)) != 0)
            return false;
    }
    if (loaded->KorvidError != nullptr) {
        state->KorvidError = Py_NewRef(loaded->KorvidError);
        if (PyModule_AddObjectRef(module, "KorvidError", loaded->KorvidError) != 0)
            return false;
    }
    return true;
}

// The interpreter the loaded state's classes belong to.
PyInterpreterState* loadedIn = nullptr;

// One set of classes per process: code with no Python object at hand reaches
// them through P_KorvidLoaded, so another interpreter's load is refused.
int execute(PyObject* module) {
    P_KorvidModuleState* state = stateOf(module);
    if (P_KorvidLoaded != &noModule) {
        if (PyInterpreterState_Get() != loadedIn) {
            PyErr_SetString(PyExc_ImportError, "korvid cannot be loaded in more than one interpreter");
            return -1;
        }
        if (!shareLoaded(module, state)) {
            unload(module, state);
            return -1;
        }
        return 0;
    }
    P_KorvidLoaded = state;
    loadedIn = PyInterpreterState_Get();
    if (!registerAll(module)) {
        unload(module, state);
        return -1;
    }
    P_KorvidInstallWaitCheck();
    Korvid::DecodeBudget::setElementShare(kElementShare);
    return 0;
}

PyModuleDef_Slot moduleSlots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(execute)},
#if PY_VERSION_HEX >= 0x030C0000
    {Py_mod_multiple_interpreters, Py_MOD_MULTIPLE_INTERPRETERS_NOT_SUPPORTED},
#endif
    {0, nullptr},
};

PyModuleDef moduleDefinition = {
    PyModuleDef_HEAD_INIT,
    "korvid",
    "a slim wrapper for Korvid.\n\n"
    "Korvid is a runtime designed with a strong usage of metadata to implement\n"
    "many features like type, value, collection, function, serialization,\n"
    "database, remote procedure call, network service, remote database,\n"
    "Web interoperability with JSON and Bson.\n\n"
    "The runtime was designed so that the dynamic side of the Python interpreter\n"
    "meets the dynamic side of the runtime's metadata for type, value and\n"
    "function: data access and function calls are strongly typed, and done in a\n"
    "fast and lazy way.\n\n"
    "The module is a safe, strongly typed layer over Python: a wrong type raises\n"
    "an exception at once, yet native Python values and collections are accepted\n"
    "as input, since the metadata drives every conversion.",
    sizeof(P_KorvidModuleState),
    moduleMethods,
    moduleSlots,
    traverse,
    clear,
    freeModule,
};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_KorvidError_Register(PyObject* module) {
    PyObject*& stored = P_KORVID_CLASS(KorvidError);
    stored = PyErr_NewExceptionWithDoc(
        "korvid.KorvidError",
        "The exception every korvid call raises on failure.\n\n"
        "Its message is the structured error the runtime produced: the process\n"
        "and host, the component, the domain, the code and the message. Pass it\n"
        "to Error.parse(str(exc)) to read the component, domain, code and\n"
        "message apart.",
        nullptr, nullptr);
    if (stored == nullptr)
        return false;
    if (PyModule_AddObjectRef(module, "KorvidError", stored) != 0) {
        Py_CLEAR(stored);
        return false;
    }
    return true;
}

P_KorvidModuleState* P_KorvidLoaded = &KORVID_UNITY_ID::noModule;

PyMODINIT_FUNC PyInit_korvid() { return PyModuleDef_Init(&KORVID_UNITY_ID::moduleDefinition); }
