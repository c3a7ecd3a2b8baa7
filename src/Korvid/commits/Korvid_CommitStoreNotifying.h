#pragma once

#include "Korvid_Error.h"

namespace Korvid {

// Hears what a commit store did: the store calls these synchronously, on the
// caller's thread, inside the operation that causes them. Stop live and reset
// database only pass the application's own signal on; the store sends the
// others itself.
class CommitStoreNotifying {
public:
    virtual ~CommitStoreNotifying();

    virtual void notifyDatabaseDidOpen() = 0;
    virtual void notifyDatabaseDidClose() = 0;
    virtual void notifyStateDidChange() = 0;
    virtual void notifyDefinitionsDidChange() = 0;
    virtual void notifyDispatchError(const Error& error) = 0;
    virtual void notifyStopLive() = 0;
    virtual void notifyResetDatabase() = 0;
    virtual void notifyDatabaseWillReset() = 0;
    virtual void notifyDatabaseDidReset() = 0;
};

} // namespace Korvid
