/*
 * Forwards commit store notifications to a Python object, one method call per notification, made
 * through the held `_object`. The calls go through `callLeavingError`, so a Python failure stays
 * pending in the interpreter instead of becoming a C++ exception. Dispatch errors take a longer
 * route: the C++ error is first wrapped in a new Python object, which is passed as the argument
 * and released afterwards.
 */
#include "P_KorvidCommitStoreNotifyingBridge.h"

#include "P_KorvidFamilies.h"

#include <new>

P_KorvidCommitStoreNotifyingBridge::P_KorvidCommitStoreNotifyingBridge(PyObject* object) : _object(object) {}

P_KorvidCommitStoreNotifyingBridge::~P_KorvidCommitStoreNotifyingBridge() = default;

std::shared_ptr<Korvid::CommitStoreNotifying> P_KorvidCommitStoreNotifyingBridge::make(PyObject* object) {
    return std::make_shared<P_KorvidCommitStoreNotifyingBridge>(object);
}

void P_KorvidCommitStoreNotifyingBridge::notifyDatabaseDidOpen() {
    // Being static, the name is built on the first call and then shared by later calls from
    // whichever bridge makes them.
    static P_KorvidMethodName name("notify_database_did_open");
    _object.callLeavingError(name);
}

void P_KorvidCommitStoreNotifyingBridge::notifyDatabaseDidClose() {
    static P_KorvidMethodName name("notify_database_did_close");
    _object.callLeavingError(name);
}

void P_KorvidCommitStoreNotifyingBridge::notifyStateDidChange() {
    static P_KorvidMethodName name("notify_state_did_change");
    _object.callLeavingError(name);
}

void P_KorvidCommitStoreNotifyingBridge::notifyDefinitionsDidChange() {
    static P_KorvidMethodName name("notify_definitions_did_change");
    _object.callLeavingError(name);
}

void P_KorvidCommitStoreNotifyingBridge::notifyDispatchError(const Korvid::Error& error) {
    // An exception that is already pending is kept as it is: building the wrapper would run Python
    // code with it set and could replace it.
    if (PyErr_Occurred() != nullptr)
        return;
    PyObject* wrapped = nullptr;
    try {
        wrapped = P_Korvid_Error_New(error);
    } catch (const std::bad_alloc&) {
        // Copying the error's texts failed: nothing reaches the store.
        PyErr_NoMemory();
    }
    if (wrapped == nullptr)
        return;
    static P_KorvidMethodName name("notify_dispatch_error");
    _object.callLeavingError(name, wrapped);
    // Drops the reference gained from creating the wrapper; the Python method may have kept its
    // own.
    Py_DECREF(wrapped);
}

void P_KorvidCommitStoreNotifyingBridge::notifyStopLive() {
    static P_KorvidMethodName name("notify_stop_live");
    _object.callLeavingError(name);
}

void P_KorvidCommitStoreNotifyingBridge::notifyResetDatabase() {
    static P_KorvidMethodName name("notify_reset_database");
    _object.callLeavingError(name);
}

void P_KorvidCommitStoreNotifyingBridge::notifyDatabaseWillReset() {
    static P_KorvidMethodName name("notify_database_will_reset");
    _object.callLeavingError(name);
}

void P_KorvidCommitStoreNotifyingBridge::notifyDatabaseDidReset() {
    static P_KorvidMethodName name("notify_database_did_reset");
    _object.callLeavingError(name);
}
