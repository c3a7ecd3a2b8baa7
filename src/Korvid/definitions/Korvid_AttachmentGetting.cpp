/*
 * Compares the documents of one attachment as seen through two read accessors. The keys are first
 * split with set operations, then documents are fetched for the common keys alone, so keys held by
 * one side cost no document read.
 */
#include "Korvid_AttachmentGetting.h"

#include "Korvid_Attachment.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"

namespace Korvid {

namespace {
const std::string kAttachmentGettingComponent = "Korvid.AttachmentGetting";
} // namespace

AttachmentGetting::~AttachmentGetting() = default;

AttachmentGetting::KeysDiff AttachmentGetting::diffKeys(const std::shared_ptr<AttachmentGetting>& current,
                                                        const std::shared_ptr<AttachmentGetting>& other,
                                                        const std::shared_ptr<Attachment>& attachment) {
    if (!current || !other || !attachment)
        throw ContainerErrors::unexpectedNullValue(kAttachmentGettingComponent, "diffKeys");

    const auto currentKeys = current->keys(attachment);
    const auto otherKeys = other->keys(attachment);

    // With keys {1, 2, 3} in current and {2, 3, 4} in other, added is {4}, removed is {1} and
    // common is {2, 3}.
    auto added = otherKeys->difference(currentKeys);
    auto removed = currentKeys->difference(otherKeys);
    const auto common = currentKeys->intersection(otherKeys);

    auto different = ValueSet::make(attachment->keysType());
    auto same = ValueSet::make(attachment->keysType());
    for (const auto& element : common->elements()) {
        // The element is copied and cast because get and add work here with a ValueKey, not a
        // plain set element.
        const auto key = ValueKey::cast(Value::copy(element));
        const auto a = current->get(attachment, key);
        const auto b = other->get(attachment, key);
        (b->equal(a) ? same : different)->add(key);
    }
    // The order must match KeysDiff: all four members have the same type, so a swap would still
    // compile.
    return {std::move(added), std::move(removed), std::move(different), std::move(same)};
}

} // namespace Korvid
