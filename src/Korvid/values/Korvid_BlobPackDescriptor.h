#pragma once

#include "Korvid_BlobLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

// The regions to lay out in a blob pack, in the order they are added: a
// unique name of 1 to 31 bytes, a layout and at least one element each.
class BlobPackDescriptor {
    struct Private {
        explicit Private() = default;
    };

public:
    struct Item {
        std::string name;
        BlobLayout blobLayout;
        uint64_t count;
    };

    explicit BlobPackDescriptor(Private) {}

    static std::shared_ptr<BlobPackDescriptor> make();

    // Checks the name (empty, too long), the count, then uniqueness; a
    // refused item leaves the descriptor unchanged.
    void addRegion(std::string name, BlobLayout blobLayout, uint64_t count);

    const std::vector<Item>& items() const { return _items; }

private:
    std::vector<Item> _items;
};

} // namespace Korvid
