#include "Korvid_SharedBlocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

// Counts the live objects and remembers which went.
struct Counted {
    Counted(int id, std::vector<int>& gone) : id(id), text(std::string(40, 'a' + id % 26)), gone(gone) {}
    ~Counted() { gone.push_back(id); }

    const int id;
    const std::string text;
    std::vector<int>& gone;
};

} // namespace

// Objects made in blocks outlive the maker and the others of their block,
// keep their values, and each is destroyed once, with its block, when the
// last holder of any of them lets go.
TEST(SharedBlocks, ObjectsLiveAsLongAsAnyOfTheirBlock) {
    std::vector<int> gone;
    std::vector<std::shared_ptr<Counted>> kept;
    std::weak_ptr<Counted> firstOfSecondBlock;
    {
        SharedBlocks<Counted, 4> blocks;
        for (int i = 0; i < 10; ++i) {
            auto made = blocks.make(i, gone);
            if (i == 4)
                firstOfSecondBlock = made;
            if (i == 1 || i == 9)
                kept.push_back(std::move(made));
        }
    }
    // Nothing is held of the second block.
    EXPECT_TRUE(firstOfSecondBlock.expired());
    EXPECT_EQ(gone, (std::vector<int>{4, 5, 6, 7}));
    ASSERT_EQ(kept.size(), 2u);
    for (const auto& object : kept)
        EXPECT_EQ(object->text, std::string(40, 'a' + object->id % 26));
    kept.erase(kept.begin());
    EXPECT_EQ(gone, (std::vector<int>{4, 5, 6, 7, 0, 1, 2, 3}));
    kept.clear();
    EXPECT_EQ(gone, (std::vector<int>{4, 5, 6, 7, 0, 1, 2, 3, 8, 9}));
}

} // namespace KORVID_UNITY_ID
