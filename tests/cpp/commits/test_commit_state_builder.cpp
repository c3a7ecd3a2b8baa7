#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitStateTrace.h"
#include "Korvid_CommitStateTraceProgram.h"
#include "Korvid_Path.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_ValueOpcodeEncoder.h"
#include "Korvid_ValueProgram.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueMap.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::CommitFixture;
using KorvidTest::expectError;
using KorvidTest::idOf;
using KorvidTest::onSmallStack;

namespace {

const std::string kComponent = "Korvid.CommitStateBuilder";

std::shared_ptr<ValueMap> counts(const CommitFixture& f, std::initializer_list<std::pair<const char*, int64_t>> entries) {
    auto map = ValueMap::make(TypeMap::cast(f.noteType->check("counts")->type()));
    for (const auto& [name, value] : entries)
        map->set(CommitFixture::text(name), ValueInt64::make(value));
    return map;
}

// A history with every case of the builder:
//   A <- B <- C <- D (Disable of B) <- E (Disable of D), and F (Enable of B) on D;
//   P1 and T1 on B, P2 on P1, T2 on T1, M (Merge of T2 into P2), N (Disable of M) on M.
// A sets note 1, B and C add entries to its counts; P1 and T1 both set text 1,
// P2 sets text 2 and T2 text 3.
struct History : CommitFixture {
    History() {
        mutate("", "A", [&](CommitMutableState& s) { s.set(notes, key(1), note("first")); });
        mutate("A", "B", [&](CommitMutableState& s) {
            s.unionInMap(notes, key(1), Path::fromField("counts"), counts(*this, {{"b", 1}}));
        });
        mutate("B", "C", [&](CommitMutableState& s) {
            s.unionInMap(notes, key(1), Path::fromField("counts"), counts(*this, {{"c", 2}}));
        });
        disable("C", "D", "B");
        disable("D", "E", "D");
        enable("D", "F", "B");
        setText("B", "P1", 1, "p");
        setText("B", "T1", 1, "t");
        setText("P1", "P2", 2, "p2");
        setText("T1", "T2", 3, "t2");
        merge("P2", "M", "T2");
        disable("M", "N", "M");
    }

    // label:enabled of each action, newest first.
    std::vector<std::string> actions(const std::shared_ptr<CommitState>& state) const {
        std::vector<std::string> out;
        for (const auto& action : state->evalActions())
            out.push_back(labelOf(action->header()->commitId()) + (action->enabled() ? ":1" : ":0"));
        return out;
    }

    std::string countsAt(const CommitState& state) const {
        const auto document = state.get(notes, key(1));
        return document->isNil() ? "<nil>"
                                 : ValueStructure::cast(document->unwrap())->at("counts")->representation();
    }
};

} // namespace

TEST(CommitStateBuilder, WorkedExamples) {
    History h;
    struct Case {
        std::string at;
        std::vector<std::string> actions;
        std::string counts;
        std::vector<std::string> texts; // instances 1, 2, 3
    };
    const std::vector<Case> cases = {
        {"C", {"C:1", "B:1", "A:1"}, "{'b': 1, 'c': 2}", {"<nil>", "<nil>", "<nil>"}},
        {"D", {"C:1", "B:0", "A:1"}, "{'c': 2}", {"<nil>", "<nil>", "<nil>"}},
        // Disabling the Disable enables B again; so does a newer Enable.
        {"E", {"C:1", "B:1", "A:1"}, "{'b': 1, 'c': 2}", {"<nil>", "<nil>", "<nil>"}},
        {"F", {"C:1", "B:1", "A:1"}, "{'b': 1, 'c': 2}", {"<nil>", "<nil>", "<nil>"}},
        // The merged branch first, down to its fork point; its changes come last.
        {"M", {"T2:1", "T1:1", "P2:1", "P1:1", "B:1", "A:1"}, "{'b': 1}", {"t", "p2", "t2"}},
        {"N", {"T2:0", "T1:0", "P2:1", "P1:1", "B:1", "A:1"}, "{'b': 1}", {"p", "p2", "<nil>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        const auto state = CommitStateBuilder::state(h.database, h[c.at]);
        EXPECT_EQ(state->commitId(), h[c.at]);
        EXPECT_EQ(h.actions(state), c.actions);
        EXPECT_EQ(h.countsAt(*state), c.counts);
        for (uint8_t n = 1; n <= 3; ++n)
            EXPECT_EQ(h.textAt(*state, n), c.texts[n - 1]) << int(n);
    }

    const auto merged = CommitStateBuilder::mergeState(h.database, h["P2"], h["T2"]);
    EXPECT_EQ(merged->commitId(), CommitId::Invalid());
    EXPECT_EQ(h.actions(merged), cases[4].actions);
    EXPECT_EQ(h.textAt(*merged, 1), "t");

    const auto initial = CommitStateBuilder::state(h.database, CommitId::Invalid());
    EXPECT_EQ(initial->commitId(), CommitId::Invalid());
    EXPECT_TRUE(initial->evalActions().empty());
    EXPECT_EQ(initial->definitions(), h.database->definitions());
}

TEST(CommitStateBuilder, EnabledByCommitId) {
    History h;
    auto named = [&](const CommitStateBuilder::EnabledByCommitId& flags) {
        std::map<std::string, bool> out;
        for (const auto& [id, enabled] : flags)
            out[h.labelOf(id)] = enabled;
        return out;
    };
    EXPECT_EQ(named(CommitStateBuilder::enabledByCommitId(h.database, h["D"])),
              (std::map<std::string, bool>{{"A", true}, {"B", false}, {"C", true}, {"D", true}}));
    EXPECT_EQ(named(CommitStateBuilder::enabledByCommitId(h.database, h["N"])),
              (std::map<std::string, bool>{{"A", true}, {"B", true}, {"M", false}, {"N", true}, {"P1", true},
                                           {"P2", true}, {"T1", false}, {"T2", false}}));
    EXPECT_EQ(named(CommitStateBuilder::mergeEnabledByCommitId(h.database, h["P2"], h["T2"])),
              (std::map<std::string, bool>{
                  {"A", true}, {"B", true}, {"P1", true}, {"P2", true}, {"T1", true}, {"T2", true}}));
    EXPECT_TRUE(CommitStateBuilder::enabledByCommitId(h.database, CommitId::Invalid()).empty());
}

// A pair of which one is the other's ancestor has no merge to build: the
// walk would apply the shared history twice and lose what lies below it.
TEST(CommitStateBuilder, MergeStateRefusals) {
    History h;
    const CommitId unknown = CommitId::parse("00000000000000000000000000000000000000aa");
    const CommitId unknown2 = CommitId::parse("00000000000000000000000000000000000000bb");
    auto notMergeable = [&](const std::string& ours, const std::string& theirs) {
        return "commit " + h[ours].encoded() + " and " + h[theirs].encoded() +
               " is not mergeable (one is the ancestor of the other).";
    };
    struct Case {
        const char* name;
        std::function<void()> call;
        int64_t code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"descendant and ancestor", [&] { CommitStateBuilder::mergeState(h.database, h["C"], h["B"]); }, 2,
         notMergeable("C", "B")},
        {"ancestor and descendant", [&] { CommitStateBuilder::mergeState(h.database, h["A"], h["C"]); }, 2,
         notMergeable("A", "C")},
        {"the same commit", [&] { CommitStateBuilder::mergeState(h.database, h["P2"], h["P2"]); }, 2,
         notMergeable("P2", "P2")},
        {"enabled map too", [&] { CommitStateBuilder::mergeEnabledByCommitId(h.database, h["C"], h["B"]); }, 2,
         notMergeable("C", "B")},
        {"missing ours first", [&] { CommitStateBuilder::mergeState(h.database, unknown, unknown2); }, 0,
         "Missing commit " + unknown.encoded() + "."},
        {"missing theirs", [&] { CommitStateBuilder::mergeState(h.database, h["C"], unknown2); }, 0,
         "Missing commit " + unknown2.encoded() + "."},
        {"state of a missing commit", [&] { CommitStateBuilder::state(h.database, unknown); }, 0,
         "Missing commit " + unknown.encoded() + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(caught(c.call), kComponent, "CommitErrors", c.code, c.message);
    }
    // The facade's walk in the enabled map reports a commit it cannot load.
    expectError(caught([&] { CommitStateBuilder::enabledByCommitId(h.database, unknown); }), "Korvid.CommitDatabase",
                "CommitErrors", 2, "Missing data for commit " + unknown.encoded() + ".");
}

namespace {

// A straight history of `n` Mutations commits, each setting text 1 to its
// number, stored in one transaction.
std::vector<CommitId> straightHistory(CommitFixture& f, int n) {
    std::vector<CommitId> ids;
    ids.reserve(n);
    f.database->commitDatabasing()->beginTransaction(TransactionMode::Deferred);
    CommitId parent;
    const auto initial = CommitStateBuilder::initialState(f.database);
    for (int i = 0; i < n; ++i) {
        auto state = CommitMutableState::make(CommitState::make(parent, initial->definitions(), {}));
        if (i % 1000 == 0)
            state->set(f.texts, f.key(1), CommitFixture::text(std::to_string(i)));
        parent = f.database->commitMutations("c" + std::to_string(i), state);
        ids.push_back(parent);
    }
    f.database->commitDatabasing()->commit();
    return ids;
}

} // namespace

// 10^5 commits in a line: ancestry, the state, the enabled map and the
// topological order walk it on explicit stacks, also on a thread whose stack
// is 256 KiB.
TEST(CommitStateBuilder, LongStraightHistoryOnASmallStack) {
    constexpr int kCommits = 100000;
    CommitFixture f;
    const std::vector<CommitId> ids = straightHistory(f, kCommits);
    onSmallStack(256 * 1024, [&] {
        EXPECT_TRUE(f.database->isAncestor(ids.front(), ids.back()));
        EXPECT_FALSE(f.database->isAncestor(ids.back(), ids.front()));
        const auto state = CommitStateBuilder::state(f.database, ids.back());
        EXPECT_EQ(state->evalActions().size(), static_cast<std::size_t>(kCommits));
        EXPECT_EQ(f.textAt(*state, 1), "99000");
        EXPECT_EQ(CommitStateBuilder::enabledByCommitId(f.database, ids.back()).size(),
                  static_cast<std::size_t>(kCommits));
        const auto sorted = CommitData::sort(f.database->commitDatabasing()->commitDataAll());
        ASSERT_EQ(sorted.size(), static_cast<std::size_t>(kCommits));
        EXPECT_EQ(sorted.front()->header()->commitId(), ids.front());
        EXPECT_EQ(sorted.back()->header()->commitId(), ids.back());
    });
}

namespace {

// Every read of a state, as text: for each attachment its keys, then for
// each of them, a key no commit sets and a disabled one, has, get and the
// trace's programs.
std::vector<std::string> everyRead(const CommitFixture& f, const CommitState& state) {
    std::vector<std::string> out;
    for (const auto& attachment : {f.notes, f.texts}) {
        const auto keys = state.keys(attachment);
        out.push_back(attachment->typeName().name() + " keys " + keys->representation());
        std::vector<std::shared_ptr<ValueKey>> asked{attachment->createKey(idOf(9))};
        if (attachment == f.notes)
            asked.push_back(f.specialKey(1));
        for (const auto& element : keys->elements())
            asked.push_back(ValueKey::cast(element));
        for (const auto& key : asked) {
            std::string line = key->representation() + (state.has(attachment, key) ? " has " : " none ") +
                               state.get(attachment, key)->representation() + " traced";
            const auto trace = state.trace(attachment, key);
            for (const auto& program : trace->programs())
                line += " " + f.labelOf(program->header()->commitId());
            out.push_back(line + " " + trace->value()->representation());
        }
    }
    return out;
}

} // namespace

// A state built in a pass keeps each program of one document as its stored
// bytes: it reads as the same state over decoded programs, and each such
// program is decoded once, whichever of several threads asks first.
TEST(CommitStateBuilder, ProgramsOfOneDocumentKeptEncodedReadAsDecoded) {
    CommitFixture f;
    f.mutate("", "set", [&](CommitMutableState& s) { s.set(f.notes, f.key(1), f.note("first")); });
    f.mutate("set", "counts", [&](CommitMutableState& s) {
        s.unionInMap(f.notes, f.key(1), Path::fromField("counts"), counts(f, {{"b", 1}}));
    });
    f.mutate("counts", "two", [&](CommitMutableState& s) {
        s.set(f.notes, f.key(2), f.note("second"));
        s.set(f.texts, f.texts->createKey(idOf(3)), CommitFixture::text("three"));
    });
    f.mutate("two", "special", [&](CommitMutableState& s) { s.set(f.notes, f.specialKey(1), f.note("special")); });
    f.setText("special", "text", 1, "t");
    f.mutate("text", "again", [&](CommitMutableState& s) {
        s.set(f.texts, f.texts->createKey(idOf(1)), CommitFixture::text("t2"));
        s.set(f.texts, f.texts->createKey(idOf(1)), CommitFixture::text("t3"));
    });
    // Kept whole, beyond any small buffer.
    f.setText("again", "large", 4, std::string(1 << 20, 'x'));
    f.disable("large", "off", "special");

    // A facade of its own reads every commit in the state's pass.
    const auto state = CommitStateBuilder::state(CommitDatabase::make(f.database->commitDatabasing()), f["off"]);
    const auto decoded = CommitStateBuilder::state(CommitDatabase::make(f.database->commitDatabasing()), f["off"]);
    CommitState::EvalActions actions;
    for (const auto& action : decoded->evalActions())
        actions.push_back(CommitEvalAction::make(action->enabled(), action->header(),
                                                 ValueProgram::fromOpcodes(action->program()->allOpcodes())));
    const auto reference = CommitState::make(f["off"], decoded->definitions(), actions);

    // label: "-" kept decoded, else the document's instance and whether the program sets it whole.
    const std::vector<std::string> kept{"large 0 set", "again 1 set", "text 1 set", "special 1 set", "two -", "counts 1 part",
                                        "set 1 set"};
    std::vector<std::string> seen;
    // The programs of one document share its key: the objects of each key.
    std::map<ValueOpcodeKey, std::set<const ValueOpcodeKey*>> keyObjects;
    std::size_t keptEncoded = 0;
    for (const auto& action : state->evalActions()) {
        const Commit& commit = *action->commit();
        const ValueOpcodeKey* one = commit.encodedDocument();
        if (one != nullptr) {
            keyObjects[*one].insert(one);
            ++keptEncoded;
        }
        seen.push_back(f.labelOf(action->header()->commitId()) + " " +
                       (one == nullptr ? "-"
                                       : std::to_string(one->instanceId() == idOf(1) ? 1 : 0) +
                                             (commit.encodedSetsDocument() ? " set" : " part")));
    }
    EXPECT_EQ(seen, kept);
    EXPECT_LT(keyObjects.size(), keptEncoded);
    for (const auto& [key, objects] : keyObjects)
        EXPECT_EQ(objects.size(), 1u) << key.instanceId().encoded();
    EXPECT_EQ(everyRead(f, *state), everyRead(f, *reference));

    for (std::size_t i = 0; i < actions.size(); ++i) {
        const auto& program = state->evalActions()[i]->program();
        EXPECT_EQ(program, state->evalActions()[i]->program());
        const auto codec = StreamBinaryCodec::instance();
        EXPECT_EQ(ValueOpcodeEncoder::encode(program->allOpcodes(), codec),
                  ValueOpcodeEncoder::encode(actions[i]->program()->allOpcodes(), codec))
            << i;
    }

    const auto fresh = CommitStateBuilder::state(CommitDatabase::make(f.database->commitDatabasing()), f["off"]);
    const auto& commit = fresh->evalActions().front()->commit();
    ASSERT_NE(commit->encodedDocument(), nullptr);
    std::vector<const ValueProgram*> programs(8);
    std::vector<std::thread> threads;
    for (auto& program : programs)
        threads.emplace_back([&] { program = commit->program().get(); });
    for (auto& thread : threads)
        thread.join();
    for (const auto* program : programs)
        EXPECT_EQ(program, commit->program().get());
}

} // namespace KORVID_UNITY_ID
