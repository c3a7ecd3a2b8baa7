#include "Korvid_CommitData.h"

#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

// Ids that sort as their letters: a < b < c < d < e.
CommitId id(char letter) {
    if (letter == '0')
        return CommitId::Invalid();
    CommitId::Bytes bytes{};
    bytes[0] = static_cast<uint8_t>(letter);
    return CommitId(bytes);
}

// "b<a" is b on parent a; "d<b+c" is d on parent b with target c (a Merge);
// "x<0" is a first commit.
std::shared_ptr<CommitData> entry(const std::string& spec, const std::string& label = "") {
    const CommitId target = spec.size() > 3 ? id(spec[4]) : CommitId::Invalid();
    const CommitType type = spec.size() > 3 ? CommitType::Merge : CommitType::Mutations;
    return CommitData::make(CommitHeader::make(id(spec[0]), id(spec[2]), label, type, target, 0.0), Blob());
}

std::string letters(const std::vector<std::shared_ptr<CommitData>>& sorted) {
    std::string out;
    for (const auto& data : sorted)
        out += static_cast<char>(data->header()->commitId().bytes()[0]);
    return out;
}

} // namespace

TEST(CommitDataSort, ParentsAndTargetsFirstWithTheSearchTieBreak) {
    struct Case {
        const char* name;
        std::vector<std::string> input;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"empty", {}, ""},
        {"one first commit", {"a<0"}, "a"},
        {"a chain in any order", {"c<b", "a<0", "b<a"}, "abc"},
        // Of two followers, the greater id and what it reaches come first.
        {"two children", {"b<a", "c<a", "a<0"}, "acb"},
        {"a merge after both sides", {"d<b+c", "b<a", "c<a", "a<0"}, "acbd"},
        {"two histories: the greater root's block first", {"b<a", "d<c", "a<0", "c<0"}, "cdab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<CommitData>> input;
        for (const auto& spec : c.input)
            input.push_back(entry(spec));
        const auto before = input;
        EXPECT_EQ(letters(CommitData::sort(input)), c.expected);
        EXPECT_EQ(input, before);
    }
}

// An id given twice is listed twice, both times as its first entry: once at
// the very start, once in its place.
TEST(CommitDataSort, RepeatedIds) {
    const auto first = entry("b<a", "first");
    const auto sorted = CommitData::sort({first, entry("a<0"), entry("b<a", "second")});
    EXPECT_EQ(letters(sorted), "bab");
    EXPECT_EQ(sorted[0], first);
    EXPECT_EQ(sorted[2], first);

}

// A parent or target the input lacks is a korvid error naming it and the
// commit that needs it, whichever of the commit's links it is.
TEST(CommitDataSort, AMissingPredecessorNamesItsFollower) {
    struct Case {
        const char* name;
        std::vector<std::string> input;
        char missing;
        char neededBy;
    };
    const std::vector<Case> cases = {
        {"parent of a first record", {"b<a"}, 'a', 'b'},
        {"parent deep in a chain", {"a<0", "b<a", "d<c", "e<d"}, 'c', 'd'},
        {"target of a merge", {"a<0", "c<a+b"}, 'b', 'c'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<CommitData>> input;
        for (const auto& spec : c.input)
            input.push_back(entry(spec));
        KorvidTest::expectError(KorvidTest::caught([&] { CommitData::sort(input); }), "Korvid.CommitData",
                                "CommitDataErrors", 0,
                                "Missing commit " + id(c.missing).encoded() + ". Commit " + id(c.neededBy).encoded() +
                                    " needs it.");
    }
}

} // namespace KORVID_UNITY_ID
