#pragma once

#include "Korvid_TransactionMode.h"

namespace Korvid {

class BlobStoring;

// A transaction of its own on a storage, for the copies that write many
// items under one: begun at construction, rolled back at destruction
// unless committed, so that a failed copy leaves no transaction open on
// the storage for later writes to nest in (and be lost with it). A failed
// rollback is not reported: the copy's own failure is.
class BlobStoringTransaction {
public:
    BlobStoringTransaction(BlobStoring& storage, TransactionMode mode);
    ~BlobStoringTransaction();
    BlobStoringTransaction(const BlobStoringTransaction&) = delete;
    BlobStoringTransaction& operator=(const BlobStoringTransaction&) = delete;

    void commit();

private:
    BlobStoring& _storage;
    bool _open = false;
};

} // namespace Korvid
