#pragma once

#include "Korvid_BlobStoring.h"

#include <memory>

namespace Korvid {

class Attachment;
class Value;
class ValueKey;
class ValueOptional;
class ValueSet;

// The storage of a flat document database: one registry of definitions, the
// documents of its attachments (replaced or deleted, no history), a store of
// blobs, a few metadata texts and transactions. The ten mutations (createBlob,
// blobStreamCreate, blobStreamWrite, blobStreamClose, createZeroBlob,
// writeBlob, freezeBlob, delBlob, set, del) need a transaction the caller
// began; blobStreamDelete runs with or without one; commit is refused when
// no transaction is open. definitions() answers the installed registry,
// which extendDefinitions replaces.
class Databasing : public BlobStoring {
public:
    ~Databasing() override;

    // Documents that refer to the blob are not looked at.
    virtual bool delBlob(const BlobId& blobId) = 0;
    // A new set of the attachment's set-of-keys type.
    virtual std::shared_ptr<ValueSet> keys(const std::shared_ptr<Attachment>& attachment) = 0;
    virtual bool has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) = 0;
    // Never null: nil when nothing is stored at the key.
    virtual std::shared_ptr<ValueOptional> get(const std::shared_ptr<Attachment>& attachment,
                                               const std::shared_ptr<ValueKey>& key) = 0;
    // Every blob the value refers to must be stored frozen.
    virtual bool set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                     const std::shared_ptr<Value>& value) = 0;
    virtual bool del(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) = 0;

protected:
    Databasing() = default;
    Databasing(const Databasing&) = default;
    Databasing& operator=(const Databasing&) = default;
};

} // namespace Korvid
