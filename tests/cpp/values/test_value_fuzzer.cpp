/*
 * Checks that a fuzzer's values follow from its seed alone, draw by draw. Reference is a second
 * source of draws with the same seed: a test asks the fuzzer for a value, builds the expected one
 * from the reference in the order the fuzzer must use, and compares. Since both advance one engine
 * through a whole test, a draw too many, too few or out of order shifts what comes after it. Other
 * tests cover value ranges, size settings, a configured blob id, failures, and the list of
 * candidate types taken from the definitions.
 */
#include "Korvid_Definitions.h"
#include "Korvid_Fuzzer.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeCommitId.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// The draws a fuzzer must make, computed with the standard library's own
// engine and distributions (libstdc++ applies the same multiply-and-reject
// and canonical-real rules to a 64-bit engine).
struct Reference {
    // The seed must be the one given to the fuzzer under test, or the two sequences differ from
    // the first draw.
    explicit Reference(uint64_t seed) : engine(seed) {}

    // Both ends are included, so integer(0, 1) is a coin toss and integer(0, 15) picks among 16. A
    // new distribution for each call is fine because the state that matters is in the engine.
    int64_t integer(int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(engine); }
    template <class T>
    T real() {
        // The lower end is included and the upper one is not. T also decides how the engine's
        // output is turned into a real, so a float must be drawn as a float and not narrowed from
        // a double.
        return std::uniform_real_distribution<T>(T(-10), T(10))(engine);
    }
    // The standard does not allow uint8_t as the result type of this distribution, so a wider one
    // is drawn and narrowed; the range 0 to 255 makes the cast lossless.
    uint8_t byte() { return static_cast<uint8_t>(std::uniform_int_distribution<uint64_t>(0, 255)(engine)); }
    std::string letters(int n) {
        std::string text;
        // One draw per letter, from left to right. With n at 0 the loop draws nothing and the text
        // stays empty.
        for (int i = 0; i < n; ++i)
            text += static_cast<char>('a' + integer(0, 25));
        return text;
    }
    template <std::size_t N>
    std::array<uint8_t, N> bytes() {
        // Filled from index 0 upwards, one draw per byte, so N bytes move the engine on by N
        // draws.
        std::array<uint8_t, N> out{};
        for (auto& b : out)
            b = byte();
        return out;
    }
    // An id is 16 plain byte draws with no bits forced, so a fuzzed id need not carry a valid UUID
    // version.
    UUId uuid() { return UUId(bytes<16>()); }

    // The one piece of state. Each helper advances it, so the order in which a test calls the
    // helpers is part of what it expects.
    std::mt19937_64 engine;
};

// The definitions are new and empty, so the fuzzer knows no concepts, enumerations or structures.
// Tests that need a registry make their fuzzer themselves.
std::shared_ptr<Fuzzer> fuzzerOf(uint64_t seed) { return Fuzzer::make(Definitions::make(), seed); }

// The field x has a default of 5 and label has none. The struct case expects both fields to be
// drawn, so a fuzzer that kept the default would fall out of step.
std::shared_ptr<TypeStructure> pointType() {
    auto descriptor = TypeStructureDescriptor::make("Point", "");
    descriptor->addField("x", TypeInt32::instance(), ValueInt32::make(5), "");
    descriptor->addField("label", TypeString::instance(), nullptr, "");
    return TypeStructure::make(TypeName(kApp, "Point"), idOf(40), descriptor);
}

// Members are added in the order given, which lets a test pick an order that differs from that of
// the ids. An empty list gives a club without members.
std::shared_ptr<TypeClub> petsOf(const std::vector<std::shared_ptr<TypeConcept>>& members) {
    auto club = TypeClub::make(TypeName(kApp, "Pets"), idOf(30), "");
    for (const auto& member : members)
        club->addMember(member);
    return club;
}

// One type of every code from void to key.
std::vector<std::shared_ptr<Type>> everyKind() {
    // The concept appears in the list only inside a key, because the fuzzer has no value to make
    // for a bare concept.
    const auto dog = conceptOf("Dog", 2);
    return {
        TypeVoid::instance(),
        TypeBool::instance(),
        TypeUInt8::instance(),
        TypeUInt16::instance(),
        TypeUInt32::instance(),
        TypeUInt64::instance(),
        TypeInt8::instance(),
        TypeInt16::instance(),
        TypeInt32::instance(),
        TypeInt64::instance(),
        TypeFloat::instance(),
        TypeDouble::instance(),
        TypeBlobId::instance(),
        TypeCommitId::instance(),
        TypeUUId::instance(),
        TypeString::instance(),
        TypeBlob::instance(),
        TypeVec::make(TypeFloat::instance(), 3),
        TypeMat::make(TypeInt16::instance(), 2, 3),
        TypeTuple::make({TypeInt8::instance(), TypeString::instance()}),
        TypeOptional::make(TypeDouble::instance()),
        TypeVector::make(TypeUInt32::instance()),
        TypeSet::make(TypeString::instance()),
        TypeMap::make(TypeInt32::instance(), TypeBlob::instance()),
        TypeXArray::make(TypeInt64::instance()),
        TypeAny::instance(),
        TypeVariant::make({TypeString::instance(), TypeInt32::instance(), TypeBool::instance()}),
        enumerationOf("Color", {"Red", "Green", "Blue"}),
        pointType(),
        TypeKey::make(dog),
    };
}

// Equality, except that xarrays (whose positions are new on every append)
// compare their elements.
bool sameValue(const std::shared_ptr<Value>& a, const std::shared_ptr<Value>& b) {
    // Only two xarrays at the top level get this treatment; one nested in another container would
    // go to plain equal. That suffices here, since everyKind lists its xarray on its own.
    if (a->typeCode() == TypeCode::XArray && b->typeCode() == TypeCode::XArray)
        return ValueXArray::cast(a)->toVector()->equal(ValueXArray::cast(b)->toVector());
    return a->equal(b);
}

} // namespace

TEST(Fuzzer, EngineIsTheStandardMersenneTwister) {
    // The 10000th output of MT19937-64 seeded with 5489 is fixed by the
    // published algorithm; a random byte is the top byte of one draw.
    auto fuzzer = fuzzerOf(5489);
    // The size equals the number of the published output, and a byte takes one draw, so the last
    // byte comes from draw 10000. The top byte of that output is 138, which is 0x8a.
    fuzzer->setBlobSize(10000);
    const auto blob = ValueBlob::cast(fuzzer->fuzzBlob())->blob();
    ASSERT_EQ(blob.size(), 10000u);
    EXPECT_EQ(blob.back(), static_cast<uint8_t>(9981545732273789042ull >> 56));
}

// Fuzzer and reference take turns line by line, so the lines cannot be reordered on one side
// alone. The many rounds let a small drift in one kind of value surface in the next.
TEST(Fuzzer, ScalarDrawsAreTheFixedPrimitives) {
    const uint64_t seed = 0x0123456789abcdefull;
    auto fuzzer = fuzzerOf(seed);
    Reference ref(seed);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        // A bool is an integer draw from 0 to 1, with 1 meaning true. It uses the same primitive
        // as the numbers and not a single bit of the engine.
        EXPECT_EQ(ValueBool::cast(fuzzer->fuzzBool())->value(), ref.integer(0, 1) == 1);
        // Unsigned values run from 1 to 10 and leave out 0, while signed ones run from -10 to 10.
        // Using one range for both would change the draws.
        EXPECT_EQ(ValueUInt8::cast(fuzzer->fuzzUInt8())->value(), ref.integer(1, 10));
        EXPECT_EQ(ValueUInt16::cast(fuzzer->fuzzUInt16())->value(), ref.integer(1, 10));
        EXPECT_EQ(ValueUInt32::cast(fuzzer->fuzzUInt32())->value(), ref.integer(1, 10));
        EXPECT_EQ(ValueUInt64::cast(fuzzer->fuzzUInt64())->value(), static_cast<uint64_t>(ref.integer(1, 10)));
        EXPECT_EQ(ValueInt8::cast(fuzzer->fuzzInt8())->value(), ref.integer(-10, 10));
        EXPECT_EQ(ValueInt32::cast(fuzzer->fuzzInt32())->value(), ref.integer(-10, 10));
        EXPECT_EQ(ValueInt64::cast(fuzzer->fuzzInt64())->value(), ref.integer(-10, 10));
        // Bit for bit: the reals must not differ even in the last place.
        EXPECT_EQ(std::bit_cast<uint32_t>(ValueFloat::cast(fuzzer->fuzzFloat())->value()),
                  std::bit_cast<uint32_t>(ref.real<float>()));
        EXPECT_EQ(std::bit_cast<uint64_t>(ValueDouble::cast(fuzzer->fuzzDouble())->value()),
                  std::bit_cast<uint64_t>(ref.real<double>()));
        EXPECT_EQ(ValueString::cast(fuzzer->fuzzString())->string(), ref.letters(3));
        const auto blob = ValueBlob::cast(fuzzer->fuzzBlob())->blob();
        const auto bytes = ref.bytes<3>();
        EXPECT_EQ(blob, Blob(bytes.begin(), bytes.end()));
        // A uuid costs 16 byte draws, a blob id and a commit id 20 each. None of them is taken
        // from a larger integer draw.
        EXPECT_EQ(ValueUUId::cast(fuzzer->fuzzUUId())->uuid(), ref.uuid());
        EXPECT_EQ(ValueBlobId::cast(fuzzer->fuzzBlobId())->blobId(), BlobId(ref.bytes<20>()));
        EXPECT_EQ(ValueCommitId::cast(fuzzer->fuzzCommitId())->commitId(), CommitId(ref.bytes<20>()));
    }
    // Both stayed in step to the end.
    EXPECT_EQ(ValueInt64::cast(fuzzer->fuzzInt64())->value(), ref.integer(-10, 10));
}

// Each case pairs a type with a function that rebuilds the fuzzer's value from the reference. A
// failure may mean that the values are right but were drawn in another order, so the case names
// state the order.
TEST(Fuzzer, ContainersDrawInTheirFixedOrder) {
    const uint64_t seed = 77;
    const auto color = enumerationOf("Color", {"Red", "Green", "Blue"});
    const auto point = pointType();
    const auto dog = conceptOf("Dog", 2);
    const auto cat = conceptOf("Cat", 3);
    // Cat is added before Dog on purpose. Since the ids order them the other way round, the club
    // key case can tell id order from the order of adding.
    const auto pets = petsOf({cat, dog});
    const auto variantType = TypeVariant::make({TypeString::instance(), TypeInt32::instance()});
    // The list comes from a separate fuzzer over empty definitions, so reading it leaves the
    // fuzzer under test untouched. It has 16 entries, which the any case indexes.
    const auto candidates = fuzzerOf(0)->types();

    // The name goes into the failure trace. The type is handed to the fuzzer, and the function is
    // called with the reference once for each value asked for.
    struct Case {
        const char* name;
        std::shared_ptr<Type> type;
        // The expected value, drawn from the reference in the fuzzer's order.
        std::function<std::shared_ptr<Value>(Reference&)> expected;
    };
    const std::vector<Case> cases = {
        {"vec, index order", TypeVec::make(TypeFloat::instance(), 3),
         [](Reference& ref) {
             auto vec = ValueVec::make(TypeVec::make(TypeFloat::instance(), 3));
             // The three elements are drawn one after another at indexes 0, 1 and 2.
             for (uint64_t i = 0; i < 3; ++i)
                 vec->set(i, ValueFloat::make(ref.real<float>()));
             return vec;
         }},
        {"mat, column by column", TypeMat::make(TypeInt32::instance(), 2, 3),
         [](Reference& ref) {
             auto mat = ValueMat::make(TypeMat::make(TypeInt32::instance(), 2, 3));
             // The first size is the number of columns. Draws 1 to 3 fill column 0 and draws 4 to
             // 6 fill column 1; swapping the loops would put the same numbers in other cells.
             for (uint64_t column = 0; column < 2; ++column)
                 for (uint64_t row = 0; row < 3; ++row)
                     mat->set(column, row, ValueInt32::make(static_cast<int32_t>(ref.integer(-10, 10))));
             return mat;
         }},
        {"tuple, member order", TypeTuple::make({TypeUInt8::instance(), TypeDouble::instance(), TypeString::instance()}),
         [](Reference& ref) {
             // Separate statements fix the order as uint8, double, string. The members draw from
             // different ranges, so a change of order would alter nearly every value.
             auto a = ValueUInt8::make(static_cast<uint8_t>(ref.integer(1, 10)));
             auto b = ValueDouble::make(ref.real<double>());
             auto c = ValueString::make(ref.letters(3));
             return ValueTuple::make({a, b, c});
         }},
        {"optionals, flag first", TypeVector::make(TypeOptional::make(TypeInt8::instance())),
         [](Reference& ref) {
             const auto optionalType = TypeOptional::make(TypeInt8::instance());
             auto vector = ValueVector::make(TypeVector::make(optionalType), false, nullptr);
             for (int i = 0; i < 3; ++i) {
                 // The flag is drawn for each element, and a value follows only when it is 1.
                 // Flags 1, 0, 1 mean five draws in total, so a fuzzer that drew a value for nil
                 // as well would drift.
                 if (ref.integer(0, 1) == 1)
                     vector->append(ValueOptional::make(optionalType,
                                                        ValueInt8::make(static_cast<int8_t>(ref.integer(-10, 10)))));
                 else
                     vector->append(ValueOptional::make(optionalType));
             }
             return vector;
         }},
        {"set", TypeSet::make(TypeInt32::instance()),
         [](Reference& ref) {
             // Three draws are made whatever comes up. If 4, -2, 4 are drawn the set ends up with
             // two elements, and the repeat is not replaced by a further draw.
             auto set = ValueSet::make(TypeSet::make(TypeInt32::instance()));
             for (int i = 0; i < 3; ++i)
                 set->add(ValueInt32::make(static_cast<int32_t>(ref.integer(-10, 10))));
             return set;
         }},
        {"map, key before value", TypeMap::make(TypeString::instance(), TypeInt32::instance()),
         [](Reference& ref) {
             auto map = ValueMap::make(TypeMap::make(TypeString::instance(), TypeInt32::instance()));
             for (int i = 0; i < 3; ++i) {
                 // Key and element are drawn in statements of their own because C++ leaves the
                 // evaluation order of function arguments open. Drawing both inside the set call
                 // could swap them.
                 auto key = ValueString::make(ref.letters(3));
                 auto element = ValueInt32::make(static_cast<int32_t>(ref.integer(-10, 10)));
                 map->set(key, element);
             }
             return map;
         }},
        {"variant, choice in declared order", TypeVector::make(variantType),
         [variantType](Reference& ref) {
             auto vector = ValueVector::make(TypeVector::make(variantType), false, nullptr);
             for (int i = 0; i < 3; ++i) {
                 // The number indexes the variant's types as declared: 0 is string, 1 is int32.
                 // The string branch goes on to draw three letters and the other a single integer,
                 // so a wrong choice also shifts what follows.
                 if (ref.integer(0, 1) == 0)
                     vector->append(ValueVariant::make(variantType, ValueString::make(ref.letters(3))));
                 else
                     vector->append(ValueVariant::make(
                         variantType, ValueInt32::make(static_cast<int32_t>(ref.integer(-10, 10)))));
             }
             return vector;
         }},
        {"enum", TypeTuple::make({color, color}),
         [color](Reference& ref) {
             // The case index is drawn from 0 to 2 for the three colors. Two members in one tuple
             // show that the second enumeration goes on from where the first stopped.
             auto a = ValueEnumeration::make(color, static_cast<uint8_t>(ref.integer(0, 2)));
             auto b = ValueEnumeration::make(color, static_cast<uint8_t>(ref.integer(0, 2)));
             return ValueTuple::make({a, b});
         }},
        {"struct, field order", point,
         [point](Reference& ref) {
             // The structure starts out with its defaults and both fields are then replaced. The
             // field x is drawn before label because the descriptor declares it first.
             auto structure = ValueStructure::make(point);
             structure->set("x", ValueInt32::make(static_cast<int32_t>(ref.integer(-10, 10))));
             structure->set("label", ValueString::make(ref.letters(3)));
             return structure;
         }},
        {"concept key", TypeKey::make(dog),
         [dog](Reference& ref) { return ValueKey::make(TypeKey::make(dog), dog, ref.uuid()); }},
        {"club key, member by id order", TypeKey::make(pets),
         [pets, cat, dog](Reference& ref) {
             // Members in runtime-id order: Dog (2), Cat (3).
             auto chosen = ref.integer(0, 1) == 0 ? dog : cat;
             return ValueKey::make(TypeKey::make(pets), chosen, ref.uuid());
         }},
        {"any_concept key without concepts", TypeAnyConcept::keyType(),
         [](Reference& ref) { return ValueKey::make(TypeAnyConcept::keyType(), TypeConcept::invalid(), ref.uuid()); }},
        {"any, choice of 16 candidates", TypeTuple::make({TypeAny::instance(), TypeAny::instance(), TypeAny::instance()}),
         [candidates](Reference& ref) {
             ValueTuple::Values members;
             for (int i = 0; i < 3; ++i) {
                 // The candidate is drawn first and its value second, for each member in turn. An
                 // index of 0 picks bool and 15 picks the key over any_concept.
                 const auto candidate = candidates.at(ref.integer(0, 15));
                 std::shared_ptr<Value> held;
                 switch (candidate->typeCode()) {
                 case TypeCode::Bool: held = ValueBool::make(ref.integer(0, 1) == 1); break;
                 case TypeCode::UInt8: held = ValueUInt8::make(static_cast<uint8_t>(ref.integer(1, 10))); break;
                 case TypeCode::UInt16: held = ValueUInt16::make(static_cast<uint16_t>(ref.integer(1, 10))); break;
                 case TypeCode::UInt32: held = ValueUInt32::make(static_cast<uint32_t>(ref.integer(1, 10))); break;
                 case TypeCode::UInt64: held = ValueUInt64::make(static_cast<uint64_t>(ref.integer(1, 10))); break;
                 case TypeCode::Int8: held = ValueInt8::make(static_cast<int8_t>(ref.integer(-10, 10))); break;
                 case TypeCode::Int16: held = ValueInt16::make(static_cast<int16_t>(ref.integer(-10, 10))); break;
                 case TypeCode::Int32: held = ValueInt32::make(static_cast<int32_t>(ref.integer(-10, 10))); break;
                 case TypeCode::Int64: held = ValueInt64::make(ref.integer(-10, 10)); break;
                 case TypeCode::Float: held = ValueFloat::make(ref.real<float>()); break;
                 case TypeCode::Double: held = ValueDouble::make(ref.real<double>()); break;
                 case TypeCode::UUId: held = ValueUUId::make(ref.uuid()); break;
                 case TypeCode::BlobId: held = ValueBlobId::make(BlobId(ref.bytes<20>())); break;
                 case TypeCode::String: held = ValueString::make(ref.letters(3)); break;
                 case TypeCode::Blob: {
                     const auto bytes = ref.bytes<3>();
                     held = ValueBlob::make(Blob(bytes.begin(), bytes.end()));
                     break;
                 }
                 // Of the 16 candidates, the key over any_concept is the one without a case of its
                 // own. With no concepts registered, the placeholder concept is used and the id
                 // alone is drawn.
                 default:
                     held = ValueKey::make(TypeAnyConcept::keyType(), TypeConcept::invalid(), ref.uuid());
                     break;
                 }
                 members.push_back(ValueAny::make(held));
             }
             return ValueTuple::make(std::move(members));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides start again from the seed for each case, so one failing case cannot drag the
        // following ones out of step.
        auto fuzzer = fuzzerOf(seed);
        Reference ref(seed);
        // Two values each, so that a draw too many or too few in the first shows in the second.
        for (int i = 0; i < 2; ++i) {
            // The two sides have separate engines, so it does not matter which of them runs first.
            // What counts is the order of draws within each.
            const auto got = fuzzer->fuzzType(c.type);
            const auto expected = c.expected(ref);
            EXPECT_TRUE(got->equal(expected)) << got->description() << " vs " << expected->description();
        }
    }
}

TEST(Fuzzer, XArrayAppendsItsElementsInOrder) {
    auto fuzzer = fuzzerOf(5);
    Reference ref(5);
    const auto xarray = ValueXArray::cast(fuzzer->fuzzType(TypeXArray::make(TypeInt32::instance())));
    // Three is the default size. Asserting it first stops the test before the loop asks for an
    // element that is not there.
    ASSERT_EQ(xarray->size(), 3u);
    for (uint64_t i = 0; i < 3; ++i)
        EXPECT_EQ(ValueInt32::cast(xarray->at(i))->value(), ref.integer(-10, 10));
}

TEST(Fuzzer, SameSeedReplaysTheSameValues) {
    const auto types = everyKind();
    // Made without a seed, this fuzzer picks its own. Its seed() is enough to replay the run,
    // which is how a failure found with an unknown seed can be repeated.
    auto first = Fuzzer::make(Definitions::make());
    auto second = Fuzzer::make(Definitions::make(), first->seed());
    EXPECT_EQ(second->seed(), first->seed());
    std::set<TypeCode> generated;
    // Later rounds start from wherever the earlier ones left the engine, so values are also
    // compared far from the seed and not just at the start.
    for (int round = 0; round < 3; ++round) {
        for (const auto& type : types) {
            SCOPED_TRACE(type->representation());
            const auto a = first->fuzzType(type);
            const auto b = second->fuzzType(type);
            // The kind must be the one asked for: fuzzing an any gives an any and not the bare
            // value chosen for it.
            EXPECT_EQ(a->typeCode(), type->typeCode());
            EXPECT_TRUE(a->type()->runtimeId() == type->runtimeId() || type->typeCode() == TypeCode::Any);
            EXPECT_TRUE(sameValue(a, b)) << a->description() << " vs " << b->description();
            generated.insert(a->typeCode());
        }
    }
    // One code for each of the 30 entries in everyKind. A lower number would mean that two entries
    // share a code and some kind went without a test.
    EXPECT_EQ(generated.size(), 30u);
    // Still in step after every kind.
    EXPECT_TRUE(first->fuzzRandomType()->equal(second->fuzzRandomType()));
}

TEST(Fuzzer, ValuesStayInTheirRanges) {
    auto fuzzer = fuzzerOf(2024);
    for (int i = 0; i < 300; ++i) {
        const auto u = ValueUInt8::cast(fuzzer->fuzzUInt8())->value();
        // A uint8_t prints as a character in a stream, so the failure text converts it to int.
        EXPECT_TRUE(u >= 1 && u <= 10) << int(u);
        const auto s = ValueInt16::cast(fuzzer->fuzzInt16())->value();
        EXPECT_TRUE(s >= -10 && s <= 10) << s;
        const auto f = ValueFloat::cast(fuzzer->fuzzFloat())->value();
        // The upper limit is excluded for reals but included for the integers above, as in the
        // distributions that Reference uses.
        EXPECT_TRUE(f >= -10.0f && f < 10.0f) << f;
        const auto d = ValueDouble::cast(fuzzer->fuzzDouble())->value();
        EXPECT_TRUE(d >= -10.0 && d < 10.0) << d;
        const auto text = ValueString::cast(fuzzer->fuzzString())->string();
        EXPECT_EQ(text.size(), 3u);
        for (char ch : text)
            EXPECT_TRUE(ch >= 'a' && ch <= 'z') << text;
        // Three draws among two values must repeat at least one, so the size is 1 or 2. A fuzzer
        // that insisted on three distinct elements would never finish here.
        const auto bools = ValueSet::cast(fuzzer->fuzzType(TypeSet::make(TypeBool::instance())));
        EXPECT_TRUE(bools->size() == 1 || bools->size() == 2);
    }
    const auto vector = ValueVector::cast(fuzzer->fuzzType(TypeVector::make(TypeInt32::instance())));
    ASSERT_EQ(vector->size(), 3u);
    // The fuzzer builds the generic store even for int32. A test that needs a packed vector has to
    // get it in another way, such as by decoding.
    EXPECT_FALSE(vector->isPackSized());
    for (uint64_t i = 0; i < vector->size(); ++i) {
        const auto x = ValueInt32::cast(vector->at(i))->value();
        EXPECT_TRUE(x >= -10 && x <= 10) << x;
    }
    EXPECT_EQ(ValueBlob::cast(fuzzer->fuzzBlob())->blob().size(), 3u);
    // An any is never nil.
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(ValueAny::cast(fuzzer->fuzzType(TypeAny::instance()))->isNil());
}

TEST(Fuzzer, SettingsApplyToLaterValuesAlsoNested) {
    auto fuzzer = fuzzerOf(9);
    // These are the defaults that the other tests count on when they expect three elements,
    // letters or bytes.
    EXPECT_EQ(fuzzer->vectorSize(), 3u);
    EXPECT_EQ(fuzzer->setSize(), 3u);
    EXPECT_EQ(fuzzer->mapSize(), 3u);
    EXPECT_EQ(fuzzer->xarraySize(), 3u);
    EXPECT_EQ(fuzzer->stringSize(), 3u);
    EXPECT_EQ(fuzzer->blobSize(), 3u);
    EXPECT_FALSE(fuzzer->blobId().has_value());

    fuzzer->setVectorSize(5);
    // Zero is a valid size and means an empty set, not a return to the default.
    fuzzer->setSetSize(0);
    fuzzer->setMapSize(1);
    fuzzer->setXArraySize(2);
    fuzzer->setStringSize(0);
    fuzzer->setBlobSize(7);
    EXPECT_EQ(fuzzer->vectorSize(), 5u);
    EXPECT_EQ(fuzzer->setSize(), 0u);
    EXPECT_EQ(fuzzer->mapSize(), 1u);
    EXPECT_EQ(fuzzer->xarraySize(), 2u);
    EXPECT_EQ(fuzzer->stringSize(), 0u);
    EXPECT_EQ(fuzzer->blobSize(), 7u);

    // The sizes have to reach each level: five vectors, each with five blobs of seven bytes,
    // beside an empty set and a map with one entry.
    const auto nested = ValueTuple::cast(fuzzer->fuzzType(TypeTuple::make({
        TypeVector::make(TypeVector::make(TypeBlob::instance())),
        TypeSet::make(TypeInt32::instance()),
        TypeMap::make(TypeString::instance(), TypeXArray::make(TypeInt8::instance())),
    })));
    const auto outer = ValueVector::cast(nested->at(0));
    ASSERT_EQ(outer->size(), 5u);
    // The last inner vector is looked at, so a size that applied only to the first element would
    // be noticed.
    const auto inner = ValueVector::cast(outer->at(4));
    ASSERT_EQ(inner->size(), 5u);
    EXPECT_EQ(ValueBlob::cast(inner->at(0))->blob().size(), 7u);
    EXPECT_TRUE(ValueSet::cast(nested->at(1))->empty());
    const auto map = ValueMap::cast(nested->at(2));
    // With strings of length 0 there is only one possible key, so a map could not grow past one
    // entry here. The map size of 1 fits that.
    ASSERT_EQ(map->size(), 1u);
    EXPECT_EQ(ValueString::cast(map->min())->string(), "");
    EXPECT_EQ(ValueXArray::cast(map->at(map->min()))->size(), 2u);

    // Sizes can be changed between values, and the next value uses the new one.
    fuzzer->setVectorSize(0);
    EXPECT_EQ(ValueVector::cast(fuzzer->fuzzType(TypeVector::make(TypeInt32::instance())))->size(), 0u);
}

// A configured id replaces the random one at each depth, and because it takes no draws, setting it
// also changes the values that follow from the same seed.
TEST(Fuzzer, ConfiguredBlobIdIsUsedWithoutADraw) {
    const BlobId id = sampleBlobId();
    auto fuzzer = fuzzerOf(31);
    Reference ref(31);
    // The reference gets no matching call, since the fuzzer is expected to leave its engine alone
    // for blob ids from here on.
    fuzzer->setBlobId(id);
    EXPECT_EQ(fuzzer->blobId(), id);
    const auto tuple = ValueTuple::cast(fuzzer->fuzzType(TypeTuple::make(
        {TypeBlobId::instance(), TypeVector::make(TypeBlobId::instance()), TypeInt32::instance()})));
    EXPECT_EQ(ValueBlobId::cast(tuple->at(0))->blobId(), id);
    const auto ids = ValueVector::cast(tuple->at(1));
    ASSERT_EQ(ids->size(), 3u);
    for (uint64_t i = 0; i < ids->size(); ++i)
        EXPECT_EQ(ValueBlobId::cast(ids->at(i))->blobId(), id);
    // Only the int32 drew.
    EXPECT_EQ(ValueInt32::cast(tuple->at(2))->value(), ref.integer(-10, 10));

    // Clearing the setting brings the random ids back. The next 20 bytes come straight after the
    // int32 draw, so the four configured ids above left no gap in the sequence.
    fuzzer->setBlobId(std::nullopt);
    EXPECT_FALSE(fuzzer->blobId().has_value());
    EXPECT_EQ(ValueBlobId::cast(fuzzer->fuzzBlobId())->blobId(), BlobId(ref.bytes<20>()));

    // fuzzOnce takes the blob id as an argument and needs no fuzzer from the caller. The vector it
    // returns has the default three elements.
    const auto once = Fuzzer::fuzzOnce(TypeVector::make(TypeBlobId::instance()), Definitions::make(), id);
    const auto onceIds = ValueVector::cast(once);
    ASSERT_EQ(onceIds->size(), 3u);
    EXPECT_EQ(ValueBlobId::cast(onceIds->at(2))->blobId(), id);
}

TEST(Fuzzer, KeysWithNothingToChooseFrom) {
    auto fuzzer = fuzzerOf(12);
    Reference ref(12);
    // A club without members gives the default key and draws nothing.
    const auto empty = petsOf({});
    const auto key = ValueKey::cast(fuzzer->fuzzType(TypeKey::make(empty)));
    // The default key has a default-built id and the invalid concept, so it names no real
    // instance. Code that consumes fuzzed keys must expect one for an empty club.
    EXPECT_EQ(key->instanceId(), UUId());
    EXPECT_EQ(key->typeConcept(), TypeConcept::invalid());
    // The reference has drawn nothing so far. Matching its first integer proves that the default
    // key took nothing from the engine.
    EXPECT_EQ(ValueInt32::cast(fuzzer->fuzzInt32())->value(), ref.integer(-10, 10));

    // any_concept over a registry without concepts: the placeholder, a random id.
    const auto any = ValueKey::cast(fuzzer->fuzzType(TypeAnyConcept::keyType()));
    EXPECT_EQ(any->typeConcept()->representation(), "Invalid");
    // With no concepts to choose from, no choice is drawn either: the id bytes follow directly
    // after the int32.
    EXPECT_EQ(any->instanceId(), ref.uuid());
}

TEST(Fuzzer, CandidatesOverEmptyDefinitions) {
    auto fuzzer = fuzzerOf(1);
    std::vector<std::string> names;
    for (const auto& type : fuzzer->types())
        names.push_back(type->representation());
    // The order matters as much as the content, because a random choice is an index into this
    // list. Adding or moving an entry changes what an existing seed produces. Void, commit ids and
    // the container types are not candidates.
    EXPECT_EQ(names, (std::vector<std::string>{"bool", "uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32",
                                               "int64", "float", "double", "uuid", "blob_id", "string", "blob",
                                               "key<any_concept>"}));
    // The entries are the shared type objects themselves, which these pointer comparisons confirm.
    EXPECT_EQ(fuzzer->types().front(), TypeBool::instance());
    EXPECT_EQ(fuzzer->types().back(), TypeAnyConcept::keyType());

    // A random type draws its choice, then the value.
    Reference ref(1);
    const auto value = fuzzer->fuzzRandomType();
    // The index is the first draw with this seed, so the reference can name the chosen type
    // without having to rebuild the value.
    EXPECT_EQ(value->type()->runtimeId(), fuzzer->types().at(ref.integer(0, 15))->runtimeId());
}

TEST(Fuzzer, Failures) {
    auto fuzzer = fuzzerOf(3);
    const auto animal = conceptOf("Animal", 1);
    // Concepts, clubs and any_concept are types without values of their own; they can be fuzzed
    // only as the element of a key. The error names the type, so a bad nested type can be found.
    expectError(caught([&] { fuzzer->fuzzType(animal); }), "Korvid.Fuzzer", "PanicErrors", 0,
                "Panic: unhandled type App::Animal [fuzzType].");
    EXPECT_EQ(caught([&] { fuzzer->fuzzType(petsOf({})); }).message(), "Panic: unhandled type App::Pets [fuzzType].");
    EXPECT_EQ(caught([&] { fuzzer->fuzzType(TypeAnyConcept::instance()); }).message(),
              "Panic: unhandled type any_concept [fuzzType].");

    // A choice among no cases fails after its one draw.
    Reference ref(3);
    const auto none = enumerationOf("None", {});
    // The index is drawn before the enumeration finds that it has no case to give, so this fails
    // with out_of_range and not with a panic.
    EXPECT_THROW(fuzzer->fuzzType(none), std::out_of_range);
    // A range holding a single value still moves the engine on, which brings the reference level
    // with the fuzzer. The integer drawn next shows that the fuzzer can still be used after the
    // failure.
    ref.integer(0, 0);
    EXPECT_EQ(ValueInt32::cast(fuzzer->fuzzInt32())->value(), ref.integer(-10, 10));
}

// Types from the definitions are placed between the built-in ones and the key over any_concept, in
// the order enumerations, structures, concept keys, club keys.
TEST(Fuzzer, CandidatesFollowTheRegistryAndAreASnapshot) {
    auto definitions = Definitions::make();
    auto animal = definitions->createConcept(kApp, "Animal", "");
    auto dog = definitions->createConcept(kApp, "Dog", animal, "");
    auto pets = definitions->createClub(kApp, "Pets", "");
    definitions->createMembership(pets, dog);
    auto colors = TypeEnumerationDescriptor::make("Color", "");
    colors->addCase("Red", "");
    auto color = definitions->createEnumeration(kApp, colors);
    auto pointDescriptor = TypeStructureDescriptor::make("Point", "");
    pointDescriptor->addField("x", TypeInt32::instance(), nullptr, "");
    auto point = definitions->createStructure(kApp, pointDescriptor);

    auto fuzzer = Fuzzer::make(definitions, 4);
    const auto& types = fuzzer->types();
    // The 21 are 15 built-in types, one enumeration, one structure, two concept keys, one club key
    // and the key over any_concept. The indexes checked below depend on this sum.
    ASSERT_EQ(types.size(), 21u);
    EXPECT_EQ(types.at(15), color);
    EXPECT_EQ(types.at(16), point);
    // The expected order is taken from the registry itself, so the test does not assume that
    // concepts come in the order in which they were created.
    const auto concepts = definitions->concepts();
    ASSERT_EQ(concepts.size(), 2u);
    EXPECT_EQ(TypeKey::cast(types.at(17))->elementType(), concepts.at(0));
    EXPECT_EQ(TypeKey::cast(types.at(18))->elementType(), concepts.at(1));
    EXPECT_EQ(TypeKey::cast(types.at(19))->elementType(), pets);
    EXPECT_EQ(types.at(20), TypeAnyConcept::keyType());

    // A key over any_concept chooses among the registry's concepts, read at the call.
    Reference ref(4);
    const auto key = ValueKey::cast(fuzzer->fuzzType(TypeAnyConcept::keyType()));
    // Two concepts make the choice a draw from 0 to 1, and the id bytes follow it. Over an empty
    // registry the choice draw is absent, so the same seed gives other ids.
    EXPECT_EQ(key->typeConcept(), concepts.at(ref.integer(0, 1)));
    EXPECT_EQ(key->instanceId(), ref.uuid());

    definitions->createConcept(kApp, "Plant", "");
    // The list was made when the fuzzer was, so a concept created later does not join it. A new
    // fuzzer over the same definitions has one entry more, the key for Plant.
    EXPECT_EQ(fuzzer->types().size(), 21u);
    EXPECT_EQ(Fuzzer::make(definitions, 4)->types().size(), 22u);
}

} // namespace KORVID_UNITY_ID
