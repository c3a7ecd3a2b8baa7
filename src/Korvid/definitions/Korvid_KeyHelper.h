#pragma once

#include <memory>
#include <vector>

namespace Korvid {

class Attachment;
class AttachmentGetting;
class Definitions;
class Type;
class TypeKey;
class ValueKey;
class ValueSet;

// Works across the attachments one instance can have documents in: those
// keyed by its concept, an ancestor, a club of either, or any_concept.
class KeyHelper {
public:
    KeyHelper() = delete;

    // Every key of `typeKey` at which some reachable attachment has a
    // document, as a set over `typeKey`: for a concept, the attachments of
    // the concept and its descendants; for a club, those keyed by a direct
    // member; for any_concept, every concept-keyed one.
    static std::shared_ptr<ValueSet> collectKeys(const std::shared_ptr<TypeKey>& typeKey,
                                                 const std::shared_ptr<AttachmentGetting>& attachmentGetting);
    // The attachments keyed by `type` or, for a concept, by an ancestor: the
    // root's first and those of `type` last, each group in descending
    // runtime-id order.
    static std::vector<std::shared_ptr<Attachment>> attachments(const std::shared_ptr<Type>& type,
                                                                const std::shared_ptr<Definitions>& definitions);
    // The attachments the key's instance concept can have, in the order of
    // `attachments`, that hold no document for the instance.
    static std::vector<std::shared_ptr<Attachment>>
    missingAttachments(const std::shared_ptr<ValueKey>& key,
                       const std::shared_ptr<AttachmentGetting>& attachmentGetting);
    // The keys of a set of keys, in set order.
    static std::vector<std::shared_ptr<ValueKey>> toKeys(const std::shared_ptr<ValueSet>& set);
};

} // namespace Korvid
