// A long operation's own transaction on a storage, rolled back unless committed.
#include "Korvid_BlobStoringTransaction.h"

#include "Korvid_BlobStoring.h"

namespace Korvid {

BlobStoringTransaction::BlobStoringTransaction(BlobStoring& storage, TransactionMode mode) : _storage(storage) {
    _storage.beginTransaction(mode);
}

BlobStoringTransaction::~BlobStoringTransaction() {
    if (!_open)
        return;
    try {
        _storage.rollback();
    } catch (...) {
        // The failure on its way out is the one to report.
    }
}

void BlobStoringTransaction::commit() {
    _storage.commit();
    _open = false;
}

} // namespace Korvid
