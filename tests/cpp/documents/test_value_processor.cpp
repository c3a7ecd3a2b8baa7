/*
 * Runs short opcode lists against a document held by the caller and checks both the document and
 * what was recorded. The plain processor takes two flags, the first to carry on after a failing
 * opcode and the second to say whether the program is enabled. The traced one takes its enabled
 * state from the trace, never throws for a failing opcode in these tests, and stores the error
 * text beside that opcode. The document is passed by reference, so a Document_Set can fill a null
 * one, and later calls in a test build on what earlier ones left.
 */
#include "Korvid_Path.h"
#include "Korvid_TestSupport.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueProcessor.h"
#include "Korvid_ValueProcessorTrace.h"
#include "Korvid_ValueProcessorTraced.h"
#include "test_value_opcode_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::keyOf;
using KorvidTest::uuidOf;

namespace {

using Opcodes = std::vector<std::shared_ptr<ValueOpcode>>;

// One key serves all opcodes here, because the document to change is handed to execute directly.
const ValueOpcodeKey kKey = keyOf(1, 2, 3);

// With before left at 0 the before-position is the nil id, which needs no match in the array:
// insertAt(1) works on an empty one.
std::shared_ptr<ValueOpcode> insertAt(uint8_t position, uint8_t before = 0) {
    return ValueOpcodeXArrayInsert::make(kKey, Path::make(), uuidOf(before), uuidOf(position));
}

std::shared_ptr<ValueOpcode> updateAt(uint8_t position, int64_t n) {
    return ValueOpcodeXArrayUpdate::make(kKey, Path::make(), uuidOf(position), ValueInt64::make(n));
}

std::shared_ptr<ValueOpcode> setUnion(std::initializer_list<int64_t> numbers) {
    return ValueOpcodeSetUnion::make(kKey, Path::make(), KorvidTest::int64Set(numbers));
}

std::shared_ptr<Value> emptyXArray() { return ValueXArray::make(KorvidTest::xarrayOfInt64()); }

// The position must hold a value. A disabled position answers null from at, so it is checked
// without this helper.
int64_t numberAt(const std::shared_ptr<Value>& xarray, uint8_t position) {
    return ValueInt64::cast(ValueXArray::cast(xarray)->at(uuidOf(position)))->value();
}

} // namespace

TEST(ValueProcessor, EnabledKindsChangeTheDocument) {
    std::shared_ptr<Value> document;
    ValueProcessor::execute(false, true, {ValueOpcodeDocumentSet::make(kKey, KorvidTest::int64Set({1, 2}))}, document);
    // Opcodes run in list order: {1, 2} becomes {1, 2, 3} and then loses 1.
    ValueProcessor::execute(
        false, true, {setUnion({3}), ValueOpcodeSetSubtract::make(kKey, Path::make(), KorvidTest::int64Set({1}))},
        document);
    EXPECT_TRUE(document->equal(KorvidTest::int64Set({2, 3})));

    std::shared_ptr<Value> map = KorvidTest::stringInt64Map({{"a", 1}, {"b", 2}});
    // The union overwrites a and adds c, giving a 10, b 2, c 3. The update touches only keys
    // already present, so b becomes 20 and d is dropped. The subtraction then takes c out.
    ValueProcessor::execute(
        false, true,
        {ValueOpcodeMapUnion::make(kKey, Path::make(), KorvidTest::stringInt64Map({{"a", 10}, {"c", 3}})),
         ValueOpcodeMapUpdate::make(kKey, Path::make(), KorvidTest::stringInt64Map({{"b", 20}, {"d", 4}})),
         ValueOpcodeMapSubtract::make(kKey, Path::make(), KorvidTest::stringSet({"c"}))},
        map);
    EXPECT_TRUE(map->equal(KorvidTest::stringInt64Map({{"a", 10}, {"b", 20}})));

    std::shared_ptr<Value> xarray = emptyXArray();
    ValueProcessor::execute(false, true,
                            {insertAt(1), updateAt(1, 7), insertAt(2, 1), updateAt(2, 8),
                             ValueOpcodeXArrayRemove::make(kKey, Path::make(), uuidOf(2))},
                            xarray);
    EXPECT_EQ(numberAt(xarray, 1), 7);
    // The size counts positions that hold a value, so the removed position 2 is still known but no
    // longer counted.
    EXPECT_EQ(ValueXArray::cast(xarray)->size(), 1u);
    EXPECT_TRUE(ValueXArray::cast(xarray)->hasPosition(uuidOf(2)));
    // Removal keeps the position and does not disable it.
    ValueProcessor::execute(false, true, {updateAt(2, 9)}, xarray);
    EXPECT_EQ(numberAt(xarray, 2), 9);
}

TEST(ValueProcessor, ReplayLeavesTheOpcodesUnchanged) {
    const auto documentSet = ValueOpcodeDocumentSet::make(kKey, KorvidTest::int64Set({1}));
    const Opcodes opcodes{documentSet, setUnion({2})};
    std::shared_ptr<Value> first;
    ValueProcessor::execute(false, true, opcodes, first);
    // Changes the result of the first run. Had Document_Set handed out its own value, this 5 and
    // the union's 2 would end up inside the opcode, and the second run would start from them.
    ValueSet::cast(first)->add(ValueInt64::make(5));
    std::shared_ptr<Value> second;
    ValueProcessor::execute(false, true, opcodes, second);
    EXPECT_TRUE(second->equal(KorvidTest::int64Set({1, 2})));
    EXPECT_TRUE(documentSet->value()->equal(KorvidTest::int64Set({1})));
}

TEST(ValueProcessor, NullDocumentTakesOnlyDocumentSet) {
    std::shared_ptr<Value> document;
    const auto trace = ValueProcessorTrace::make(true);
    const Opcodes opcodes{setUnion({1}), insertAt(1), updateAt(1, 1),
                          ValueOpcodeDocumentUpdate::make(kKey, Path::fromIndex(0), ValueInt64::make(1))};
    // The first flag is false, so a failure would throw here. Opcodes that need a document are
    // skipped on a null one without an error, and the traced run leaves no entry for them either.
    ValueProcessor::execute(false, true, opcodes, document);
    ValueProcessorTraced::execute(trace, opcodes, document);
    EXPECT_EQ(document, nullptr);
    EXPECT_TRUE(trace->opcodes().empty());

    const auto documentSet = ValueOpcodeDocumentSet::make(kKey, ValueInt64::make(4));
    ValueProcessorTraced::execute(trace, {documentSet}, document);
    EXPECT_EQ(ValueInt64::cast(document)->value(), 4);
    ASSERT_EQ(trace->opcodes().size(), 1u);
    // Compares pointers: the trace keeps the very opcode it was given.
    EXPECT_EQ(trace->opcodes()[0]->opcode(), documentSet);
    EXPECT_FALSE(trace->opcodes()[0]->exception().has_value());
}

TEST(ValueProcessor, DisabledProgramsOnlyPlaceInsertedPositions) {
    std::shared_ptr<Value> xarray = emptyXArray();
    ValueProcessor::execute(false, true, {insertAt(1), updateAt(1, 1)}, xarray);
    // Before 1: a later insertion can name the disabled position as its before-position.
    const Opcodes disabled{ValueOpcodeDocumentSet::make(kKey, ValueInt64::make(0)), insertAt(2, 1), updateAt(2, 5),
                           ValueOpcodeXArrayRemove::make(kKey, Path::make(), uuidOf(1))};
    // Of the four opcodes only the insertion acts: position 2 is placed and disabled. The
    // Document_Set does not replace the array with 0, the update of 2 is dropped, and position 1
    // keeps its value despite the removal.
    ValueProcessor::execute(false, false, disabled, xarray);
    const auto x = ValueXArray::cast(xarray);
    EXPECT_TRUE(x->hasPosition(uuidOf(2)));
    EXPECT_TRUE(x->isDisabledPosition(uuidOf(2)));
    EXPECT_EQ(x->size(), 1u);
    EXPECT_EQ(numberAt(xarray, 1), 1);

    // An enabled update there does nothing and leaves no entry.
    const auto trace = ValueProcessorTrace::make(true);
    // Position 3 can be placed before 2 although 2 is disabled, and this insertion is the only
    // entry in the trace.
    ValueProcessorTraced::execute(trace, {updateAt(2, 6), insertAt(3, 2)}, xarray);
    EXPECT_EQ(x->at(uuidOf(2)), nullptr);
    ASSERT_EQ(trace->opcodes().size(), 1u);
    EXPECT_EQ(trace->opcodes()[0]->opcode()->type(), ValueOpcodeType::XArray_Insert);

    // A disabled trace records its insertions only.
    const auto disabledTrace = ValueProcessorTrace::make(false);
    // The update of 1 is dropped without an entry. The first insertion of 4 places and disables
    // it; the second finds 4 taken, and its error is recorded instead of thrown.
    ValueProcessorTraced::execute(disabledTrace, {updateAt(1, 3), insertAt(4), insertAt(4)}, xarray);
    EXPECT_FALSE(disabledTrace->enabled());
    ASSERT_EQ(disabledTrace->opcodes().size(), 2u);
    EXPECT_FALSE(disabledTrace->opcodes()[0]->exception().has_value());
    // A new position already held fails before it would be disabled.
    ASSERT_TRUE(disabledTrace->opcodes()[1]->exception().has_value());
    EXPECT_NE(disabledTrace->opcodes()[1]->exception()->find("ContainerErrors"), std::string::npos);
    EXPECT_EQ(numberAt(xarray, 1), 1);
    EXPECT_TRUE(x->isDisabledPosition(uuidOf(4)));

    // A disabled program on no document does nothing.
    std::shared_ptr<Value> none;
    ValueProcessor::execute(false, false, disabled, none);
    EXPECT_EQ(none, nullptr);
}

TEST(ValueProcessor, DuplicatePositionFails) {
    std::shared_ptr<Value> xarray = emptyXArray();
    ValueProcessor::execute(false, true, {insertAt(1)}, xarray);
    // The enabled state makes no difference to the error. In the disabled run the check has to
    // come before the disabling, or a failed insertion would switch off position 1, which is in
    // use.
    for (const bool enabled : {true, false}) {
        const Error e = KorvidTest::caught([&] { ValueProcessor::execute(false, enabled, {insertAt(1)}, xarray); });
        EXPECT_EQ(e.domain(), "ContainerErrors");
        EXPECT_EQ(e.code(), 31);
        EXPECT_FALSE(ValueXArray::cast(xarray)->isDisabledPosition(uuidOf(1)));
    }
}

TEST(ValueProcessor, ChecksNameTheProcessor) {
    std::shared_ptr<Value> map = KorvidTest::stringInt64Map({{"a", 1}});
    // A set opcode on a map. The error carries the component of the processor that ran it, unlike
    // the cast's own error, which names the value class.
    const Error e = KorvidTest::caught([&] { ValueProcessor::execute(false, true, {setUnion({1})}, map); });
    KorvidTest::expectError(e, "Korvid.ValueProcessor", "TypeErrors", 110,
                            "expected set, got map<string, int64> [checkSet].");

    const auto trace = ValueProcessorTrace::make(true);
    ValueProcessorTraced::execute(trace, {setUnion({1})}, map);
    ASSERT_EQ(trace->opcodes().size(), 1u);
    // The recorded text includes the component, so it shows that the traced processor made the
    // check itself.
    const auto& text = trace->opcodes()[0]->exception();
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("Korvid.ValueProcessorTraced"), std::string::npos) << *text;
    EXPECT_NE(text->find("expected set, got map<string, int64> [checkSet]."), std::string::npos) << *text;

    // Each lambda spells out its return type so that all of them fit one function pointer type,
    // whatever the check itself returns.
    const struct {
        std::shared_ptr<Value> (*check)(const std::shared_ptr<Value>&);
        std::string message;
    } checks[] = {
        {[](const std::shared_ptr<Value>& v) -> std::shared_ptr<Value> { return ValueProcessor::checkMap(v); },
         "expected map, got int64 [checkMap]."},
        {[](const std::shared_ptr<Value>& v) -> std::shared_ptr<Value> { return ValueProcessor::checkXArray(v); },
         "expected xarray, got int64 [checkXArray]."},
        {[](const std::shared_ptr<Value>& v) -> std::shared_ptr<Value> { return ValueProcessorTraced::checkSet(v); },
         "expected set, got int64 [checkSet]."},
    };
    for (const auto& c : checks)
        EXPECT_EQ(KorvidTest::caught([&] { c.check(ValueInt64::make(1)); }).message(), c.message);
    // A check that passes hands back the same object, not a copy.
    EXPECT_EQ(ValueProcessor::checkMap(map), map);
}

TEST(ValueProcessor, FailurePolicy) {
    // The third of five fails: a Set_Union on an int64 document.
    const Opcodes opcodes{setUnion({1}), setUnion({2}),
                          ValueOpcodeSetUnion::make(kKey, Path::fromIndex(0), KorvidTest::int64Set({9})), setUnion({4}),
                          setUnion({5})};
    std::shared_ptr<Value> strict = KorvidTest::int64Set({});
    EXPECT_THROW(ValueProcessor::execute(false, true, opcodes, strict), Error);
    // The run stops at the third opcode, and what the first two did stays: nothing is rolled back.
    EXPECT_TRUE(strict->equal(KorvidTest::int64Set({1, 2})));

    std::shared_ptr<Value> lenient = KorvidTest::int64Set({});
    ValueProcessor::execute(true, true, opcodes, lenient);
    // Only the failing opcode is lost; 4 and 5 are still added after it.
    EXPECT_TRUE(lenient->equal(KorvidTest::int64Set({1, 2, 4, 5})));

    const auto trace = ValueProcessorTrace::make(true);
    std::shared_ptr<Value> traced = KorvidTest::int64Set({});
    ValueProcessorTraced::execute(trace, opcodes, traced);
    EXPECT_TRUE(traced->equal(KorvidTest::int64Set({1, 2, 4, 5})));
    ASSERT_EQ(trace->opcodes().size(), 5u);
    // The trace holds an entry for failed and successful opcodes alike, in running order, and only
    // the third has an error text.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(trace->opcodes()[i]->exception().has_value(), i == 2);
}

TEST(ValueProcessor, DocumentUpdateWritesACopy) {
    std::shared_ptr<Value> document = KorvidTest::stringInt64Map({{"a", 1}});
    // The path ends at the value under "a", so 3 replaces 1 inside the map and the map itself
    // stays the document.
    const auto opcode =
        ValueOpcodeDocumentUpdate::make(kKey, Path::fromKey(ValueString::make(std::string("a"))), ValueInt64::make(3));
    ValueProcessor::execute(false, true, {opcode}, document);
    EXPECT_TRUE(document->equal(KorvidTest::stringInt64Map({{"a", 3}})));
}

TEST(ValueProcessor, EmptyListChangesNothing) {
    std::shared_ptr<Value> document = KorvidTest::int64Set({1});
    // Shares the object, so the pointer comparison below shows that the document was not replaced,
    // and the check of its content shows that it was not changed in place.
    const auto before = document;
    const auto trace = ValueProcessorTrace::make(true);
    ValueProcessor::execute(false, true, {}, document);
    ValueProcessorTraced::execute(trace, {}, document);
    EXPECT_EQ(document, before);
    EXPECT_TRUE(document->equal(KorvidTest::int64Set({1})));
    EXPECT_TRUE(trace->opcodes().empty());
}

} // namespace KORVID_UNITY_ID
