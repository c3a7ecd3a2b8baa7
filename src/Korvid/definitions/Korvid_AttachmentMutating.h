#pragma once

#include "Korvid_AttachmentGetting.h"

#include <memory>

namespace Korvid {

class Path;
class UUId;
class Value;
class ValueMap;

// Write access to the documents held in attachments at keys; each operation
// has the effect of the document opcode of the same name, and `get` on the
// same object shows it once the operation returns. Besides the checks of
// reading, implementations refuse a value of the wrong type for its place and
// a path that does not lead to a part of the right kind.
class AttachmentMutating : public AttachmentGetting {
public:
    ~AttachmentMutating() override;

    // The document becomes `value`, created when there was none.
    virtual void set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                     const std::shared_ptr<Value>& value) = 0;
    // Writes only what differs between `value` and the document; with
    // `recursive`, structures are compared field by field. With no
    // document, `value` is set whole.
    virtual void diff(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                      const std::shared_ptr<Value>& value, bool recursive) = 0;
    // Writes `value` at `path` inside the document.
    virtual void update(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                        const std::shared_ptr<Path>& path, const std::shared_ptr<Value>& value) = 0;
    virtual void unionInSet(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                            const std::shared_ptr<Path>& path, const std::shared_ptr<ValueSet>& set) = 0;
    virtual void subtractInSet(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                               const std::shared_ptr<Path>& path, const std::shared_ptr<ValueSet>& set) = 0;
    // Adds the entries, replacing the values of keys already there.
    virtual void unionInMap(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                            const std::shared_ptr<Path>& path, const std::shared_ptr<ValueMap>& map) = 0;
    // Removes the entries whose key is in `keys`.
    virtual void subtractInMap(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                               const std::shared_ptr<Path>& path, const std::shared_ptr<ValueSet>& keys) = 0;
    // Only entries already there take the given values; other keys are ignored.
    virtual void updateInMap(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                             const std::shared_ptr<Path>& path, const std::shared_ptr<ValueMap>& map) = 0;
    virtual void insertInXArray(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                                const std::shared_ptr<Path>& path, const UUId& beforePosition,
                                const UUId& newPosition, const std::shared_ptr<Value>& value) = 0;
    virtual void updateInXArray(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                                const std::shared_ptr<Path>& path, const UUId& position,
                                const std::shared_ptr<Value>& value) = 0;
    virtual void removeInXArray(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                                const std::shared_ptr<Path>& path, const UUId& position) = 0;

protected:
    AttachmentMutating() = default;
    AttachmentMutating(const AttachmentMutating&) = default;
    AttachmentMutating& operator=(const AttachmentMutating&) = default;
};

} // namespace Korvid
