/*
 * Searches a registry's attachments for the keys that have documents and for the attachments an
 * instance can have. collectKeys asks the getter for the keys of each matching attachment and
 * converts them to the requested key type, so that one set can hold them all. missingAttachments
 * builds on attachments, which climbs the concept's parents, and takes its registry from the same
 * getter it then queries.
 */
#include "Korvid_KeyHelper.h"

#include "Korvid_Attachment.h"
#include "Korvid_AttachmentGetting.h"
#include "Korvid_Definitions.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeSet.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueSet.h"

#include <algorithm>

namespace Korvid {

namespace {

// Compares by type code and runtime id when the objects differ, so a key type made on the spot in
// collectKeys still matches the one an attachment holds.
bool sameTypeInKeyHelper(const Type& a, const Type& b) {
    return &a == &b || (a.typeCode() == b.typeCode() && a.runtimeId() == b.runtimeId());
}

} // namespace

std::shared_ptr<ValueSet> KeyHelper::collectKeys(const std::shared_ptr<TypeKey>& typeKey,
                                                 const std::shared_ptr<AttachmentGetting>& attachmentGetting) {
    const auto definitions = attachmentGetting->definitions();
    const auto all = definitions->attachments();
    auto result = ValueSet::make(TypeSet::make(typeKey));

    if (typeKey->isConcept()) {
        for (const auto& member : definitions->conceptMembers(TypeConcept::cast(typeKey->elementType()))) {
            const auto memberKey = TypeKey::make(member);
            for (const auto& attachment : all) {
                if (!sameTypeInKeyHelper(*attachment->typeKey(), *memberKey))
                    continue;
                const auto keys = attachmentGetting->keys(attachment);
                // Each key is rebuilt with the requested key type but keeps the member as its
                // concept: asked for Animal keys, a document keyed by a descendant Dog gives an
                // Animal key that still records Dog.
                for (const auto& key : keys->elements())
                    result->add(ValueKey::make(typeKey, member, ValueKey::cast(key)->instanceId()));
            }
        }
    } else if (typeKey->isClub()) {
        const auto club = TypeClub::cast(typeKey->elementType());
        for (const auto& attachment : all) {
            // The concept test must come first, because the key type is then cast to a concept.
            // Attachments keyed by a club or by any_concept are passed over.
            if (!attachment->typeKey()->isConcept() || !club->isMember(TypeConcept::cast(attachment->keyType())))
                continue;
            const auto keys = attachmentGetting->keys(attachment);
            for (const auto& key : keys->elements())
                result->add(ValueKey::cast(key)->toClubKey(club));
        }
    } else {
        // Reached by every key type that is neither a concept nor a club.
        for (const auto& attachment : all) {
            if (!attachment->typeKey()->isConcept())
                continue;
            const auto keys = attachmentGetting->keys(attachment);
            for (const auto& key : keys->elements())
                result->add(ValueKey::cast(key)->toAnyConceptKey());
        }
    }
    return result;
}

std::vector<std::shared_ptr<Attachment>> KeyHelper::attachments(const std::shared_ptr<Type>& type,
                                                                const std::shared_ptr<Definitions>& definitions) {
    const auto all = definitions->attachments();
    std::vector<std::shared_ptr<Attachment>> result;
    std::shared_ptr<Type> level = type;
    while (level) {
        for (const auto& attachment : all)
            if (sameTypeInKeyHelper(*attachment->keyType(), *level))
                result.push_back(attachment);
        // Only a concept has a parent to climb to, so any other type stops after its own level.
        // For a concept the loop ends when the root's parent is null.
        if (level->typeCode() != TypeCode::Concept)
            break;
        level = TypeConcept::cast(level)->parent();
    }
    // Turns round both the levels and the order inside each: c1, c2 of a child and r1, r2 of its
    // parent are gathered as c1, c2, r1, r2 and returned as r2, r1, c2, c1.
    std::reverse(result.begin(), result.end());
    return result;
}

std::vector<std::shared_ptr<Attachment>>
KeyHelper::missingAttachments(const std::shared_ptr<ValueKey>& key,
                              const std::shared_ptr<AttachmentGetting>& attachmentGetting) {
    std::vector<std::shared_ptr<Attachment>> missing;
    // The key is rebuilt for each attachment from the instance id, because attachments found at
    // different levels have different key types.
    for (const auto& attachment : attachments(key->typeConcept(), attachmentGetting->definitions()))
        if (!attachmentGetting->has(attachment, attachment->createKey(key->instanceId())))
            missing.push_back(attachment);
    return missing;
}

std::vector<std::shared_ptr<ValueKey>> KeyHelper::toKeys(const std::shared_ptr<ValueSet>& set) {
    std::vector<std::shared_ptr<ValueKey>> keys;
    keys.reserve(set->size());
    for (const auto& element : set->elements())
        keys.push_back(ValueKey::cast(Value::copy(element)));
    return keys;
}

} // namespace Korvid
