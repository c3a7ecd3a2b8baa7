#pragma once
// A CommitStoreNotifying that hands each notification to the method of the
// same name of a Python object (notify_database_did_open and so on). A commit
// store notifies on its caller's thread, so it is not marked reentrant.

#include "P_KorvidBridgedObject.h"

#include "Korvid_CommitStoreNotifying.h"

#include <memory>

class P_KorvidCommitStoreNotifyingBridge : public Korvid::CommitStoreNotifying {
public:
    // Takes a strong reference to the object; the object is not checked.
    explicit P_KorvidCommitStoreNotifyingBridge(PyObject* object);
    ~P_KorvidCommitStoreNotifyingBridge() override;

    static std::shared_ptr<Korvid::CommitStoreNotifying> make(PyObject* object);

    // Nothing is thrown into the store: an error the method raises, or a
    // missing method, stays pending and fails the binding call that is running.
    void notifyDatabaseDidOpen() override;
    void notifyDatabaseDidClose() override;
    void notifyStateDidChange() override;
    void notifyDefinitionsDidChange() override;
    // The method receives a new korvid.Error holding a copy of the error.
    void notifyDispatchError(const Korvid::Error& error) override;
    void notifyStopLive() override;
    void notifyResetDatabase() override;
    void notifyDatabaseWillReset() override;
    void notifyDatabaseDidReset() override;

private:
    P_KorvidBridgedObject _object;
};
