#pragma once

#include <memory>
#include <tuple>

namespace Korvid {

class Attachment;
class Definitions;
class ValueKey;
class ValueOptional;
class ValueSet;

// Read access to the documents held in attachments at keys, whatever holds
// them (a database, the state of a commit, ...). Implementations check, in
// every operation, that the attachment is registered in `definitions`
// (TypeErrors::unregistered), that the key's instance id is not nil
// (KeyErrors::invalidInstanceId) and that no argument is null.
class AttachmentGetting {
public:
    // added, removed, different, same.
    using KeysDiff = std::tuple<std::shared_ptr<ValueSet>, std::shared_ptr<ValueSet>, std::shared_ptr<ValueSet>,
                                std::shared_ptr<ValueSet>>;

    virtual ~AttachmentGetting();

    // The registry typing every attachment, key and document reached here.
    virtual std::shared_ptr<Definitions> definitions() const = 0;
    // A new set of the attachment's keys type with every key that has a
    // document, each typed by the attachment's key type.
    virtual std::shared_ptr<ValueSet> keys(const std::shared_ptr<Attachment>& attachment) const = 0;
    virtual bool has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) const = 0;
    // Never null: a nil optional of the attachment's optional document type
    // when there is no document.
    virtual std::shared_ptr<ValueOptional> get(const std::shared_ptr<Attachment>& attachment,
                                               const std::shared_ptr<ValueKey>& key) const = 0;

    // How the attachment's documents in `other` differ from those in
    // `current`: keys only `other` has (added), keys only `current` has
    // (removed), and the common keys split by whether their documents are
    // equal values (different, same). Current is always read before other.
    static KeysDiff diffKeys(const std::shared_ptr<AttachmentGetting>& current,
                             const std::shared_ptr<AttachmentGetting>& other,
                             const std::shared_ptr<Attachment>& attachment);

protected:
    AttachmentGetting() = default;
    AttachmentGetting(const AttachmentGetting&) = default;
    AttachmentGetting& operator=(const AttachmentGetting&) = default;
};

} // namespace Korvid
