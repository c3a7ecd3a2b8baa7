// A storage transaction that a failed copy rolls back.
#include "Korvid_BlobStoringTransaction.h"

#include "Korvid_BlobStoring.h"

namespace Korvid {

BlobStoringTransaction::BlobStoringTransaction(BlobStoring& storage, TransactionMode mode) : _storage(storage) {
    _storage.beginTransaction(mode);
    _open = true;
}

BlobStoringTransaction::~BlobStoringTransaction() {
    if (!_open)
        return;
    try {
        _storage.rollback();
    } catch (...) {
    }
}

void BlobStoringTransaction::commit() {
    _storage.commit();
    _open = false;
}

} // namespace Korvid
