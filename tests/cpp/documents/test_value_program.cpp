#include "Korvid_Path.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueProgram.h"
#include "test_value_opcode_support.h"

#include <gtest/gtest.h>

#include <memory>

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

} // namespace KORVID_UNITY_ID
