/*
 * Builds small opcodes from one-byte ids and literal lists, and compares two opcodes part by part.
 * The type helpers feed the value factories, and these together with keyOf supply the arguments of
 * opcodesOfEveryKind. expectSameOpcode takes any two opcodes, settles that their types agree and
 * only then casts both by that type. It reports through GoogleTest assertions, so it belongs
 * inside a running test.
 */
#pragma once

// Opcodes of every kind over small documents, shared by the opcode, list,
// program and processor tests.

#include "Korvid_Path.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueOpcodeDocumentSet.h"
#include "Korvid_ValueOpcodeDocumentUpdate.h"
#include "Korvid_ValueOpcodeKey.h"
#include "Korvid_ValueOpcodeMapSubtract.h"
#include "Korvid_ValueOpcodeMapUnion.h"
#include "Korvid_ValueOpcodeMapUpdate.h"
#include "Korvid_ValueOpcodeSetSubtract.h"
#include "Korvid_ValueOpcodeSetUnion.h"
#include "Korvid_ValueOpcodeXArrayInsert.h"
#include "Korvid_ValueOpcodeXArrayRemove.h"
#include "Korvid_ValueOpcodeXArrayUpdate.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueXArray.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace KorvidTest {

// Only the last of the 16 bytes is set, the others being zeroed by the braces: uuidOf(20) ends in
// 0x14. Equal numbers give equal ids whatever role they play, so a test that must tell two ids
// apart needs two numbers.
inline Korvid::UUId uuidOf(uint8_t n) {
    Korvid::UUId::Bytes bytes{};
    bytes[15] = n;
    return Korvid::UUId(bytes);
}

// All three parameters are uint8_t, so swapped arguments still compile; the order is attachment,
// instance, concept.
inline Korvid::ValueOpcodeKey keyOf(uint8_t attachment, uint8_t instance, uint8_t conceptId) {
    return Korvid::ValueOpcodeKey(uuidOf(attachment), uuidOf(instance), uuidOf(conceptId));
}

inline std::shared_ptr<Korvid::TypeSet> setOfInt64() { return Korvid::TypeSet::make(Korvid::TypeInt64::instance()); }

inline std::shared_ptr<Korvid::TypeMap> mapOfStringInt64() {
    return Korvid::TypeMap::make(Korvid::TypeString::instance(), Korvid::TypeInt64::instance());
}

inline std::shared_ptr<Korvid::TypeXArray> xarrayOfInt64() {
    return Korvid::TypeXArray::make(Korvid::TypeInt64::instance());
}

inline std::shared_ptr<Korvid::ValueSet> int64Set(std::initializer_list<int64_t> numbers) {
    auto set = Korvid::ValueSet::make(setOfInt64());
    for (int64_t n : numbers)
        set->add(Korvid::ValueInt64::make(n));
    return set;
}

inline std::shared_ptr<Korvid::ValueSet> stringSet(std::initializer_list<std::string> texts) {
    auto set = Korvid::ValueSet::make(Korvid::TypeSet::make(Korvid::TypeString::instance()));
    // Elements of an initializer_list are const and cannot be moved from, so each text is copied
    // into a temporary for make.
    for (const auto& t : texts)
        set->add(Korvid::ValueString::make(std::string(t)));
    return set;
}

inline std::shared_ptr<Korvid::ValueMap>
stringInt64Map(std::initializer_list<std::pair<std::string, int64_t>> entries) {
    auto map = Korvid::ValueMap::make(mapOfStringInt64());
    for (const auto& [k, v] : entries)
        map->set(Korvid::ValueString::make(std::string(k)), Korvid::ValueInt64::make(v));
    return map;
}

// One opcode of each kind, in type order, over keys 1..10 of one attachment.
inline std::vector<std::shared_ptr<Korvid::ValueOpcode>> opcodesOfEveryKind() {
    using namespace Korvid;
    // Three steps deep: field "items", element 2, key "k". Six of the opcodes below share this one
    // path object; the set subtract, map update and array remove use an empty, an unwrap and a
    // position path instead, so other path forms are covered too.
    const auto path = Path::fromField("items")->index(2)->key(ValueString::make(std::string("k")));
    // The instance byte counts the entries from 1 to 10 while attachment 1 and concept 3 stay
    // fixed, so no two keys are equal. Map subtract takes a set of keys, where map union and map
    // update take a map. The array positions 20 to 23 are all different, which lets a mixed-up
    // position show.
    return {
        ValueOpcodeDocumentSet::make(keyOf(1, 1, 3), ValueInt64::make(5)),
        ValueOpcodeDocumentUpdate::make(keyOf(1, 2, 3), path, ValueString::make(std::string("text"))),
        ValueOpcodeSetUnion::make(keyOf(1, 3, 3), path, int64Set({1, 2})),
        ValueOpcodeSetSubtract::make(keyOf(1, 4, 3), Path::make(), int64Set({3})),
        ValueOpcodeMapUnion::make(keyOf(1, 5, 3), path, stringInt64Map({{"a", 1}})),
        ValueOpcodeMapSubtract::make(keyOf(1, 6, 3), path, stringSet({"a", "b"})),
        ValueOpcodeMapUpdate::make(keyOf(1, 7, 3), Path::fromUnwrap(), stringInt64Map({{"b", -2}})),
        ValueOpcodeXArrayInsert::make(keyOf(1, 8, 3), path, uuidOf(20), uuidOf(21)),
        ValueOpcodeXArrayUpdate::make(keyOf(1, 9, 3), path, uuidOf(22), ValueInt64::make(7)),
        ValueOpcodeXArrayRemove::make(keyOf(1, 10, 3), Path::fromPosition(uuidOf(9)), uuidOf(23)),
    };
}

// Same kind, key and hash, equal path, positions and value.
inline void expectSameOpcode(const std::shared_ptr<Korvid::ValueOpcode>& expected,
                             const std::shared_ptr<Korvid::ValueOpcode>& actual) {
    using namespace Korvid;
    // ASSERT rather than EXPECT: it returns from this function on a mismatch, and the
    // static_pointer_casts below are valid only when both opcodes have the same type. The caller
    // still runs on afterwards.
    ASSERT_EQ(expected->type(), actual->type());
    EXPECT_EQ(expected->key(), actual->key());
    // Checked apart from equality, because two keys that compare equal must also agree on their
    // hash to be found in a hashed container.
    EXPECT_EQ(expected->key().hash(), actual->key().hash());
    // Dereferences both paths, so neither may be null. Being an EXPECT, a failure here still lets
    // the value be compared, and the message prints both paths.
    const auto samePath = [](const std::shared_ptr<Path>& a, const std::shared_ptr<Path>& b) {
        EXPECT_TRUE(a->isEqual(b)) << a->representation() << " vs " << b->representation();
    };
    const auto sameValue = [](const std::shared_ptr<Value>& a, const std::shared_ptr<Value>& b) {
        EXPECT_TRUE(a->equal(b)) << a->description() << " vs " << b->description();
    };
    // There is no default branch: a kind without a case here would pass on type, key and hash
    // alone, so a new kind needs its own case.
    switch (expected->type()) {
    case ValueOpcodeType::Document_Set:
        // The one kind compared without a path, hence not covered by the macro below.
        sameValue(std::static_pointer_cast<ValueOpcodeDocumentSet>(expected)->value(),
                  std::static_pointer_cast<ValueOpcodeDocumentSet>(actual)->value());
        break;
// For kinds whose compared parts are exactly a path and a value. The closing break is part of the
// macro, which is why the case lines using it have none; the braces keep e and a local to each
// case.
#define KORVID_SAME_PATH_VALUE(Kind)                                                                                   \
    {                                                                                                                  \
        const auto e = std::static_pointer_cast<Kind>(expected);                                                       \
        const auto a = std::static_pointer_cast<Kind>(actual);                                                         \
        samePath(e->path(), a->path());                                                                                \
        sameValue(e->value(), a->value());                                                                             \
    }                                                                                                                  \
    break;
    case ValueOpcodeType::Document_Update: KORVID_SAME_PATH_VALUE(ValueOpcodeDocumentUpdate)
    case ValueOpcodeType::Set_Union: KORVID_SAME_PATH_VALUE(ValueOpcodeSetUnion)
    case ValueOpcodeType::Set_Subtract: KORVID_SAME_PATH_VALUE(ValueOpcodeSetSubtract)
    case ValueOpcodeType::Map_Union: KORVID_SAME_PATH_VALUE(ValueOpcodeMapUnion)
    case ValueOpcodeType::Map_Subtract: KORVID_SAME_PATH_VALUE(ValueOpcodeMapSubtract)
    case ValueOpcodeType::Map_Update: KORVID_SAME_PATH_VALUE(ValueOpcodeMapUpdate)
#undef KORVID_SAME_PATH_VALUE
    case ValueOpcodeType::XArray_Insert: {
        const auto e = std::static_pointer_cast<ValueOpcodeXArrayInsert>(expected);
        const auto a = std::static_pointer_cast<ValueOpcodeXArrayInsert>(actual);
        samePath(e->path(), a->path());
        // The sample insert gives its two positions different ids, 20 and 21, so an opcode that
        // swapped them would fail both checks.
        EXPECT_EQ(e->beforePosition(), a->beforePosition());
        EXPECT_EQ(e->position(), a->position());
        break;
    }
    case ValueOpcodeType::XArray_Update: {
        const auto e = std::static_pointer_cast<ValueOpcodeXArrayUpdate>(expected);
        const auto a = std::static_pointer_cast<ValueOpcodeXArrayUpdate>(actual);
        samePath(e->path(), a->path());
        EXPECT_EQ(e->position(), a->position());
        sameValue(e->value(), a->value());
        break;
    }
    // A removal carries no value, so path and position are all there is to compare.
    case ValueOpcodeType::XArray_Remove: {
        const auto e = std::static_pointer_cast<ValueOpcodeXArrayRemove>(expected);
        const auto a = std::static_pointer_cast<ValueOpcodeXArrayRemove>(actual);
        samePath(e->path(), a->path());
        EXPECT_EQ(e->position(), a->position());
        break;
    }
    }
}

} // namespace KorvidTest
