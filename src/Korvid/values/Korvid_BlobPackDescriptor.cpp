/*
 * Collects the regions of a future pack in order and refuses names that an entry could not hold.
 * addRegion runs its checks before the one push_back that changes the list, and BlobPackBuilder
 * later reads the items in that same order.
 */
#include "Korvid_BlobPackDescriptor.h"

#include "Korvid_BlobPackDescriptorErrors.h"

namespace Korvid {

namespace {

const std::string kBlobPackDescriptorComponent = "Korvid.BlobPackDescriptor";

} // namespace

std::shared_ptr<BlobPackDescriptor> BlobPackDescriptor::make() {
    return std::make_shared<BlobPackDescriptor>(Private{});
}

void BlobPackDescriptor::addRegion(std::string name, BlobLayout blobLayout, uint64_t count) {
    if (name.empty())
        throw BlobPackDescriptorErrors::emptyName(kBlobPackDescriptorComponent);
    // The entry's name field is 32 bytes and keeps a terminating NUL.
    if (name.size() >= 32)
        throw BlobPackDescriptorErrors::nameTooLong(kBlobPackDescriptorComponent, name);
    if (count == 0)
        throw BlobPackDescriptorErrors::countIsZero(kBlobPackDescriptorComponent, name);
    // Lookups by name return the first match, so a second region of the same name could not be
    // reached through them.
    for (const Item& item : _items)
        if (item.name == name)
            throw BlobPackDescriptorErrors::nameAlreadyRegistered(kBlobPackDescriptorComponent, name);
    _items.push_back(Item{std::move(name), blobLayout, count});
}

} // namespace Korvid
