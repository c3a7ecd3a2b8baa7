#include "Korvid_DatabaseCopier.h"

#include "Korvid_Attachment.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_Database.h"
#include "Korvid_Definitions.h"
#include "Korvid_Stepper.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"

#include <algorithm>

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.DatabaseCopier";
}

std::shared_ptr<DatabaseCopier> DatabaseCopier::make() { return std::make_shared<DatabaseCopier>(); }

DatabaseTransferInfo DatabaseCopier::copy(const std::shared_ptr<Database>& source,
                                          const std::shared_ptr<Database>& target,
                                          const std::shared_ptr<StepperDelegate>& delegate) {
    if (!source || !target)
        throw ContainerErrors::unexpectedNullValue(kComponent, "copy");
    _source = source;
    _target = target;
    _target->extendDefinitions(_source->definitions());
    const std::set<BlobId> blobIds = _source->blobIds();
    const uint64_t documents = countDocuments();
    _stepper = Stepper::make(documents + blobIds.size(), delegate);
    _target->beginTransaction(TransactionMode::Exclusive);
    DatabaseTransferInfo info;
    info.blobs = copyBlobs(blobIds);
    info.documents = copyDocuments();
    _target->commit();
    _stepper.reset();
    _target.reset();
    _source.reset();
    return info;
}

uint64_t DatabaseCopier::countDocuments() const {
    uint64_t count = 0;
    for (const auto& attachment : _source->definitions()->attachments())
        count += _source->keys(attachment)->size();
    return count;
}

uint64_t DatabaseCopier::copyBlobs(const std::set<BlobId>& blobIds) {
    _stepper->setAction("Copying Blobs...");
    uint64_t count = 0;
    for (const BlobId& blobId : blobIds) {
        _stepper->step();
        const auto info = _source->blobInfo(blobId);
        if (!info)
            continue;
        const auto writer = _target->databasing();
        if (!writer->createZeroBlob(blobId, info->blobLayout(), info->size()) && _target->blobInfo(blobId))
            continue;
        const uint64_t size = info->size();
        Blob buffer(static_cast<std::size_t>(std::min(size, pieceSize)));
        for (uint64_t offset = 0; offset < size;) {
            const uint64_t n = std::min(size - offset, pieceSize);
            _source->readBlob(blobId, buffer.data(), n, offset);
            writer->writeBlob(blobId, buffer.data(), n, offset);
            offset += n;
        }
        writer->freezeBlob(blobId);
        ++count;
    }
    return count;
}

uint64_t DatabaseCopier::copyDocuments() {
    _stepper->setAction("Copying Documents...");
    uint64_t count = 0;
    for (const auto& attachment : _source->definitions()->attachments()) {
        const auto keys = _source->keys(attachment);
        for (const auto& element : keys->elements()) {
            _stepper->step();
            const auto key = ValueKey::cast(element);
            const auto document = _source->get(attachment, key);
            if (document->isNil())
                continue;
            _target->set(attachment, key, document->held());
            ++count;
        }
    }
    return count;
}

} // namespace Korvid
