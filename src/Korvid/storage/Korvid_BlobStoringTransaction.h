#pragma once

#include "Korvid_TransactionMode.h"

namespace Korvid {

class BlobStoring;

// The transaction of a long operation on a storage it borrows (a copy, a
// conversion, a flattening): begun at construction, ended by commit(), and
// rolled back at destruction otherwise, so that a stop of the thread's
// WaitCheck between two items, or a failure, leaves the storage as the
// operation found it rather than inside an open transaction.
class BlobStoringTransaction {
public:
    BlobStoringTransaction(BlobStoring& storage, TransactionMode mode);
    ~BlobStoringTransaction();
    BlobStoringTransaction(const BlobStoringTransaction&) = delete;
    BlobStoringTransaction& operator=(const BlobStoringTransaction&) = delete;

    void commit();

private:
    BlobStoring& _storage;
    bool _open = true;
};

} // namespace Korvid
