#include "P_KorvidCommitStoreNotifyingBridge.h"

#include "P_KorvidFamilies.h"

#include <new>

P_KorvidCommitStoreNotifyingBridge::P_KorvidCommitStoreNotifyingBridge(PyObject* object) : _object(object) {}

P_KorvidCommitStoreNotifyingBridge::~P_KorvidCommitStoreNotifyingBridge() = default;

std::shared_ptr<Korvid::CommitStoreNotifying> P_KorvidCommitStoreNotifyingBridge::make(PyObject* object) {
    return std::make_shared<P_KorvidCommitStoreNotifyingBridge>(object);
}

void P_KorvidCommitStoreNotifyingBridge::notifyDatabaseDidOpen() {
    _object.callLeavingError("notify_database_did_open");
}

void P_KorvidCommitStoreNotifyingBridge::notifyDatabaseDidClose() {
    _object.callLeavingError("notify_database_did_close");
}

void P_KorvidCommitStoreNotifyingBridge::notifyStateDidChange() {
    _object.callLeavingError("notify_state_did_change");
}

void P_KorvidCommitStoreNotifyingBridge::notifyDefinitionsDidChange() {
    _object.callLeavingError("notify_definitions_did_change");
}

void P_KorvidCommitStoreNotifyingBridge::notifyDispatchError(const Korvid::Error& error) {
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
    _object.callLeavingError("notify_dispatch_error", wrapped);
    Py_DECREF(wrapped);
}

void P_KorvidCommitStoreNotifyingBridge::notifyStopLive() {
    _object.callLeavingError("notify_stop_live");
}

void P_KorvidCommitStoreNotifyingBridge::notifyResetDatabase() {
    _object.callLeavingError("notify_reset_database");
}

void P_KorvidCommitStoreNotifyingBridge::notifyDatabaseWillReset() {
    _object.callLeavingError("notify_database_will_reset");
}

void P_KorvidCommitStoreNotifyingBridge::notifyDatabaseDidReset() {
    _object.callLeavingError("notify_database_did_reset");
}
