/*
 * Checks what ValueOpcodeGenerator::generate yields for a stored and an updated document, both as
 * exact opcodes and by replay. The first tests turn opcodes into short texts through describe and
 * compare them, in order, with expected lists, under the flat and the recursive mode. The fixtures
 * build small documents from one registry of structures, and with derives changed copies so that
 * several cases can share one stored document. The last tests run the opcodes through
 * ValueProcessor::execute on a copy of the stored document and require the updated one, also after
 * an encode and decode round trip.
 */
#include "Korvid_Definitions.h"
#include "Korvid_Fuzzer.h"
#include "Korvid_Path.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueOpcodeDecoder.h"
#include "Korvid_ValueOpcodeEncoder.h"
#include "Korvid_ValueOpcodeGenerator.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueProcessor.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"

#include "Korvid_TestTypes.h"
#include "test_definitions_support.h"
#include "test_value_opcode_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

using Opcodes = ValueOpcodeGenerator::Opcodes;

// The generator tests pass this key to generate, and describeAll expects to find it unchanged on
// each opcode it is given.
const ValueOpcodeKey kKey = keyOf(1, 2, 3);

// The cast is unchecked, so Opcode must be the class that matches opcode->type(); describe ensures
// this by choosing it in its switch. The result starts with a space because the caller puts the
// kind directly before it. A change at the root has the path ".", which gives texts such as
// "Set_Union . " followed by the payload.
template <class Opcode>
std::string pathAndValue(const std::shared_ptr<ValueOpcode>& opcode) {
    const auto& o = static_cast<const Opcode&>(*opcode);
    return " " + o.path()->representation() + " " + o.value()->representation();
}

// "<kind> <path> <payload>", enough to tell every generated opcode apart.
std::string describe(const std::shared_ptr<ValueOpcode>& opcode) {
    const std::string kind = StringHelper::opcodeTypeName(static_cast<int32_t>(opcode->type()));
    switch (opcode->type()) {
    case ValueOpcodeType::Document_Set:
        // A Document_Set replaces the whole document, so its text has no path between kind and
        // payload.
        return kind + " " + std::static_pointer_cast<ValueOpcodeDocumentSet>(opcode)->value()->representation();
    case ValueOpcodeType::Document_Update:
        return kind + pathAndValue<ValueOpcodeDocumentUpdate>(opcode);
    case ValueOpcodeType::Set_Union:
        return kind + pathAndValue<ValueOpcodeSetUnion>(opcode);
    case ValueOpcodeType::Set_Subtract:
        return kind + pathAndValue<ValueOpcodeSetSubtract>(opcode);
    case ValueOpcodeType::Map_Union:
        return kind + pathAndValue<ValueOpcodeMapUnion>(opcode);
    case ValueOpcodeType::Map_Subtract:
        return kind + pathAndValue<ValueOpcodeMapSubtract>(opcode);
    case ValueOpcodeType::Map_Update:
        return kind + pathAndValue<ValueOpcodeMapUpdate>(opcode);
    default:
        // No test expects this text, so an XArray opcode coming out of the generator makes the
        // comparison fail instead of passing unnoticed.
        return kind + " (xarray opcode)";
    }
}

// Keeps the order of the opcodes, so comparing the result with an expected vector checks their
// number and sequence as well as their content. The key check does not stop the loop: a wrong key
// is reported and the texts are still returned.
std::vector<std::string> describeAll(const Opcodes& opcodes) {
    std::vector<std::string> texts;
    for (const auto& opcode : opcodes) {
        EXPECT_EQ(opcode->key(), kKey);
        texts.push_back(describe(opcode));
    }
    return texts;
}

std::shared_ptr<Value> text(const std::string& s) { return ValueString::make(std::string(s)); }

// Uses the map type that Outer declares for its counts field, so a result can serve as a whole
// document or as the value of that field.
std::shared_ptr<ValueMap> stringMap(std::initializer_list<std::pair<std::string, int64_t>> entries) {
    auto map = ValueMap::make(mapOfStringInt64());
    for (const auto& [k, v] : entries)
        map->set(text(k), ValueInt64::make(v));
    return map;
}

// A registry with structures nesting sets, maps and structures in fields.
struct Documents {
    // Initialized before the constructor body runs, which needs the registry to create both
    // structures.
    std::shared_ptr<Definitions> definitions = Definitions::make();
    std::shared_ptr<TypeStructure> inner;
    std::shared_ptr<TypeStructure> outer;

    Documents() {
        // Must come before outer, which uses this type for its field s.
        inner = createStructure(*definitions, kApp, "Inner", {{"x", i64()}, {"tags", setOfInt64()}});
        // Declared z before a: opcodes follow declaration order, not names.
        outer = createStructure(*definitions, kApp, "Outer",
                                {{"z", i64()},
                                 {"s", inner},
                                 {"numbers", setOfInt64()},
                                 {"counts", mapOfStringInt64()},
                                 {"maybe", TypeOptional::make(setOfInt64())},
                                 {"a", str()}});
    }

    // Builds a new structure on each call, so two calls with the same arguments give equal but
    // separate values, and changing one leaves the other alone.
    std::shared_ptr<ValueStructure> innerValue(int64_t x, std::initializer_list<int64_t> tags) const {
        auto value = ValueStructure::make(inner);
        value->set("x", ValueInt64::make(x));
        value->set("tags", int64Set(tags));
        return value;
    }

    // Leaves z, maybe and a as ValueStructure::make creates them. The field by field cases rely on
    // those initial values differing from the 4, 9, "new" and filled optional they set later.
    std::shared_ptr<ValueStructure> outerValue() const {
        auto value = ValueStructure::make(outer);
        value->set("s", innerValue(1, {1}));
        value->set("numbers", int64Set({1, 2}));
        value->set("counts", stringMap({{"a", 1}}));
        return value;
    }
};

// Returns a copy of the structure with one field replaced and leaves the argument as it was. Calls
// can be nested to change several fields: with(with(stored, "a", x), "z", y) differs from stored
// in a and z.
std::shared_ptr<ValueStructure> with(const std::shared_ptr<ValueStructure>& structure, const std::string& field,
                                     const std::shared_ptr<Value>& value) {
    auto changed = ValueStructure::cast(Value::copy(structure));
    changed->set(field, value);
    return changed;
}

} // namespace

// Equality here is by content, not by identity: both sides of a pair are built separately. The NaN
// pair needs its own treatment in the generator, since NaN == NaN is false and a plain comparison
// would report a change. The sets {1, 2} and {2, 1} differ only in the order of insertion.
TEST(ValueOpcodeGenerator, EqualDocumentsGiveNoOpcode) {
    const Documents documents;
    const std::vector<std::pair<std::shared_ptr<Value>, std::shared_ptr<Value>>> pairs{
        {ValueInt64::make(5), ValueInt64::make(5)},
        {ValueDouble::make(std::nan("")), ValueDouble::make(std::nan(""))},
        {documents.outerValue(), documents.outerValue()},
        {int64Set({1, 2}), int64Set({2, 1})},
        {stringMap({{"a", 1}}), stringMap({{"a", 1}})},
    };
    for (const auto& [stored, updated] : pairs)
        for (const bool recursive : {false, true})
            EXPECT_TRUE(ValueOpcodeGenerator::generate(kKey, stored, updated, recursive).empty())
                << stored->representation();
}

// A change inside one of these kinds is not narrowed down, even in recursive mode: going from {1,
// 2} to {1, 3} alters one element, yet the single opcode carries the full new vector.
TEST(ValueOpcodeGenerator, DocumentsOfOtherKindsAreReplacedWhole) {
    // Gives a new vector per call. The end of the test depends on this, as it compares the opcode
    // with a fresh {1, 3} after the caller's vector has grown.
    auto vector = [](std::initializer_list<int64_t> numbers) {
        auto value = ValueVector::make(TypeVector::make(i64()), false, StreamBinaryCodec::instance());
        for (const int64_t n : numbers)
            value->append(ValueInt64::make(n));
        return value;
    };
    auto xarray = [](int64_t n) {
        auto value = ValueXArray::make(xarrayOfInt64());
        value->append(ValueInt64::make(n));
        return value;
    };
    const auto optional = TypeOptional::make(i64());
    const std::vector<std::pair<std::shared_ptr<Value>, std::shared_ptr<Value>>> pairs{
        {ValueInt64::make(5), ValueInt64::make(6)},
        {text("a"), text("b")},
        {vector({1, 2}), vector({1, 3})},
        {ValueOptional::make(optional), ValueOptional::make(optional, ValueInt64::make(1))},
        {xarray(1), xarray(2)},
    };
    for (const auto& [stored, updated] : pairs) {
        const auto opcodes = ValueOpcodeGenerator::generate(kKey, stored, updated, true);
        // Has to be fatal, because the next statement reads opcodes[0].
        ASSERT_EQ(opcodes.size(), 1u) << stored->representation();
        EXPECT_EQ(describe(opcodes[0]), "Document_Set " + updated->representation());
    }
    // The opcode holds a copy: later changes to the caller's document stay out.
    const auto updated = vector({1, 3});
    // Generated before the append below. If the opcode shared the caller's vector, its payload
    // would then read {1, 3, 4} instead of {1, 3}.
    const auto opcodes = ValueOpcodeGenerator::generate(kKey, vector({1}), updated, false);
    updated->append(ValueInt64::make(4));
    EXPECT_EQ(describe(opcodes.at(0)), "Document_Set " + vector({1, 3})->representation());
}

// The recursive flag matters only for the nested structure: flat mode replaces .s as a whole,
// recursive mode goes down to .s.x or .s.tags. Set and map fields get their own union or update
// opcodes in flat mode too, while an optional is replaced whole even when it holds a set and the
// mode is recursive.
TEST(ValueOpcodeGenerator, StructuresAreComparedFieldByField) {
    const Documents d;
    const auto stored = d.outerValue();
    const auto newInner = d.innerValue(2, {1});
    const auto newMaybe = ValueOptional::make(TypeOptional::make(setOfInt64()), int64Set({7}));
    // The name is printed when a case fails, since the expected texts alone do not tell which row
    // of the table they belong to.
    struct Case {
        const char* name;
        std::shared_ptr<Value> updated;
        bool recursive;
        std::vector<std::string> expected;
    };
    // Fields that stay equal give no opcode. In the nested set case x remains 1 and tags goes from
    // {1} to {1, 5}, so the sole result is a Set_Union at .s.tags with the payload {5}.
    const std::vector<Case> cases{
        {"scalar field, flat", with(stored, "z", ValueInt64::make(4)), false,
         {"Document_Update .z " + ValueInt64::make(4)->representation()}},
        {"scalar field, recursive", with(stored, "z", ValueInt64::make(4)), true,
         {"Document_Update .z " + ValueInt64::make(4)->representation()}},
        {"nested structure, flat: replaced whole", with(stored, "s", newInner), false,
         {"Document_Update .s " + newInner->representation()}},
        {"nested structure, recursive: its field", with(stored, "s", newInner), true,
         {"Document_Update .s.x " + ValueInt64::make(2)->representation()}},
        {"set field nested in a structure, recursive", with(stored, "s", d.innerValue(1, {1, 5})), true,
         {"Set_Union .s.tags " + int64Set({5})->representation()}},
        {"set field with additions only", with(stored, "numbers", int64Set({1, 2, 3})), false,
         {"Set_Union .numbers " + int64Set({3})->representation()}},
        {"map field", with(stored, "counts", stringMap({{"a", 2}})), false,
         {"Map_Update .counts " + stringMap({{"a", 2}})->representation()}},
        {"optional holding a set: replaced whole", with(stored, "maybe", newMaybe), true,
         {"Document_Update .maybe " + newMaybe->representation()}},
        {"two fields: declaration order, not name order",
         with(with(stored, "a", text("new")), "z", ValueInt64::make(9)), false,
         {"Document_Update .z " + ValueInt64::make(9)->representation(),
          "Document_Update .a " + text("new")->representation()}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows all failing cases.
    for (const auto& c : cases)
        EXPECT_EQ(describeAll(ValueOpcodeGenerator::generate(kKey, stored, c.updated, c.recursive)), c.expected)
            << c.name;
}

// Removals come before additions, and for maps changed entries come between the two. Each payload
// holds just the difference, never the elements or entries that both sides share.
TEST(ValueOpcodeGenerator, SetsAndMapsGiveTheirChangesInOrder) {
    // 1 is lost, 4 is gained, and 2 and 3 appear in neither opcode.
    EXPECT_EQ(describeAll(ValueOpcodeGenerator::generate(kKey, int64Set({1, 2, 3}), int64Set({2, 3, 4}), false)),
              (std::vector<std::string>{"Set_Subtract . " + int64Set({1})->representation(),
                                        "Set_Union . " + int64Set({4})->representation()}));

    // a lost, b changed, c kept, d gained.
    const auto stored = stringMap({{"a", 1}, {"b", 2}, {"c", 3}});
    // Map_Subtract needs no values and carries a set of keys, here {"a"}; Map_Update and Map_Union
    // carry maps of the new entries, b with 20 and d with 4.
    const auto updated = stringMap({{"b", 20}, {"c", 3}, {"d", 4}});
    EXPECT_EQ(describeAll(ValueOpcodeGenerator::generate(kKey, stored, updated, false)),
              (std::vector<std::string>{"Map_Subtract . " + stringSet({"a"})->representation(),
                                        "Map_Update . " + stringMap({{"b", 20}})->representation(),
                                        "Map_Union . " + stringMap({{"d", 4}})->representation()}));

    // Same keys, one value changed: one Map_Update of that entry only.
    EXPECT_EQ(describeAll(ValueOpcodeGenerator::generate(kKey, stored, stringMap({{"a", 1}, {"b", 5}, {"c", 3}}),
                                                         false)),
              std::vector<std::string>{"Map_Update . " + stringMap({{"b", 5}})->representation()});
}

// The snapshots are taken before generate runs and compared after the replay. This order catches
// writes by the generator itself and also writes by execute that reach either document through a
// value shared with an opcode.
TEST(ValueOpcodeGenerator, NeitherDocumentChanges) {
    const Documents d;
    const auto stored = d.outerValue();
    // Touches several places at once: in counts the key a gives way to b, and in s both x (1 to 3)
    // and tags ({1} to {4}) change, so the recursive diff has work at two levels.
    const auto updated = with(with(stored, "counts", stringMap({{"b", 1}})), "s", d.innerValue(3, {4}));
    const auto storedBefore = Value::copy(stored);
    const auto updatedBefore = Value::copy(updated);
    // The replay changes the document it is given, so it gets a copy and stored stays available
    // for the check below.
    auto document = Value::copy(stored);
    ValueProcessor::execute(false, true, ValueOpcodeGenerator::generate(kKey, stored, updated, true), document);
    EXPECT_TRUE(document->equal(updated));
    EXPECT_TRUE(stored->equal(storedBefore));
    EXPECT_TRUE(updated->equal(updatedBefore));
}

// Replaying what was generated on the stored document gives the updated one,
// for documents of every kind, pairs drawn at random. Small enumerations as
// set elements and map keys make the pairs overlap, so the diffs are partial.
TEST(ValueOpcodeGenerator, ReplayOfTheGeneratedOpcodesGivesTheUpdatedDocument) {
    auto definitions = Definitions::make();
    const auto colour = createEnumeration(*definitions, kApp, "Colour", {"red", "green", "blue"});
    const auto animal = definitions->createConcept(kApp, "Animal", "");
    const auto inner =
        createStructure(*definitions, kApp, "Leaf",
                        {{"n", i64()}, {"colours", TypeSet::make(colour)}, {"byColour", TypeMap::make(colour, i64())}});
    // Leaf occurs twice here, as a plain field and as the value type of a map, so changes to it
    // are drawn both directly under a structure and inside a container.
    const auto middle = createStructure(*definitions, kApp, "Middle",
                                        {{"leaf", inner}, {"leaves", TypeMap::make(colour, inner)}, {"name", str()}});
    const auto outer = createStructure(*definitions, kApp, "Root",
                                       {{"middle", middle},
                                        {"flags", TypeSet::make(TypeBool::instance())},
                                        {"maybe", TypeOptional::make(middle)},
                                        {"list", TypeVector::make(inner)},
                                        {"held", TypeAny::instance()},
                                        {"key", TypeKey::make(animal)}});
    // Each type is used as the type of a whole document, so the kinds that also appear as fields
    // of Root are tested at the root path as well.
    const std::vector<std::shared_ptr<Type>> types{
        TypeBool::instance(),
        i64(),
        TypeDouble::instance(),
        str(),
        TypeBlob::instance(),
        TypeUUId::instance(),
        TypeVec::make(TypeDouble::instance(), 3),
        TypeMat::make(TypeDouble::instance(), 2, 2),
        TypeTuple::make({i64(), TypeSet::make(colour)}),
        TypeOptional::make(inner),
        TypeVector::make(i64()),
        TypeSet::make(colour),
        TypeSet::make(inner),
        TypeMap::make(colour, middle),
        TypeXArray::make(i64()),
        TypeAny::instance(),
        TypeVariant::make({i64(), str()}),
        colour,
        TypeKey::make(animal),
        inner,
        middle,
        outer,
    };

    auto fuzzer = Fuzzer::make(definitions, 20261215);
    // Small sizes keep the work modest: 22 types with 25 rounds and two modes make 1100 generated
    // lists, and each list is replayed twice.
    fuzzer->setVectorSize(3);
    fuzzer->setSetSize(3);
    fuzzer->setMapSize(3);
    fuzzer->setXArraySize(3);
    fuzzer->setStringSize(4);
    fuzzer->setBlobSize(4);
    const auto codec = StreamBinaryCodec::instance();

    for (const auto& type : types) {
        for (int round = 0; round < 25; ++round) {
            const auto stored = fuzzer->fuzzType(type);
            auto updated = fuzzer->fuzzType(type);
            // Every other structure pair differs in one field only.
            if (type->typeCode() == TypeCode::Structure && round % 2 == 0) {
                const auto& fields = TypeStructure::cast(type)->fields();
                // Even rounds 0 to 24 give the indexes 0 to 12, wrapped by the number of fields.
                // For Root with its six fields, round 14 gives 7 % 6 = 1, which is flags, so every
                // field has its turn at least twice.
                const auto& field = fields[static_cast<size_t>(round / 2) % fields.size()];
                // Starts from stored and takes one field from the freshly drawn value. That field
                // may happen to be equal, in which case the replay must still end in the same
                // document.
                updated = with(ValueStructure::cast(stored), field->name(),
                               ValueStructure::cast(updated)->at(field->name()));
            }
            for (const bool recursive : {false, true}) {
                // Both modes get the same pair, so a generator that altered its arguments in the
                // flat pass would spoil the recursive one.
                const auto opcodes = ValueOpcodeGenerator::generate(kKey, stored, updated, recursive);
                const std::string context = type->representation() + " round " + std::to_string(round) +
                                            (recursive ? " recursive" : " flat");
                auto document = Value::copy(stored);
                ValueProcessor::execute(false, true, opcodes, document);
                // Fatal on purpose of the loop: the first mismatch ends the test with its type,
                // round and mode instead of flooding the output.
                ASSERT_TRUE(document->equal(updated)) << context;

                // What a commit stores replays alike.
                auto decoded = Value::copy(stored);
                // Decoding gets the registry in which the structures and the enumeration were
                // created, and the result is replayed on its own copy because document has already
                // been changed.
                ValueProcessor::execute(
                    false, true, ValueOpcodeDecoder::decode(ValueOpcodeEncoder::encode(opcodes, codec), codec, definitions),
                    decoded);
                ASSERT_TRUE(decoded->equal(updated)) << context;

                // Changed xarrays must also come out as other kinds, in line with the Document_Set
                // expected for them in DocumentsOfOtherKindsAreReplacedWhole.
                for (const auto& opcode : opcodes)
                    ASSERT_LT(static_cast<int32_t>(opcode->type()), static_cast<int32_t>(ValueOpcodeType::XArray_Insert))
                        << context;
            }
        }
    }
}

} // namespace KORVID_UNITY_ID
