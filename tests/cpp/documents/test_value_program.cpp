#include "Korvid_Path.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueProgram.h"
#include "test_value_opcode_support.h"

#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::keyOf;
using KorvidTest::uuidOf;

namespace {

std::shared_ptr<ValueOpcode> documentSet(const ValueOpcodeKey& key, int64_t n) {
    return ValueOpcodeDocumentSet::make(key, ValueInt64::make(n));
}

std::shared_ptr<ValueOpcode> documentUpdate(const ValueOpcodeKey& key, int64_t n) {
    return ValueOpcodeDocumentUpdate::make(key, Path::fromIndex(0), ValueInt64::make(n));
}

// What a program answers, kept the plainest way: every opcode filed by key
// as it comes, every Document_Set key filed by attachment.
struct ReferenceProgram {
    ValueProgram::Opcodes all;
    std::map<ValueOpcodeKey, ValueProgram::Opcodes> byKey;
    std::map<UUId, ValueProgram::Keys> documentSetKeys;

    void add(const std::shared_ptr<ValueOpcode>& opcode) {
        all.push_back(opcode);
        byKey[opcode->key()].push_back(opcode);
        if (opcode->type() == ValueOpcodeType::Document_Set)
            documentSetKeys[opcode->key().attachmentRuntimeId()].insert(opcode->key());
    }
};

// Compares every reader of the program with the reference, for the keys and
// attachments given (those added and some never added).
void expectAnswersOf(const ValueProgram& program, const ReferenceProgram& reference,
                     const std::vector<ValueOpcodeKey>& keys, const std::vector<UUId>& attachments,
                     const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(program.allOpcodes(), reference.all);
    for (const auto& key : keys) {
        const auto found = reference.byKey.find(key);
        EXPECT_EQ(program.opcodes(key), found == reference.byKey.end() ? ValueProgram::Opcodes() : found->second);
        const auto filed = reference.documentSetKeys.find(key.attachmentRuntimeId());
        EXPECT_EQ(program.hasDocumentSet(key),
                  filed != reference.documentSetKeys.end() && filed->second.count(key) != 0);
    }
    for (const auto& attachment : attachments) {
        const auto found = reference.documentSetKeys.find(attachment);
        EXPECT_EQ(program.documentSetKeys(attachment),
                  found == reference.documentSetKeys.end() ? ValueProgram::Keys() : found->second);
    }
}

} // namespace

TEST(ValueProgram, NewProgramIsEmpty) {
    const auto program = ValueProgram::make();
    EXPECT_TRUE(program->allOpcodes().empty());
    EXPECT_TRUE(program->opcodes(keyOf(1, 2, 3)).empty());
    EXPECT_TRUE(program->documentSetKeys(uuidOf(1)).empty());
    EXPECT_FALSE(program->hasDocumentSet(keyOf(1, 2, 3)));
}

TEST(ValueProgram, IndexesKeepEveryOpcodeInOrder) {
    const auto a = keyOf(1, 2, 3);
    const auto b = keyOf(1, 2, 4); // differs in the concept only
    const auto c = keyOf(5, 2, 3); // differs in the attachment only
    const auto program = ValueProgram::make();
    const std::vector<std::shared_ptr<ValueOpcode>> added{documentSet(a, 1), documentUpdate(b, 2), documentSet(a, 3),
                                                          documentUpdate(a, 4), documentSet(c, 5)};
    for (const auto& opcode : added)
        program->add(opcode);
    program->add(added[1]); // the same object twice is listed twice

    EXPECT_EQ(program->allOpcodes(), (std::vector{added[0], added[1], added[2], added[3], added[4], added[1]}));
    EXPECT_EQ(program->opcodes(a), (std::vector{added[0], added[2], added[3]}));
    EXPECT_EQ(program->opcodes(b), (std::vector{added[1], added[1]}));
    EXPECT_EQ(program->opcodes(c), (std::vector{added[4]}));

    // Two Document_Sets of `a` file it once; an update alone files nothing.
    EXPECT_EQ(program->documentSetKeys(uuidOf(1)), (ValueProgram::Keys{a}));
    EXPECT_EQ(program->documentSetKeys(uuidOf(5)), (ValueProgram::Keys{c}));
    EXPECT_TRUE(program->hasDocumentSet(a));
    EXPECT_FALSE(program->hasDocumentSet(b));
    EXPECT_TRUE(program->hasDocumentSet(c));
    EXPECT_TRUE(program->documentSetKeys(uuidOf(2)).empty());
}

TEST(ValueProgram, FromOpcodesEqualsAddingOneByOne) {
    const auto opcodes = KorvidTest::opcodesOfEveryKind();
    const auto program = ValueProgram::fromOpcodes(opcodes);
    EXPECT_EQ(program->allOpcodes(), opcodes);
    for (const auto& opcode : opcodes)
        EXPECT_EQ(program->opcodes(opcode->key()), (std::vector{opcode}));
    EXPECT_EQ(program->documentSetKeys(uuidOf(1)), (ValueProgram::Keys{keyOf(1, 1, 3)}));
}

// A snapshot keeps the opcodes it was taken with, whichever of the two
// grows afterwards, indexes included.
TEST(ValueProgram, ASnapshotKeepsWhatItWasTakenWith) {
    const auto a = keyOf(1, 2, 3);
    const auto b = keyOf(1, 2, 4);
    const std::vector<std::shared_ptr<ValueOpcode>> added{documentSet(a, 1), documentUpdate(a, 2), documentSet(b, 3),
                                                          documentUpdate(b, 4)};
    const auto program = ValueProgram::make();
    program->add(added[0]);
    const auto snapshot = program->snapshot();
    EXPECT_NE(snapshot, program);
    program->add(added[1]);
    program->add(added[2]);
    EXPECT_EQ(program->allOpcodes(), (std::vector{added[0], added[1], added[2]}));
    EXPECT_EQ(program->opcodes(a), (std::vector{added[0], added[1]}));
    EXPECT_EQ(program->documentSetKeys(uuidOf(1)), (ValueProgram::Keys{a, b}));
    EXPECT_EQ(snapshot->allOpcodes(), (std::vector{added[0]}));
    EXPECT_EQ(snapshot->opcodes(a), (std::vector{added[0]}));
    EXPECT_TRUE(snapshot->opcodes(b).empty());
    EXPECT_EQ(snapshot->documentSetKeys(uuidOf(1)), (ValueProgram::Keys{a}));
    EXPECT_FALSE(snapshot->hasDocumentSet(b));

    // The snapshot may grow too, without touching the program; a snapshot
    // of a snapshot is one more program of its own.
    const auto second = snapshot->snapshot();
    snapshot->add(added[3]);
    EXPECT_EQ(snapshot->allOpcodes(), (std::vector{added[0], added[3]}));
    EXPECT_EQ(snapshot->opcodes(b), (std::vector{added[3]}));
    EXPECT_EQ(second->allOpcodes(), (std::vector{added[0]}));
    EXPECT_EQ(program->allOpcodes(), (std::vector{added[0], added[1], added[2]}));
    EXPECT_EQ(program->opcodes(b), (std::vector{added[2]}));
    EXPECT_TRUE(ValueProgram::make()->snapshot()->allOpcodes().empty());
}

// A program of one key answers from its opcodes alone and files them by key
// once a second key comes; either way every reader answers as the plain
// model does, after each add, and a snapshot taken at any step keeps the
// answers of that step.
TEST(ValueProgram, EveryAddSequenceAnswersAsTheModel) {
    const auto a = keyOf(1, 2, 3);
    const auto b = keyOf(1, 2, 4); // a's attachment and instance
    const auto c = keyOf(5, 2, 3); // another attachment
    const auto d = keyOf(1, 6, 3); // a's attachment and concept
    struct Step {
        ValueOpcodeKey key;
        bool documentSet;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"empty", {}},
        {"one key, updates only", {{a, false}, {a, false}, {a, false}}},
        {"one key, a Document_Set first", {{a, true}, {a, false}}},
        {"one key, a Document_Set after updates", {{a, false}, {a, false}, {a, true}, {a, true}}},
        {"a second key, updates only", {{a, false}, {b, false}, {a, false}}},
        {"a Document_Set on the first key only", {{a, true}, {a, false}, {b, false}, {a, false}}},
        {"a Document_Set on the second key only", {{a, false}, {b, true}, {a, false}, {b, false}}},
        {"Document_Sets on both keys", {{a, true}, {d, true}, {a, false}}},
        {"two attachments", {{a, true}, {c, true}, {b, false}, {c, false}}},
        {"the second attachment without a Document_Set", {{a, true}, {c, false}}},
        {"back and forth between keys", {{a, false}, {b, false}, {a, true}, {b, false}, {d, false}, {b, true}}},
    };
    const std::vector<ValueOpcodeKey> keys{a, b, c, d, keyOf(9, 9, 9)};
    const std::vector<UUId> attachments{uuidOf(1), uuidOf(5), uuidOf(2), uuidOf(9)};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto program = ValueProgram::make();
        ReferenceProgram reference;
        std::vector<std::shared_ptr<ValueProgram>> snapshots{program->snapshot()};
        std::vector<ReferenceProgram> references{reference};
        int64_t n = 0;
        for (const auto& step : testCase.steps) {
            const auto opcode = step.documentSet ? documentSet(step.key, ++n) : documentUpdate(step.key, ++n);
            program->add(opcode);
            reference.add(opcode);
            expectAnswersOf(*program, reference, keys, attachments, "after add " + std::to_string(n));
            snapshots.push_back(program->snapshot());
            references.push_back(reference);
        }
        for (size_t i = 0; i < snapshots.size(); ++i)
            expectAnswersOf(*snapshots[i], references[i], keys, attachments, "snapshot " + std::to_string(i));
        expectAnswersOf(*ValueProgram::fromOpcodes(reference.all), reference, keys, attachments, "fromOpcodes");

        // Each snapshot grown by one key it has not seen and one it has:
        // neither the program nor the other snapshots see it.
        for (size_t i = 0; i < snapshots.size(); ++i) {
            const auto grown = snapshots[i]->snapshot();
            ReferenceProgram grownReference = references[i];
            for (const auto& opcode : {documentSet(d, 100), documentUpdate(a, 101), documentSet(c, 102)}) {
                grown->add(opcode);
                grownReference.add(opcode);
            }
            expectAnswersOf(*grown, grownReference, keys, attachments, "grown snapshot " + std::to_string(i));
            expectAnswersOf(*snapshots[i], references[i], keys, attachments, "snapshot " + std::to_string(i));
        }
        expectAnswersOf(*program, reference, keys, attachments, "after the snapshots grew");
    }
}

// What the readers of a one-key program answered stays as it was while
// others read it, the program and its snapshots alike.
TEST(ValueProgram, TheAnswersOfAOneKeyProgramOutliveLaterReads) {
    const auto a = keyOf(1, 2, 3);
    const std::vector<std::shared_ptr<ValueOpcode>> added{documentSet(a, 1), documentUpdate(a, 2)};
    const auto program = ValueProgram::fromOpcodes(added);
    const auto& keys = program->documentSetKeys(uuidOf(1));
    const auto& opcodes = program->opcodes(a);
    const auto snapshot = program->snapshot();
    for (const auto* reader : {program.get(), snapshot.get()}) {
        EXPECT_EQ(reader->documentSetKeys(uuidOf(1)), (ValueProgram::Keys{a}));
        EXPECT_TRUE(reader->documentSetKeys(uuidOf(2)).empty());
        EXPECT_TRUE(reader->opcodes(keyOf(1, 2, 4)).empty());
        EXPECT_EQ(reader->opcodes(a), added);
    }
    EXPECT_EQ(&program->documentSetKeys(uuidOf(1)), &keys);
    EXPECT_EQ(keys, (ValueProgram::Keys{a}));
    EXPECT_EQ(opcodes, added);
}

// A filled program is read from several threads at once; the set of its
// one Document_Set key is made on the first of them to ask.
TEST(ValueProgram, ThreadsReadTheDocumentSetKeysOfAOneKeyProgramAtOnce) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    const auto a = keyOf(1, 2, 3);
    for (int round = 0; round < kRounds; ++round) {
        const auto program = ValueProgram::make();
        program->add(documentUpdate(a, 1));
        program->add(documentSet(a, 2));
        const auto snapshot = program->snapshot(); // shares what is read
        std::latch start(kThreads);
        std::vector<const ValueProgram::Keys*> answers(kThreads, nullptr);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                const auto& reader = t % 2 == 0 ? *program : *snapshot;
                const auto* keys = &reader.documentSetKeys(uuidOf(1));
                answers[t] = reader.hasDocumentSet(a) && keys->size() == 1 && keys->count(a) == 1 ? keys : nullptr;
            });
        for (auto& thread : threads)
            thread.join();
        for (int t = 0; t < kThreads; ++t) {
            ASSERT_NE(answers[t], nullptr) << "round " << round << ", thread " << t;
            ASSERT_EQ(answers[t], answers[0]) << "round " << round << ", thread " << t;
        }
    }
}

} // namespace KORVID_UNITY_ID
