#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Korvid {

class Definitions;

// What the storages of the flat and of the commit database share: closing,
// transactions, metadata, definitions and blobs, close to readBlob, listed
// once in Korvid_StorageOperations.def. The order is fixed: the commit
// database's requests on the wire follow it. Whether a mutation here needs a transaction the caller began is the
// deriving interface's rule; extendDefinitions holds a transaction of its own
// and is refused inside one. A failed operation leaves the caller's
// transaction open.
class BlobStoring {
public:
    virtual ~BlobStoring();

    // The operations of Korvid_StorageOperations.def, whose rows say what
    // each one does; all pure but readBlobBytes, whose own read takes the
    // buffer first.
#define KORVID_STORAGE_OPERATION(Result, name, Parameters, Arguments) virtual Result name Parameters = 0;
#define KORVID_STORAGE_OPERATION_WITH_DEFAULT(Result, name, Parameters, Arguments) virtual Result name Parameters;
#include "Korvid_StorageOperations.def"

    // `size` zero bytes for a read, on huge pages when it is large
    // (BlobMemory): faulting a gigabyte in page by page costs more than
    // reading it. A size no vector can hold throws std::length_error.
    static Blob zeroedBuffer(uint64_t size);

protected:
    BlobStoring() = default;
    BlobStoring(const BlobStoring&) = default;
    BlobStoring& operator=(const BlobStoring&) = default;
};

} // namespace Korvid
