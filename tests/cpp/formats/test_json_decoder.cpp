/*
 * Checks that values written as JSON or BSON come back equal, and that input the decoder cannot
 * take ends in an Error with the right domain, code and place. One set of sample values feeds the
 * JSON round trip directly; packed as fields of a single structure it feeds the BSON round trip
 * and the tests on cut and garbled input. Refused JSON texts mostly pass through a helper that
 * hands back the Error for comparison. Further tests cover the release of decoded values, the
 * bound on nesting, repeated names and the budget of a decode. Each test builds its own JsonWorld,
 * so the structures it registers under fixed names stay apart from those of other tests.
 */
#include "Korvid_DecodeBudget.h"
#include "Korvid_TypeVector.h"
#include "Korvid_JsonValueDecoder.h"
#include "Korvid_JsonValueEncoder.h"

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_Error.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeCommitId.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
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
#include "test_json_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::JsonWorld;

namespace {

// The component and domain of the decoder's own refusals. An error may carry this component with
// another domain, as the range errors of NumericParserErrors do, so the tests compare the two
// separately.
const std::string kDecoder = "Korvid.JsonValueDecoder";
const std::string kDomain = "JsonValueDecoderErrors";

// One value of every kind, each differing from its default.
struct Sample {
    std::string field;
    // The type the decoder is told to expect. For a key it is the declared one, such as a key of
    // animal, though the value inside refers to a dog.
    std::shared_ptr<Type> type;
    std::shared_ptr<Value> value;
};

std::vector<Sample> samples(const JsonWorld& world) {
    std::vector<Sample> all;
    // The members of a braced list are evaluated from left to right, so value->type() is read
    // before value is moved from. Swapping these two members would call type() on an empty
    // pointer.
    auto add = [&](const std::string& field, std::shared_ptr<Value> value) {
        all.push_back({field, value->type(), std::move(value)});
    };
    add("void", ValueVoid::make());
    add("bool", ValueBool::make(true));
    add("u8", ValueUInt8::make(200));
    add("u16", ValueUInt16::make(60000));
    // Above 2147483647, the greatest int32, so a path that narrowed the number to a signed 32-bit
    // integer would change it.
    add("u32", ValueUInt32::make(4000000000u));
    // The greatest number that a signed 64-bit integer holds as well. The same sample goes through
    // BSON, whose int64 element is signed.
    add("u64", ValueUInt64::make(9223372036854775807ull));
    add("i8", ValueInt8::make(-100));
    add("i16", ValueInt16::make(-30000));
    add("i32", ValueInt32::make(-2000000000));
    // The least int64 has no positive counterpart in its type, so a reader that parsed the digits
    // first and negated afterwards would overflow on it.
    add("i64", ValueInt64::make(std::numeric_limits<int64_t>::min()));
    // 0.1 has no exact binary form, so the text must carry enough digits to give the same float
    // back.
    add("float", ValueFloat::make(0.1f));
    add("double", ValueDouble::make(-2.5e300));
    add("blob_id", ValueBlobId::make(BlobId::parse("00112233445566778899aabbccddeeff00112233")));
    add("commit_id", ValueCommitId::make(CommitId::parse("ffeeddccbbaa99887766554433221100ffeeddcc")));
    add("uuid", ValueUUId::make(KorvidTest::idOf(7)));
    // Holds a tab and quotation marks, which JSON must escape inside a string, and a character of
    // two UTF-8 bytes.
    add("string", ValueString::make("tab\t \"q\" \xc3\xa9"));
    add("blob", ValueBlob::make(Blob{0, 255, 7, 8}));
    auto vec = ValueVec::make(TypeVec::make(TypeDouble::instance(), 3));
    // Only the middle element is set, so a decoder that mixed up the positions would give an
    // unequal vec.
    vec->set(1, ValueDouble::make(1.5));
    add("vec", vec);
    auto mat = ValueMat::make(TypeMat::make(TypeInt16::instance(), 2, 3));
    // Index 5 is the last of the 2 x 3 = 6 elements, which shows that the whole mat is written and
    // read.
    mat->set(5, ValueInt16::make(-4));
    add("mat", mat);
    add("tuple", ValueTuple::make(TypeTuple::make({TypeString::instance(), TypeInt64::instance()}),
                                  {ValueString::make("t"), ValueInt64::make(3)}));
    // Pushed directly, with the type spelled out: a nil optional has no element from which its
    // type could be seen.
    all.push_back({"optional_nil", TypeOptional::make(TypeInt64::instance()),
                   ValueOptional::make(TypeOptional::make(TypeInt64::instance()))});
    add("optional", ValueOptional::make(TypeOptional::make(TypeInt64::instance()), ValueInt64::make(4)));
    // "v1" goes in before "v0", so an order changed by sorting would show as an unequal vector.
    auto vector = ValueVector::make(TypeVector::make(TypeString::instance()), false, nullptr);
    vector->append(ValueString::make("v1"));
    vector->append(ValueString::make("v0"));
    add("vector", vector);
    auto set = ValueSet::make(TypeSet::make(TypeInt32::instance()));
    set->add(ValueInt32::make(3));
    set->add(ValueInt32::make(-1));
    add("set", set);
    auto map = ValueMap::make(TypeMap::make(TypeString::instance(), TypeDouble::instance()));
    map->set(ValueString::make("x"), ValueDouble::make(1.0));
    map->set(ValueString::make("a"), ValueDouble::make(2.0));
    add("map", map);
    // The calls leave each of the three parts of an xarray's JSON form with something in it: the
    // positions, the disabled positions (id 1) and the values (ids 3 and 2). The ids are inserted
    // as 3, 1, 2, out of their numeric order.
    auto xarray = ValueXArray::make(TypeXArray::make(TypeString::instance()));
    xarray->insertPosition(UUId(), KorvidTest::idOf(3));
    xarray->insertPosition(UUId(), KorvidTest::idOf(1));
    xarray->insertPosition(UUId(), KorvidTest::idOf(2));
    xarray->set(KorvidTest::idOf(3), ValueString::make("a"));
    xarray->set(KorvidTest::idOf(2), ValueString::make("b"));
    xarray->disablePosition(KorvidTest::idOf(1));
    add("xarray", xarray);
    auto inner = ValueStructure::make(world.pair);
    inner->set("zeta", ValueInt32::make(9));
    add("any", ValueAny::make(inner));
    all.push_back({"any_nil", TypeAny::instance(), ValueAny::make(nullptr)});
    // The variant's type lists string and the enumeration, and the value holds the second of them,
    // so the encoded form must say which member type it carries.
    const auto variantType = TypeVariant::make({TypeString::instance(), world.colour});
    all.push_back({"variant", variantType,
                   ValueVariant::make(variantType, ValueEnumeration::make(world.colour, "green"))});
    add("enum", ValueEnumeration::make(world.colour, "green"));
    add("struct", inner);
    // The declared type is a key of animal while the value's concept is dog. The JSON form of a
    // key holds the instance and the concept, so the decoder has to take the concept from the text
    // and not from the declared type.
    all.push_back({"key", TypeKey::make(world.animal),
                   ValueKey::make(TypeKey::make(world.animal), world.dog, KorvidTest::idOf(5))});
    all.push_back({"club_key", TypeKey::make(world.pets),
                   ValueKey::make(TypeKey::make(world.pets), world.dog, KorvidTest::idOf(6))});
    return all;
}

// A structure holding every sample, registered in the world.
std::shared_ptr<Value> everything(JsonWorld& world) {
    // The structure is registered under the fixed name "Everything", and each caller makes a new
    // world and calls this once in it.
    KorvidTest::Fields fields;
    const auto all = samples(world);
    for (const auto& sample : all)
        if (sample.type->typeCode() != TypeCode::Void) // no structure field is void
            fields.push_back({"f_" + sample.field, sample.type});
    const auto type = KorvidTest::createStructure(*world.definitions, KorvidTest::kApp, "Everything", fields);
    auto value = ValueStructure::make(type);
    // This loop has to skip the same samples as the one above; a void sample let through here
    // would be set on a field that was not declared.
    for (const auto& sample : all)
        if (sample.type->typeCode() != TypeCode::Void)
            value->set("f_" + sample.field, sample.value);
    return value;
}

Error decodeError(const std::string& text, const std::shared_ptr<Type>& type,
                  const std::shared_ptr<Definitions>& definitions) {
    // Expects a refusal. A text that decodes is reported as a failure, and the function then falls
    // through to the placeholder at its end. An exception that is not an Error is not caught here
    // and fails the calling test.
    try {
        const auto value = JsonValueDecoder::json_decode(text, type, definitions);
        ADD_FAILURE() << text << " decoded as " << value->description();
    } catch (const Error& e) {
        return e;
    }
    // Reached after an unexpected success. The code -1000 and the empty strings match no
    // expectation of the callers, which can go on comparing without a special case.
    return Error::make("", "", -1000, "");
}

} // namespace

// Here void takes part in the round trip as well, since each sample is decoded on its own and not
// as a field of a structure.
TEST(JsonValueDecoder, EveryKindRoundTripsThroughJson) {
    JsonWorld world;
    for (const auto& sample : samples(world)) {
        // The indent changes the layout of the text but must not change the value read back from
        // it.
        for (const int indent : {-1, 2}) {
            const std::string text = JsonValueEncoder::json_encode(sample.value, indent);
            const auto back = JsonValueDecoder::json_decode(text, sample.type, world.definitions);
            EXPECT_TRUE(back->equal(sample.value)) << sample.field << ": " << text;
        }
    }
}

TEST(JsonValueDecoder, EveryKindRoundTripsThroughBson) {
    JsonWorld world;
    // BSON needs a document at the top, so the samples travel as fields of one structure instead
    // of one by one.
    const auto value = everything(world);
    const auto type = ValueStructure::cast(value)->typeStructure();
    const auto back = JsonValueDecoder::bson_decode(JsonValueEncoder::bson_encode(value), type, world.definitions);
    EXPECT_TRUE(back->equal(value));
    EXPECT_TRUE(JsonValueDecoder::json_decode(JsonValueEncoder::json_encode(value, 1), type, world.definitions)
                    ->equal(value));

    // BSON doubles hold what JSON text cannot.
    const auto reals = KorvidTest::createStructure(*world.definitions, KorvidTest::kApp, "Reals",
                                                   {{"f", TypeFloat::instance()}, {"d", TypeDouble::instance()}});
    // JSON has no token for NaN or the infinities, so they are tried through BSON alone. The NaN
    // round also relies on equal() holding between two NaN values, which the == of doubles does
    // not.
    for (const double special : {std::nan(""), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()}) {
        const auto real = ValueStructure::make(reals);
        real->set("f", ValueFloat::make(static_cast<float>(special)));
        real->set("d", ValueDouble::make(special));
        EXPECT_TRUE(
            JsonValueDecoder::bson_decode(JsonValueEncoder::bson_encode(real), reals, world.definitions)->equal(real));
    }
}

TEST(JsonValueDecoder, AcceptsMoreThanTheCanonicalForm) {
    JsonWorld world;
    const auto& defs = world.definitions;
    // Gives the decoded value as its representation text, so that results of different types can
    // be compared with a literal or with the representation of another value.
    auto decode = [&](const std::string& text, const std::shared_ptr<Type>& type) {
        return JsonValueDecoder::json_decode(text, type, defs)->representation();
    };
    EXPECT_EQ(decode("5", TypeDouble::instance()), ValueDouble::make(5.0)->representation());
    // The two ends of int64 must be read as integers. Passed through a double, 9223372036854775807
    // would round to 9223372036854775808, which is out of range.
    EXPECT_EQ(decode("9223372036854775807", TypeInt64::instance()), "9223372036854775807");
    EXPECT_EQ(decode("-9223372036854775808", TypeInt64::instance()), "-9223372036854775808");
    // An enumeration case may be written with its type's name before the dot. The refusals below
    // cover an empty case after the dot and a name of three parts.
    EXPECT_EQ(decode("\"Colour.red\"", world.colour), ".red");
    // Names match by exact case: "Age" is not the field "age", so both members of this text are
    // unknown. They are passed over, and the result is a person with its default values.
    EXPECT_EQ(decode("{\"Age\":3,\"other\":1}", world.person),
              ValueStructure::make(world.person)->representation());
    const auto map = TypeMap::make(TypeString::instance(), TypeInt32::instance());
    // For a key given twice the later entry wins, so k ends as 2. The repeated members of the set
    // on the next line collapse into one.
    EXPECT_EQ(decode("[[\"k\",1],[\"k\",2]]", map), decode("[[\"k\",2]]", map));
    EXPECT_EQ(decode("[1,1,1]", TypeSet::make(TypeInt32::instance())), decode("[1]", TypeSet::make(TypeInt32::instance())));
    EXPECT_EQ(decode("null", TypeOptional::make(TypeVoid::instance())),
              ValueOptional::make(TypeOptional::make(TypeVoid::instance()))->representation());

    // Keys: a nil instance passes; a nil concept gives the placeholder unchecked.
    const std::string nil = "00000000-0000-0000-0000-000000000000";
    // The first text is the instance and the second the concept. A stone key with a nil concept
    // decodes to the concept named "Invalid" instead of being refused as no descendant of stone.
    const auto key = ValueKey::cast(JsonValueDecoder::json_decode("[\"" + nil + "\",\"" + nil + "\"]",
                                                                  TypeKey::make(world.stone), defs));
    EXPECT_EQ(key->typeConcept()->typeName().name(), "Invalid");

    // Xarray parts installed as given; of two spellings of one position the
    // first in byte order (capitals first) keeps its value.
    const auto xtype = TypeXArray::make(TypeString::instance());
    // 'A' is 0x41 and 'a' is 0x61, so this spelling sorts first although the text below gives it
    // second. Both spell the same position, and "capital" is therefore the value kept, not
    // "small".
    const std::string upper = "0000000A-0000-0000-0000-000000000000";
    const std::string lower = "0000000a-0000-0000-0000-000000000000";
    const auto xarray = ValueXArray::cast(JsonValueDecoder::json_decode(
        "[[],[\"" + lower + "\"],{\"" + lower + "\":\"small\",\"" + upper + "\":\"capital\"}]", xtype, defs));
    const auto layout = xarray->layout();
    // The positions stay empty although a value is given for one: the decoder does not add the
    // position on its own, and it does not drop the value either.
    EXPECT_TRUE(layout.positions.empty());
    EXPECT_EQ(layout.disabledPositions.size(), 1u);
    ASSERT_EQ(layout.values.size(), 1u);
    EXPECT_EQ(layout.values.begin()->second->representation(), "'capital'");
}

TEST(JsonValueDecoder, RefusalsNameThePlace) {
    JsonWorld world;
    const auto& defs = world.definitions;
    const auto anyId = TypeAny::instance()->runtimeId().encoded();
    const auto variant = TypeVariant::make({TypeString::instance(), TypeInt64::instance()});
    // A type object for bool. The runtime id is asked of the type when the test runs, so the text
    // holds no fixed id that could go stale.
    const std::string boolForm = "{\"class_name\":\"primitive\",\"runtime_id\":\"" +
                                 TypeBool::instance()->runtimeId().encoded() + "\"}";
    struct Case {
        std::string text;
        std::shared_ptr<Type> type;
        std::string domain;
        int64_t code;
        std::string message;
    };
    // Each message ends with the place: $ is the whole document, points[2] the third point, and
    // [[2]] index 2 of a top array inside the message's own brackets. A value of the wrong kind is
    // code 0 in the decoder's domain, a number out of range is code 10 of NumericParserErrors. For
    // uint16, -3 is refused against uint64_t, so the sign is checked before the narrowing;
    // 4294967296 is refused against uint32_t itself. The greatest uint64 given for an int64 counts
    // as the wrong kind, not as out of range.
    const std::vector<Case> cases = {
        {"1", TypeBool::instance(), kDomain, 0, "expected json bool [$]."},
        {"0", TypeBool::instance(), kDomain, 0, "expected json bool [$]."},
        {"\"5\"", TypeInt32::instance(), kDomain, 0, "expected json int64 [$]."},
        {"true", TypeUInt8::instance(), kDomain, 0, "expected json uint64 [$]."},
        {"1.0", TypeUInt64::instance(), kDomain, 0, "expected json uint64 [$]."},
        {"1e2", TypeInt8::instance(), kDomain, 0, "expected json int64 [$]."},
        {"-3", TypeUInt16::instance(), "NumericParserErrors", 10, "-3 is not in the range of uint64_t [$]."},
        {"18446744073709551615", TypeInt64::instance(), kDomain, 0, "expected json int64 [$]."},
        {"128", TypeInt8::instance(), "NumericParserErrors", 10, "128 is not in the range of int8_t [$]."},
        {"4294967296", TypeUInt32::instance(), "NumericParserErrors", 10, "4294967296 is not in the range of uint32_t [$]."},
        {"1e39", TypeFloat::instance(), "NumericParserErrors", 10,
         "999999999999999939709166371603178586112.000000 is not in the range of float [$]."},
        {"null", TypeDouble::instance(), kDomain, 0, "expected json double [$]."},
        {"{\"age\":300}", world.person, "NumericParserErrors", 10, "300 is not in the range of uint8_t [age]."},
        {"{\"points\":[1,2,\"x\"]}", world.person, kDomain, 0, "expected json int64 [points[2]]."},
        {"[1,2]", TypeVec::make(TypeInt32::instance(), 3), kDomain, 0, "expected json array[3] [$]."},
        {"[[\"k\",1,2]]", TypeMap::make(TypeString::instance(), TypeInt32::instance()), kDomain, 0,
         "expected json array[2] [[0]]."},
        {"[[],[]]", TypeXArray::make(TypeString::instance()), kDomain, 0, "expected json array[3] [$]."},
        {"[[],[],[]]", TypeXArray::make(TypeString::instance()), kDomain, 0, "expected json object [[2]]."},
        {"\"red\"", world.colour, kDomain, 10, "malformed enum case red while decoding $."},
        {"\"red.\"", world.colour, kDomain, 10, "malformed enum case red. while decoding $."},
        {"\"a.b.c\"", world.colour, kDomain, 10, "malformed enum case a.b.c while decoding $."},
        {"[\"00000000-0000-0000-0000-000000000001\",\"" + world.stone->runtimeId().encoded() + "\"]",
         TypeKey::make(world.animal), kDomain, 20,
         "the concept " + world.stone->representation() + " is not a descendant of " +
             world.animal->representation() + " [$]."},
        {"[\"00000000-0000-0000-0000-000000000001\",\"" + world.stone->runtimeId().encoded() + "\"]",
         TypeKey::make(world.pets), kDomain, 21,
         "the concept " + world.stone->representation() + " is neither a member of club " +
             world.pets->representation() + " nor a descendant of a member [$]."},
        {"{\"type\":" + boolForm + "}", variant, kDomain, 22,
         "the type " + TypeBool::instance()->description() + " is not a member of " + variant->description() +
             " [type]."},
        {"{\"type\":{\"class_name\":\"primitive\",\"runtime_id\":\"" + TypeString::instance()->runtimeId().encoded() +
             "\"}}",
         variant, kDomain, 1, "expected member value [$]."},
        {"{\"type\":{\"class_name\":\"foo\"}}", variant, kDomain, 0, "expected json foo [type.class_name]."},
        {"{\"type\":{\"class_name\":\"foo\"}}", TypeAny::instance(), kDomain, 0, "expected json foo [type.class_name]."},
        {"{\"type\":{\"class_name\":\"vec\",\"size\":-1}}", TypeAny::instance(), "NumericParserErrors", 10,
         "-1 is not in the range of uint64_t [type.size]."},
        {"{\"type\":{\"class_name\":\"any\",\"name\":\"any\",\"runtime_id\":\"" + anyId + "\"},\"value\":[]}",
         TypeAny::instance(), kDomain, 0, "expected json object [value]."},
        {"", TypeBool::instance(), kDomain, 11, ""},
        {"true false", TypeBool::instance(), kDomain, 11, ""},
        {"true // c", TypeBool::instance(), kDomain, 11, ""},
    };
    for (const auto& c : cases) {
        const Error e = decodeError(c.text, c.type, defs);
        EXPECT_EQ(e.domain(), c.domain) << c.text;
        EXPECT_EQ(e.code(), c.code) << c.text;
        // The component is the decoder in each row, also where the domain belongs to the numeric
        // parser.
        EXPECT_EQ(e.component(), kDecoder) << c.text;
        // A malformed document carries wording that the table leaves empty, so just the fixed
        // start and the operation's name are checked. rfind with position 0 finds the prefix at
        // the very start or not at all.
        if (c.code == 11) {
            EXPECT_EQ(e.message().rfind("malformed document: ", 0), 0u) << e.message();
            EXPECT_NE(e.message().find("[json_decode]."), std::string::npos);
        } else {
            EXPECT_EQ(e.message(), c.message) << c.text;
        }
    }

    // Errors of the operations called pass through unchanged; the mat type
    // refuses sizes whose product would wrap around.
    const Error mat = decodeError("{\"type\":{\"class_name\":\"mat\",\"columns\":4294967296,\"rows\":4294967296,"
                                  "\"element_type\":{\"class_name\":\"primitive\",\"runtime_id\":\"" +
                                      TypeInt8::instance()->runtimeId().encoded() + "\"}},\"value\":[]}",
                                  TypeAny::instance(), defs);
    // 4294967296 is 2 to the power 32, so columns times rows is 2 to the power 64, which wraps to
    // 0 in 64 bits. A size of 0 would then agree with the empty array given as the value; the
    // refusal by the type comes before that.
    EXPECT_EQ(mat.component(), "Korvid.TypeMat") << mat.message();
    EXPECT_EQ(decodeError("\"..\"", world.colour, defs).code(), 33);
    // A text of the right kind but with bad content gets past the decoder's own check for a
    // string, so the error has the domain of the parser for that content.
    EXPECT_EQ(decodeError("\"xyz\"", TypeUUId::instance(), defs).domain(), "UUIdErrors");
    EXPECT_EQ(decodeError("\"@@@@\"", TypeBlob::instance(), defs).domain(), "Base64Errors");
    EXPECT_EQ(decodeError("\"00\"", TypeBlobId::instance(), defs).domain(), "BlobIdErrors");
}

// Containers made in runs must not hold objects of their own run, or the
// run would keep itself alive: every decoded value is let go with its last
// share.
TEST(JsonValueDecoder, DecodedValuesAreReleased) {
    JsonWorld world;
    const auto int32 = TypeInt32::instance();
    const auto inner = KorvidTest::createStructure(*world.definitions, KorvidTest::kApp, "Inner",
                                                   {{"a", int32}});
    const auto outer = KorvidTest::createStructure(*world.definitions, KorvidTest::kApp, "Outer",
                                                   {{"b", inner}});
    // The types put containers of a kind inside their own kind, such as a vector of vectors or an
    // optional of optionals, and also mix kinds, such as a structure inside a structure in a
    // vector.
    const struct {
        std::string text;
        std::shared_ptr<Type> type;
    } cases[] = {
        {"[[1,2],[3]]", TypeVector::make(TypeVector::make(int32))},
        {"[[[1]],[]]", TypeVector::make(TypeVector::make(TypeVector::make(int32)))},
        {"7", TypeOptional::make(TypeOptional::make(int32))},
        {"[[7],null,[1]]", TypeVector::make(TypeOptional::make(TypeVector::make(int32)))},
        {"{\"b\":{\"a\":1}}", outer},
        {"[{\"b\":{\"a\":1}},{\"b\":{\"a\":2}}]", TypeVector::make(outer)},
        {"[[1,2]]", TypeVector::make(TypeTuple::make({int32, int32}))},
    };
    // The value and every value inside it.
    std::function<void(const std::shared_ptr<Value>&, std::vector<std::weak_ptr<Value>>&)> watch =
        [&](const std::shared_ptr<Value>& value, std::vector<std::weak_ptr<Value>>& watched) {
            // Stored as a weak pointer, because a strong one in this list would itself keep the
            // value alive. The branches below cover the containers used by the cases; a case with
            // another kind, such as a map, needs its own branch or its members go unwatched.
            watched.push_back(value);
            if (value->typeCode() == TypeCode::Vector) {
                const auto vector = ValueVector::cast(value);
                for (uint64_t i = 0; i < vector->size(); ++i)
                    watch(vector->at(i), watched);
            } else if (value->typeCode() == TypeCode::Optional) {
                const auto optional = ValueOptional::cast(value);
                // The null in one of the cases gives a nil optional, which has no value inside to
                // follow.
                if (!optional->isNil())
                    watch(optional->unwrap(), watched);
            } else if (value->typeCode() == TypeCode::Tuple) {
                const auto tuple = ValueTuple::cast(value);
                for (uint64_t i = 0; i < tuple->size(); ++i)
                    watch(tuple->at(i), watched);
            } else if (value->typeCode() == TypeCode::Structure) {
                const auto structure = ValueStructure::cast(value);
                for (const auto& field : structure->typeStructure()->fields())
                    watch(structure->at(field->name()), watched);
            }
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Not const, since the reset below gives up this reference, which is the one strong hold
        // the test keeps on the decoded value.
        auto value = JsonValueDecoder::json_decode(c.text, c.type, world.definitions);
        std::vector<std::weak_ptr<Value>> watched;
        watch(value, watched);
        value.reset();
        // A pointer that has not expired means that something still shares the object after its
        // last outside owner let go.
        for (const auto& held : watched)
            EXPECT_TRUE(held.expired());
    }
}

TEST(JsonValueDecoder, BsonRefusals) {
    JsonWorld world;
    const auto blobs = KorvidTest::createStructure(*world.definitions, KorvidTest::kApp, "Blobs",
                                                   {{"b", TypeBlob::instance()}});
    // {"b": binary 01}
    const Blob binary = {14, 0, 0, 0, 0x05, 'b', 0, 1, 0, 0, 0, 0, 1, 0};
    try {
        JsonValueDecoder::bson_decode(binary, blobs, world.definitions);
        FAIL();
    } catch (const Error& e) {
        // A blob is read from a string, so an element of BSON's binary kind is the wrong kind
        // here, and the refusal names the field b.
        EXPECT_EQ(e.message(), "expected json string [b].");
    }
    Blob trailing = JsonValueEncoder::bson_encode(ValueStructure::make(world.pair));
    // The document before this byte is complete and valid, so the refusal is owed to the extra
    // byte alone.
    trailing.push_back(0);
    try {
        JsonValueDecoder::bson_decode(trailing, world.pair, world.definitions);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), 11);
        EXPECT_NE(e.message().find("[bson_decode]."), std::string::npos);
    }

    // A document or array whose declared length is not the bytes it spans.
    auto person = ValueStructure::make(world.person);
    auto points = ValueVector::cast(person->at("points"));
    points->append(ValueInt32::make(1));
    points->append(ValueInt32::make(2));
    const Blob exact = JsonValueEncoder::bson_encode(person);
    const std::string name = "points";
    // Finds where the length of the array starts. In BSON an element's name is followed by a zero
    // byte and then by its value, and an array begins with its own length: the start of "points",
    // plus 6 for the name, plus 1 for the zero byte. This takes the first match, so a field
    // written earlier must not contain the same bytes.
    const auto array = std::search(exact.begin(), exact.end(), name.begin(), name.end()) - exact.begin() +
                       static_cast<std::ptrdiff_t>(name.size()) + 1;
    // Offset 0 is the length of the whole document, the other that of the array inside it. The
    // changes make a length one too long, one too short, or, with 100, far longer than the bytes
    // that follow.
    for (const auto& [offset, change] : std::vector<std::pair<std::ptrdiff_t, int>>{
             {0, 1}, {0, -1}, {array, 1}, {array, -1}, {array, 100}}) {
        SCOPED_TRACE(std::to_string(offset) + " " + std::to_string(change));
        Blob bytes = exact;
        // BSON lengths are little-endian, so the byte at the offset is the lowest of the four and
        // a change of 1 there changes the length by 1.
        bytes[static_cast<size_t>(offset)] = static_cast<uint8_t>(bytes[static_cast<size_t>(offset)] + change);
        try {
            JsonValueDecoder::bson_decode(bytes, world.person, world.definitions);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), 11);
            // The same wording is expected for the array as for the document, since BSON lays an
            // array out as a document.
            EXPECT_NE(e.message().find("document length "), std::string::npos) << e.message();
            EXPECT_NE(e.message().find("[bson_decode]."), std::string::npos);
        }
    }
    // The counterpart to the loop: the unchanged bytes decode, so the refusals above come from the
    // changed lengths and not from the document itself.
    EXPECT_TRUE(JsonValueDecoder::bson_decode(exact, world.person, world.definitions)->equal(person));
}

// Outside input: cut, garbled or absurdly nested documents end in an Error.
TEST(JsonValueDecoder, MalformedInputEndsInAnError) {
    JsonWorld world;
    const auto value = everything(world);
    const auto type = ValueStructure::cast(value)->typeStructure();
    const std::string text = JsonValueEncoder::json_encode(value, -1);
    const Blob bytes = JsonValueEncoder::bson_encode(value);

    // Takes each proper prefix, from the empty text to the one lacking its last character. This
    // works because the text is an object that ends with its closing brace; a bare number such as
    // 12 could be cut to 1 and still be valid.
    for (size_t n = 0; n < text.size(); ++n)
        EXPECT_THROW(JsonValueDecoder::json_decode(text.substr(0, n), type, world.definitions), Error) << n;
    // The same for BSON, where the length at the start still speaks of the full document, so each
    // shorter copy contradicts it or ends inside it.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(JsonValueDecoder::bson_decode(Blob(bytes.begin(), bytes.begin() + n), type, world.definitions),
                     Error)
            << n;

    // Garbled copies may still be valid; they must never fail otherwise.
    std::mt19937 random(12345);
    // Each round starts from the intact text and bytes, so the changes do not pile up: a copy
    // differs in at most three places and often gets deep into the decoder before it is refused.
    for (int round = 0; round < 3000; ++round) {
        std::string t = text;
        Blob b = bytes;
        for (int k = 0; k < 3; ++k) {
            // Modulo 128 keeps the new characters within ASCII, while the BSON copy takes bytes of
            // the full range.
            t[random() % t.size()] = static_cast<char>(random() % 128);
            b[random() % b.size()] = static_cast<uint8_t>(random());
        }
        for (const bool bson : {false, true}) {
            try {
                if (bson)
                    JsonValueDecoder::bson_decode(b, type, world.definitions);
                else
                    JsonValueDecoder::json_decode(t, type, world.definitions);
            } catch (const Error&) {
            } catch (const std::exception& e) {
                // An Error is an accepted end, and so is a decode that succeeds. What lands here
                // is another kind of exception, such as one from the JSON library or a standard
                // container, that got out of the decoder unconverted.
                ADD_FAILURE() << (bson ? "bson: " : "json: ") << e.what();
            }
        }
    }
}

TEST(JsonValueDecoder, DeepNestingIsRefused) {
    JsonWorld world;
    const auto& defs = world.definitions;
    const std::string anyForm = "{\"class_name\":\"any\"}";
    // Any inside any, deeper than the bound.
    std::string deep = "null";
    // Each pass wraps the text once more, so the result has 600 levels of any, well past the bound
    // of 256 that the message names.
    for (int i = 0; i < 600; ++i)
        deep = "{\"type\":" + anyForm + ",\"value\":" + deep + "}";
    Error e = decodeError(deep, TypeAny::instance(), defs);
    EXPECT_EQ(e.domain(), "GeneralErrors");
    EXPECT_NE(e.message().find("nests deeper than 256 levels"), std::string::npos);

    // A type object nested without end.
    std::string form = anyForm;
    // Here the depth lies in the type object and not in the value, which is a plain null, so the
    // reading of types must keep a bound of its own accord.
    for (int i = 0; i < 600; ++i)
        form = "{\"class_name\":\"optional\",\"element_type\":" + form + "}";
    e = decodeError("{\"type\":" + form + ",\"value\":null}", TypeAny::instance(), defs);
    EXPECT_EQ(e.domain(), "GeneralErrors");

    // Within the bound an any chain comes back.
    std::string shallow = "null";
    // 100 levels stay under 256, which shows that the refusals above are due to the depth and not
    // to the form of the text.
    for (int i = 0; i < 100; ++i)
        shallow = "{\"type\":" + anyForm + ",\"value\":" + shallow + "}";
    EXPECT_NO_THROW(JsonValueDecoder::json_decode(shallow, TypeAny::instance(), defs));

    // BSON nested documents are measured before the library reads them.
    const int levels = 100000;
    Blob nested;
    for (int i = 0; i < levels; ++i) {
        // Each level opens with a length of 5 and an element named a that holds a further
        // document. The 5 is true for the innermost, empty document alone; the test expects the
        // depth to be reported, not these lengths.
        for (const uint8_t byte : {5, 0, 0, 0})
            nested.push_back(byte);
        nested.push_back(0x03);
        nested.push_back('a');
        nested.push_back(0);
    }
    nested.insert(nested.end(), {5, 0, 0, 0, 0});
    // One closing zero byte for each level opened above. With 7 opening bytes per level and the
    // inner document of 5, the whole comes to 700000 + 5 + 100000 = 800005 bytes.
    nested.insert(nested.end(), levels, 0);
    try {
        JsonValueDecoder::bson_decode(nested, world.pair, defs);
        FAIL();
    } catch (const Error& error) {
        // Too deep a BSON document counts as malformed, with code 11, unlike the nested any above,
        // which ends in GeneralErrors.
        EXPECT_EQ(error.code(), 11);
        EXPECT_NE(error.message().find("nest deeper than"), std::string::npos) << error.message();
    }
}

// The decoder reads a flat layout of the document, not the library's tree;
// a name given twice must still read as its last member, and a refusal
// inside a member must still name the member.
TEST(JsonValueDecoder, RepeatedNamesReadAsTheirLastMember) {
    JsonWorld world;
    const auto& defs = world.definitions;
    // The first age, 300, does not fit the field's uint8 and would be refused if it were read.
    // That the text decodes shows that the earlier member is passed over unconverted. The points
    // come from the second list alone, so their size is 2 and not 3.
    const auto person = ValueStructure::cast(
        JsonValueDecoder::json_decode("{\"age\":300,\"points\":[1],\"age\":7,\"points\":[2,3]}", world.person, defs));
    EXPECT_EQ(person->at("age")->representation(), ValueUInt8::make(7)->representation());
    EXPECT_EQ(ValueVector::cast(person->at("points"))->size(), 2u);

    const auto xtype = TypeXArray::make(TypeString::instance());
    // Both names are spelled alike here, so the later value wins. Two different spellings of one
    // position follow another rule: there the first in byte order wins, wherever it stands in the
    // text.
    const std::string position = "0000000a-0000-0000-0000-000000000000";
    const auto xarray = ValueXArray::cast(JsonValueDecoder::json_decode(
        "[[],[],{\"" + position + "\":\"first\",\"" + position + "\":\"last\"}]", xtype, defs));
    ASSERT_EQ(xarray->layout().values.size(), 1u);
    EXPECT_EQ(xarray->layout().values.begin()->second->representation(), "'last'");

    try {
        JsonValueDecoder::json_decode("[[\"k\",1],[\"k\",{\"a\":[true]}]]",
                                      TypeMap::make(TypeString::instance(), TypeInt32::instance()), defs);
        FAIL() << "no refusal";
    } catch (const Error& e) {
        // The outer brackets belong to the message. Inside them, [1] is the second entry of the
        // map and the next [1] its value, where an object stands in place of the int32.
        EXPECT_NE(std::string(e.what()).find("[[1][1]]"), std::string::npos) << e.what();
    }
}

// Fields a text leaves out take their defaults, paid by no input byte: a
// text of many empty objects may not buy more of them than its budget, while
// the encoder's own text (every field written) decodes.
TEST(JsonValueDecoder, LeftOutFieldsDrawOnTheBudget) {
    JsonWorld world;
    KorvidTest::Fields fields;
    // Ten fields per structure make an empty object cheap to write and dear to decode: two
    // characters and a comma ask for ten default values.
    for (int i = 0; i < 10; ++i)
        fields.push_back({"f" + std::to_string(i), TypeInt64::instance()});
    const auto wide = KorvidTest::createStructure(*world.definitions, KorvidTest::kApp, "Wide", fields);
    const auto vectorType = TypeVector::make(wide);
    const size_t count = 10000;

    // The text comes to 2 brackets, 10000 objects of 2 bytes and 9999 commas, 30001 bytes in all,
    // and asks for 100000 defaults.
    std::string empty = "[";
    for (size_t i = 0; i < count; ++i)
        empty += i ? ",{}" : "{}";
    empty += "]";
    const auto refused =
        KorvidTest::caught([&] { JsonValueDecoder::json_decode(empty, vectorType, world.definitions); });
    // The budget in the message is worked out from the length of the text by the function of
    // DecodeBudget, so a new allowance does not break the wording. One raised above the work of
    // these 10000 objects would make the decode succeed and the test fail.
    KorvidTest::expectError(refused, "Korvid.JsonValueDecoder", "GeneralErrors", 0,
                            "the work of a decode of " + std::to_string(empty.size()) + " bytes exceeds its budget of " +
                                std::to_string(DecodeBudget::allowance(empty.size())) + " [decodeStructure].");

    // The same number of structures with the same default values as in the refused text. The
    // difference is that the encoder writes each field out, so the longer text brings a budget
    // that matches the work.
    auto full = ValueVector::make(vectorType, false, nullptr);
    for (size_t i = 0; i < count; ++i)
        full->append(ValueStructure::make(wide));
    const auto decoded = JsonValueDecoder::json_decode(JsonValueEncoder::json_encode(full, -1), vectorType,
                                                       world.definitions);
    EXPECT_EQ(ValueVector::cast(decoded)->size(), count);
}

} // namespace KORVID_UNITY_ID
