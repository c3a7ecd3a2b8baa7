// A state's reads through its indexed steps against a replay over its flat
// list of actions, and what the first reads cost on long histories.
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitStore.h"
#include "Korvid_Path.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueProcessor.h"
#include "Korvid_ValueProcessorTrace.h"
#include "Korvid_ValueProcessorTraced.h"
#include "Korvid_ValueProgram.h"
#include "Korvid_ValueSet.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::CommitFixture;

namespace {

// The documents the histories below write: instances 1..3 of both
// attachments, each under the attachments' concept and its descendant.
struct Document {
    std::shared_ptr<Attachment> attachment;
    std::shared_ptr<ValueKey> key;
};

std::vector<Document> documentsOf(const CommitFixture& f) {
    std::vector<Document> out;
    for (const auto& attachment : {f.notes, f.texts})
        for (uint8_t n = 1; n <= 3; ++n)
            for (const auto& key : {f.key(n), f.specialKey(n)})
                out.push_back({attachment, key});
    return out;
}

std::string flagged(const CommitFixture& f, const std::shared_ptr<CommitHeader>& header, bool enabled,
                    std::size_t opcodes) {
    return f.labelOf(header->commitId()) + (enabled ? ":1:" : ":0:") + std::to_string(opcodes);
}

std::string keysText(const std::set<ValueOpcodeKey>& keys) {
    std::string out;
    for (const auto& key : keys)
        out += key.instanceId().encoded() + "/" + key.conceptRuntimeId().encoded() + " ";
    return out;
}

// What a reader of the state answers for every document: has, the document,
// the programs its trace lists, and the keys of each attachment.
std::vector<std::string> answers(const CommitFixture& f, const CommitState& state) {
    std::vector<std::string> out;
    for (const auto& [attachment, key] : documentsOf(f)) {
        std::string line = attachment->typeName().name() + " " + key->representation() + " " +
                           (state.has(attachment, key) ? "has " : "none ") +
                           state.get(attachment, key)->representation() + " |";
        const auto trace = state.trace(attachment, key);
        for (const auto& program : trace->programs())
            line += " " + flagged(f, program->header(), program->trace()->enabled(), program->trace()->opcodes().size());
        out.push_back(line);
    }
    for (const auto& attachment : {f.notes, f.texts}) {
        std::set<ValueOpcodeKey> keys;
        const auto listedKeys = state.keys(attachment);
        for (const auto& element : listedKeys->elements())
            keys.insert(CommitState::opcodeKey(*attachment, *ValueKey::cast(element)));
        out.push_back(attachment->typeName().name() + " keys " + keysText(keys));
    }
    return out;
}

// The same answers from the flat list of actions, read from the newest back
// to the base as every action is asked in turn: the base is the newest
// enabled action that sets the document whole, then every newer program's
// opcodes for the key, oldest first, each with its flag.
std::vector<std::string> listed(const CommitFixture& f, const CommitState::EvalActions& actions) {
    std::vector<std::string> out;
    for (const auto& [attachment, key] : documentsOf(f)) {
        const ValueOpcodeKey opcodeKey = CommitState::opcodeKey(*attachment, *key);
        std::optional<std::size_t> base;
        for (std::size_t i = 0; i < actions.size() && !base; ++i)
            if (actions[i]->enabled() && actions[i]->program()->hasDocumentSet(opcodeKey))
                base = i;
        // Replayed, and replayed again as a trace records it.
        std::shared_ptr<Value> document, traced;
        std::string programs;
        for (std::size_t j = base ? *base + 1 : 0; j-- > 0;) {
            const auto& opcodes = actions[j]->program()->opcodes(opcodeKey);
            if (opcodes.empty())
                continue;
            ValueProcessor::execute(true, actions[j]->enabled(), opcodes, document);
            const auto trace = ValueProcessorTrace::make(actions[j]->enabled());
            ValueProcessorTraced::execute(trace, opcodes, traced);
            programs += " " + flagged(f, actions[j]->header(), actions[j]->enabled(), trace->opcodes().size());
        }
        out.push_back(attachment->typeName().name() + " " + key->representation() + " " + (base ? "has " : "none ") +
                      CommitState::wrap(*attachment, document)->representation() + " |" + programs);
    }
    for (const auto& attachment : {f.notes, f.texts}) {
        std::set<ValueOpcodeKey> keys;
        for (const auto& action : actions)
            if (action->enabled())
                for (const auto& key : action->program()->documentSetKeys(attachment->runtimeId()))
                    keys.insert(key);
        out.push_back(attachment->typeName().name() + " keys " + keysText(keys));
    }
    return out;
}

// A random history whose commits make one to three changes to a few
// documents: texts set, notes set whole, their titles updated, lines
// inserted, tags added; under either concept.
std::vector<std::string> randomHistory(CommitFixture& f, unsigned seed, int commits, bool merges) {
    int line = 0;
    return KorvidTest::randomHistory(
        f, seed, commits, merges, [&](std::mt19937& random, const std::string& label, CommitMutableState& s) {
            for (unsigned change = 0, changes = 1 + random() % 3; change < changes; ++change) {
                const uint8_t n = static_cast<uint8_t>(1 + random() % 3);
                const auto key = random() % 4 == 0 ? f.specialKey(n) : f.key(n);
                switch (random() % 6) {
                case 0:
                    s.set(f.texts, key, CommitFixture::text(label));
                    break;
                case 1:
                    s.set(f.notes, key, f.note(label));
                    break;
                case 2:
                    s.update(f.notes, key, Path::fromField("title"), CommitFixture::text(label));
                    break;
                case 3:
                case 4:
                    s.insertInXArray(f.notes, key, Path::fromField("lines"), UUId(), UUId::create(),
                                     ValueInt64::make(++line));
                    break;
                default: {
                    auto tags = ValueSet::make(TypeSet::make(KorvidTest::str()));
                    tags->add(CommitFixture::text(label));
                    s.unionInSet(f.notes, key, Path::fromField("tags"), tags);
                }
                }
            }
        });
}

// Whether a disabled action inserts lines: the histories must hold one.
bool insertsWhenDisabled(const CommitState::EvalActions& actions) {
    for (const auto& action : actions)
        if (!action->enabled())
            for (const auto& opcode : action->program()->allOpcodes())
                if (opcode->type() == ValueOpcodeType::XArray_Insert)
                    return true;
    return false;
}

} // namespace

// Every commit's state, from kept steps (children put on their parents',
// nodes gathered into blocks) and from a full walk, answers as the flat
// list of the walk's actions does: programs decoded (on the facade that
// made them) and kept encoded (on a fresh one, which reads them back).
TEST(CommitStateReads, IndexedReadsAnswerAsTheListOfActions) {
    struct Case {
        const char* name;
        unsigned seed;
        bool merges;
    };
    const std::vector<Case> cases = {
        {"a line of decisions", 11, false},
        {"another", 12, false},
        {"with merges", 13, true},
        {"more merges", 14, true},
    };
    bool sawDisabledInsert = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommitFixture f;
        // Each commit's state made on its parent's kept steps as it grows.
        const auto labels = randomHistory(f, c.seed, 180, c.merges);
        const auto fresh = CommitDatabase::make(f.database->commitDatabasing());
        for (const auto& label : labels) {
            SCOPED_TRACE(label);
            const auto walked = CommitStateBuilder::walkedState(fresh, f[label]);
            const auto expected = listed(f, walked->evalActions());
            sawDisabledInsert = sawDisabledInsert || insertsWhenDisabled(walked->evalActions());
            EXPECT_EQ(answers(f, *CommitStateBuilder::state(f.database, f[label])), expected);
            EXPECT_EQ(answers(f, *walked), expected);
        }
        // Built anew in order on a facade of its own, each from its
        // parent's steps where it can.
        const auto again = CommitDatabase::make(f.database->commitDatabasing());
        for (const auto& label : labels) {
            SCOPED_TRACE(label);
            EXPECT_EQ(answers(f, *CommitStateBuilder::state(again, f[label])),
                      listed(f, CommitStateBuilder::walkedState(fresh, f[label])->evalActions()));
        }
        // The virtual merge of the last commit and a few others.
        for (std::size_t i = 0; i < labels.size(); i += 37) {
            const CommitId ours = f[labels.back()], theirs = f[labels[i]];
            if (!f.database->isMergeable(ours, theirs))
                continue;
            SCOPED_TRACE("merge of " + labels[i]);
            const auto merged = CommitStateBuilder::mergeState(fresh, ours, theirs);
            EXPECT_EQ(answers(f, *merged), listed(f, merged->evalActions()));
        }
    }
    EXPECT_TRUE(sawDisabledInsert);
}

// A store's commits, undos and decisions, each state made on the last: the
// nodes in front gathered into blocks, blocks merged, decisions put on top.
TEST(CommitStateReads, StoreStatesAnswerAsTheWalk) {
    CommitFixture f;
    const auto store = CommitStore::make();
    store->use(f.database);
    std::mt19937 random(5);
    std::vector<CommitId> made;
    const auto fresh = CommitDatabase::make(f.database->commitDatabasing());
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        const unsigned what = random() % 10;
        if (what < 6 || made.empty()) {
            auto state = CommitMutableState::make(store->state());
            const uint8_t n = static_cast<uint8_t>(1 + random() % 3);
            if (random() % 2 == 0)
                state->set(f.notes, f.key(n), f.note("n" + std::to_string(i)));
            else
                state->insertInXArray(f.notes, f.key(n), Path::fromField("lines"), UUId(), UUId::create(),
                                      ValueInt64::make(i));
            state->set(f.texts, f.specialKey(n), CommitFixture::text("t" + std::to_string(i)));
            store->commitMutations("m" + std::to_string(i), state);
            made.push_back(store->state()->commitId());
            f.named("m" + std::to_string(i), made.back());
        } else if (what == 6) {
            store->undo();
        } else if (what == 7) {
            store->redo();
        } else if (what == 8) {
            store->disableCommit(made[random() % made.size()]);
        } else {
            store->enableCommit(made[random() % made.size()]);
        }
        const CommitId at = store->state()->commitId();
        if (!at.isValid() || i % 7 != 0)
            continue;
        EXPECT_EQ(answers(f, *store->state()), listed(f, CommitStateBuilder::walkedState(fresh, at)->evalActions()));
    }
}

// States sharing steps, read from several threads at once: each block's
// index is made once, whoever asks first.
TEST(CommitStateReads, StatesSharingStepsReadFromThreads) {
    CommitFixture f;
    const auto labels = randomHistory(f, 21, 120, false);
    const auto facade = CommitDatabase::make(f.database->commitDatabasing());
    const auto head = CommitStateBuilder::state(facade, f[labels.back()]);
    const auto expected = listed(f, head->evalActions());
    std::vector<std::vector<std::string>> seen(4);
    std::vector<std::thread> threads;
    for (auto& answered : seen)
        threads.emplace_back([&, out = &answered] {
            *out = answers(f, *CommitState::fromSteps(head->commitId(), head->definitions(), head->steps()));
        });
    for (auto& thread : threads)
        thread.join();
    for (const auto& answered : seen)
        EXPECT_EQ(answered, expected);
}

namespace {

// The histories of the costs below, in one database: `each`, a line of
// kDocuments commits, each setting a text of its own, and `all`, one commit
// that sets all of them; `root`, one commit that sets kOld notes, and on it
// `updated`, a line of kDocuments commits, each setting one of kUpdated
// texts, all of which are set by `fourth`, its kUpdated-th commit.
class CommitStateReadCosts : public ::testing::Test {
protected:
    static constexpr int kDocuments = 10000;
    static constexpr int kOld = 1000;
    static constexpr int kUpdated = 4;
    // A read of a line decodes one program per document: up to 2.6x the
    // reads of one commit's documents, sanitized or not, against 40x and
    // more when a first read passes every commit since the document's.
    static constexpr double kWithin = 3.0;

    struct History {
        CommitFixture f;
        CommitId each, all, root, fourth, updated;
        std::vector<std::shared_ptr<ValueKey>> texts, notes;
    };
    static History* history;

    static void SetUpTestSuite() {
        history = new History();
        auto& h = *history;
        auto& f = h.f;
        for (int i = 0; i < kDocuments; ++i)
            h.texts.push_back(f.texts->createKey());
        for (int i = 0; i < kOld; ++i)
            h.notes.push_back(f.notes->createKey());
        const auto& database = f.database;
        auto commit = [&](const CommitId& parent, const std::shared_ptr<Attachment>& attachment,
                          const std::vector<std::shared_ptr<ValueKey>>& keys, const std::string& value) {
            auto state = CommitMutableState::make(CommitState::make(parent, database->definitions(), {}));
            for (const auto& key : keys)
                state->set(attachment, key,
                           attachment == f.notes ? f.note(value) : CommitFixture::text(key->instanceId().encoded()));
            return database->commitMutations("", state);
        };
        database->commitDatabasing()->beginTransaction(TransactionMode::Deferred);
        for (const auto& key : h.texts)
            h.each = commit(h.each, f.texts, {key}, "");
        h.all = commit(CommitId::Invalid(), f.texts, h.texts, "");
        h.root = h.updated = commit(CommitId::Invalid(), f.notes, h.notes, "old");
        for (int i = 0; i < kDocuments; ++i) {
            h.updated = commit(h.updated, f.texts, {h.texts[i % kUpdated]}, std::to_string(i));
            if (i + 1 == kUpdated)
                h.fourth = h.updated;
        }
        database->commitDatabasing()->commit();
    }
    static void TearDownTestSuite() {
        delete history;
        history = nullptr;
    }

    using Read = std::function<void(const CommitState&)>;

    // The processor seconds `read` takes on the state of `commitId` made on
    // a facade that has loaded nothing (its programs kept encoded), not
    // counting the state's build. Not the clock's: on cores that other
    // processes share, a read longer than the scheduler's slice is never
    // run whole, while the shorter baseline at times is, which stretches
    // the ratio itself.
    static double secondsOf(const CommitId& commitId, const Read& read) {
        const auto facade = CommitDatabase::make(history->f.database->commitDatabasing());
        const auto state = CommitStateBuilder::state(facade, commitId);
        const std::clock_t start = std::clock();
        read(*state);
        return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }

    // The best of seven runs of `read` at each commit, in turn, the first's
    // as a ratio of the second's (printed under `name`).
    static double ratioOf(const char* name, const CommitId& measured, const CommitId& baseline, const Read& read) {
        double best = 1e9, base = 1e9;
        for (int run = 0; run < 7; ++run) {
            best = std::min(best, secondsOf(measured, read));
            base = std::min(base, secondsOf(baseline, read));
        }
        std::printf("%s: %.2fx (%.1f ms against %.1f ms)\n", name, best / base, best * 1e3, base * 1e3);
        return best / base;
    }

    // Every document of the keys.
    static Read getAll(const std::shared_ptr<Attachment>& attachment, const std::vector<std::shared_ptr<ValueKey>>& keys) {
        return [=](const CommitState& state) {
            for (const auto& key : keys)
                ASSERT_FALSE(state.get(attachment, key)->isNil());
        };
    }
};

CommitStateReadCosts::History* CommitStateReadCosts::history = nullptr;

} // namespace

// Each document set by a commit of its own: a first read costs the commits
// that touch the document, not every commit since it was set.
TEST_F(CommitStateReadCosts, DocumentsSetOnePerCommit) {
    const auto& h = *history;
    EXPECT_LT(ratioOf("get", h.each, h.all, getAll(h.f.texts, h.texts)), kWithin)
        << "a get of each document, against the same documents set by one commit";
}

// The keys and every document, as an enumeration reads them; the keys alone
// cost the documents, not the commits that set them again and again.
TEST_F(CommitStateReadCosts, KeysAndEveryDocument) {
    const auto& h = *history;
    const auto texts = h.f.texts;
    const Read enumerate = [&](const CommitState& state) {
        const auto keys = state.keys(texts);
        ASSERT_EQ(keys->size(), static_cast<std::size_t>(kDocuments));
        for (const auto& key : keys->elements())
            ASSERT_FALSE(state.get(texts, ValueKey::cast(key))->isNil());
    };
    EXPECT_LT(ratioOf("enumerate", h.each, h.all, enumerate), kWithin)
        << "keys and a get of each, against the same documents set by one commit";
    const Read keys = [&](const CommitState& state) {
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(state.keys(texts)->size(), static_cast<std::size_t>(kUpdated));
    };
    EXPECT_LT(ratioOf("keys", h.updated, h.fourth, keys), kWithin)
        << "the keys after every commit, against after the commits that first set them";
}

// The root's documents behind every commit of a line, none of which
// touches them: read as fast as at the root.
TEST_F(CommitStateReadCosts, OldDocumentsBehindManyCommits) {
    const auto& h = *history;
    EXPECT_LT(ratioOf("old", h.updated, h.root, getAll(h.f.notes, h.notes)), kWithin)
        << "a get of each of the root's documents, at the head against at the root";
}

} // namespace KORVID_UNITY_ID
