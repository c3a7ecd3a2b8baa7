/*
 * Checks the conversions between a registry of definitions and its KTL form in both directions,
 * along with single types, values, default literals and function pools. Converter leads from the
 * registry to KTL, and KTLDefinitionsToDefinitions leads back. Round trips are judged by comparing
 * the digests of the two registries instead of walking their declarations. The remaining tests
 * feed tables of inputs to one conversion and compare the text, domain, or error that comes out. A
 * test that needs a full registry builds its own through richRegistry, so no test depends on
 * another.
 */
#include "Korvid_AttachmentFunctionPool.h"
#include "Korvid_AttachmentGettingFunction.h"
#include "Korvid_AttachmentMutatingFunction.h"
#include "Korvid_Attachment.h"
#include "Korvid_Codec.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"
#include "Korvid_FunctionPool.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_Function.h"
#include "Korvid_KTLDefinitionsInspector.h"
#include "Korvid_StringHelper.h"
#include "Korvid_KTLDefinitionsToDefinitions.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeCommitId.h"
#include "Korvid_TypeConcept.h"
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
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructureField.h"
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
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"

#include "Korvid_TestKTL.h"
#include "Korvid_TestSupport.h"
#include "test_definitions_support.h"
#include "test_type_stand_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;
using L = KTLLiteralDomain;
using Converter = DefinitionsToKTLDefinitionsConverter;

namespace {

// The component named by errors on the way to the registry. Errors of the opposite direction carry
// Korvid.DefinitionsToKTLDefinitionsConverter instead.
const std::string kToRegistry = "Korvid.KTLDefinitionsToDefinitions";

// The pool test reads the prototype of a function and does not call it, so invoke only has to
// exist for the class to be instantiated.
class NoOp final : public Function {
public:
    explicit NoOp(std::shared_ptr<FunctionPrototype> prototype) : Function(std::move(prototype), "does nothing") {}

protected:
    std::shared_ptr<Value> invoke(const std::vector<std::shared_ptr<Value>>&) override { return nullptr; }
};

// Takes the parts of a prototype instead of a finished one, unlike the two attachment helpers
// below.
std::shared_ptr<Function> makeFunctionStandIn(const std::string& name, FunctionPrototype::Parameters parameters,
                                              std::shared_ptr<Type> returnType) {
    return std::make_shared<NoOp>(FunctionPrototype::make(name, std::move(parameters), std::move(returnType)));
}

// The base class is what matters here: after conversion a function of this kind must report
// isMutable() as false.
class Getting final : public AttachmentGettingFunction {
public:
    using AttachmentGettingFunction::AttachmentGettingFunction;

protected:
    std::shared_ptr<Value> invoke(const std::shared_ptr<AttachmentGetting>&,
                                  const std::vector<std::shared_ptr<Value>>&) override {
        return nullptr;
    }
};

// Differs from Getting in its base class and in the first parameter of invoke. The pool test
// expects isMutable() to be true for it.
class Mutating final : public AttachmentMutatingFunction {
public:
    using AttachmentMutatingFunction::AttachmentMutatingFunction;

protected:
    std::shared_ptr<Value> invoke(const std::shared_ptr<AttachmentMutating>&,
                                  const std::vector<std::shared_ptr<Value>>&) override {
        return nullptr;
    }
};

// Returns the common base, so that getting and mutating functions can be added to one pool.
std::shared_ptr<AttachmentFunction> makeGettingStandIn(std::shared_ptr<FunctionPrototype> prototype) {
    return std::make_shared<Getting>(std::move(prototype), "reads");
}
std::shared_ptr<AttachmentFunction> makeMutatingStandIn(std::shared_ptr<FunctionPrototype> prototype) {
    return std::make_shared<Mutating>(std::move(prototype), "writes");
}

// A null result means that there is no default, which is not the same as a value equal to the
// type's own default. Errors of the conversion pass through to the caller, and the error tests
// rely on that.
std::shared_ptr<Value> defaultOf(const std::shared_ptr<Type>& type, const std::shared_ptr<KTLLiteral>& literal) {
    return KTLDefinitionsToDefinitions::convertDefaultValue(type, literal);
}

// A registry with every kind of declaration and a default of every type.
std::shared_ptr<Definitions> richRegistry() {
    auto d = Definitions::make();
    auto thing = d->createConcept(kApp, "Thing", "things");
    // User has a parent while Thing and Shape are roots, so the ordering of concepts has one
    // dependency to respect.
    auto user = d->createConcept(kApp, "User", thing, "");
    auto shape = d->createConcept(kGeo, "Shape", "");
    auto club = d->createClub(kApp, "Everyone", "all of them");
    // The members come from two name spaces. Their number is checked again in EmptyAndOrders.
    d->createMembership(club, user);
    d->createMembership(club, shape);
    auto color = d->createEnumeration(kApp, enumerationDescriptor("Color", {"Red", "Green", "Blue"}));

    auto point = TypeStructureDescriptor::make("Point", "a point");
    // Both defaults are exact in binary and need few decimals, so writing them as text loses
    // nothing.
    point->addField("x", TypeFloat::instance(), ValueFloat::make(1.5f), "abscissa");
    point->addField("y", TypeDouble::instance(), ValueDouble::make(-0.25), "");
    // Point is created before All, which uses its type in several fields. Other tests rely on
    // Point being the first structure.
    auto pointType = d->createStructure(kGeo, point);

    auto i32 = TypeInt32::instance();
    auto all = TypeStructureDescriptor::make("All", "");
    all->addField("b", TypeBool::instance(), ValueBool::True(), "");
    // 200 does not fit a signed 8-bit integer, so it shows that the value is handled as unsigned.
    // EmptyAndOrders reads this field by its position, so it must remain the second one.
    all->addField("u8", TypeUInt8::instance(), ValueUInt8::make(200), "");
    all->addField("u16", TypeUInt16::instance(), defaultOf(TypeUInt16::instance(), intLit("65535")), "");
    all->addField("u32", TypeUInt32::instance(), defaultOf(TypeUInt32::instance(), intLit("7")), "");
    // The largest uint64 is beyond the range of int64; passing through a signed number on either
    // way would change the default.
    all->addField("u64", TypeUInt64::instance(), defaultOf(TypeUInt64::instance(), intLit("18446744073709551615")), "");
    all->addField("i8", TypeInt8::instance(), defaultOf(TypeInt8::instance(), intLit("-128")), "");
    all->addField("i16", TypeInt16::instance(), defaultOf(TypeInt16::instance(), intLit("-2")), "");
    all->addField("i32", i32, ValueInt32::make(-7), "");
    // The magnitude of the smallest int64 is one more than the largest int64, so the digits cannot
    // be read as a positive int64 and negated afterwards.
    all->addField("i64", TypeInt64::instance(), defaultOf(TypeInt64::instance(), intLit("-9223372036854775808")), "");
    // Converter writes a float with six decimals. 0.1f becomes 0.100000, which reads back as the
    // same float; a default that needs more decimals would not come back equal and would break the
    // digest comparison.
    all->addField("f", TypeFloat::instance(), ValueFloat::make(0.1f), "");
    all->addField("d", TypeDouble::instance(), ValueDouble::make(0.1), "");
    all->addField("id", TypeUUId::instance(), ValueUUId::make(UUId::parse("6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e")), "");
    // The tab and the quotes need care in a quoted literal, and the last two bytes are a single
    // UTF-8 character. All of them must come back unchanged.
    all->addField("s", TypeString::instance(), ValueString::make(std::string("tab\there \"q\" \xc3\xa9")), "");
    // A blob has no literal form, so this field is left without a default, as are the two id
    // fields that follow.
    all->addField("theBlob", TypeBlob::instance(), "");
    all->addField("theBlobId", TypeBlobId::instance(), "");
    all->addField("theCommitId", TypeCommitId::instance(), "");
    auto vec = TypeVec::make(TypeDouble::instance(), 3);
    all->addField("theVec", vec,
                  defaultOf(vec, listLit({lit(L::Double, "1.5"), lit(L::Double, "0"), lit(L::Double, "-2")})), "");
    // The literal lists rows: {2, 0} and {0.5, 1}. A matrix equal to the identity would be dropped
    // as the type's own default, so this one differs from it.
    auto mat = TypeMat::make(TypeFloat::instance(), 2, 2);
    all->addField("theMat", mat,
                  defaultOf(mat, listLit({listLit({lit(L::Float, "2"), lit(L::Float, "0")}),
                                          listLit({lit(L::Float, "0.5"), lit(L::Float, "1")})})),
                  "");
    // The middle item has no literal because it is a blob. Inside a list that gives the blob's own
    // default, and the tuple keeps its three items.
    auto tuple = TypeTuple::make({i32, TypeBlob::instance(), TypeString::instance()});
    all->addField("theTuple", tuple, defaultOf(tuple, listLit({intLit("3"), noLiteral(), lit(L::String, "t")})), "");
    auto optional = TypeOptional::make(i32);
    all->addField("theOptional", optional, ValueOptional::make(optional, ValueInt32::make(5)), "");
    // The second item becomes a nil optional rather than being skipped, so the vector has two
    // items.
    auto vector = TypeVector::make(TypeOptional::make(TypeString::instance()));
    all->addField("theVector", vector, defaultOf(vector, listLit({lit(L::String, "a"), noLiteral()})), "");
    // The repeated 3 collapses, leaving 1 and 3. A set is written out in sorted order, so the
    // order of the literal's items does not survive, and need not.
    auto set = TypeSet::make(i32);
    all->addField("theSet", set, defaultOf(set, listLit({intLit("3"), intLit("1"), intLit("3")})), "");
    // A map literal is a list of pairs, each pair being a list of two. Here "b" holds one Point
    // with its default fields and "a" holds an empty vector. The keys are given out of order on
    // purpose of the check: they are written out as a, b.
    auto map = TypeMap::make(TypeString::instance(), TypeVector::make(pointType));
    all->addField("theMap", map,
                  defaultOf(map, listLit({listLit({lit(L::String, "b"), listLit({noLiteral()})}),
                                          listLit({lit(L::String, "a"), listLit({})})})),
                  "");
    auto xarray = TypeXArray::make(TypeBool::instance());
    // Converting an xarray literal gives new positions, so an xarray default
    // would change the structure's id on every trip.
    all->addField("theXarray", xarray, "");
    all->addField("theAny", TypeAny::instance(), "");
    all->addField("theVariant", TypeVariant::make({TypeString::instance(), i32}), "");
    all->addField("theColor", color, ValueEnumeration::make(color, std::string("Blue")), "");
    // Items of a structure literal are matched by position, 3 to x and 4 to y. Their domains must
    // be Float and Double exactly, since a Float literal is refused for a double.
    all->addField("thePoint", pointType, defaultOf(pointType, listLit({lit(L::Float, "3"), lit(L::Double, "4")})), "");
    all->addField("theKey", TypeKey::make(user), "");
    all->addField("theClubKey", TypeKey::make(club), "");
    all->addField("theAnyKey", TypeKey::make(TypeAnyConcept::instance()), "");
    d->createStructure(kApp, all);

    // The three attachments differ in the kind of key: a concept, a club and any concept.
    // EmptyAndOrders expects the last kind at the end of the list, so add others before it.
    d->createAttachment(kApp, "profile", user, pointType, "profiles");
    d->createAttachment(kLib, "members", club, TypeVector::make(TypeString::instance()), "");
    d->createAttachment(kGeo, "notes", TypeAnyConcept::instance(), TypeString::instance(), "");
    return d;
}

} // namespace

TEST(KTLConversion, RegistryRoundTripKeepsTheDigest) {
    auto registry = richRegistry();
    auto ktl = Converter::convert(registry);
    // A registry knows nothing of function pools, so converting one alone leaves both pool lists
    // empty.
    EXPECT_TRUE(ktl->functionPools.empty() && ktl->attachmentFunctionPools.empty());
    // An ASSERT, because the first concept is read by index at the end of the test.
    ASSERT_EQ(ktl->concepts.size(), 3u);
    EXPECT_EQ(ktl->structures.size(), 2u);
    EXPECT_EQ(ktl->attachments.size(), 3u);
    auto back = KTLDefinitionsToDefinitions::convert(ktl);
    EXPECT_EQ(back->hexDigest(), registry->hexDigest());
    // And through the stream layout of both codecs.
    for (const auto& name : {CodecNames::streamBinary, CodecNames::streamTokenBinary}) {
        // The trip is now registry, KTL, bytes, KTL, registry. Anything the encoding dropped that
        // counts in the digest would show in the last comparison, for each of the two codecs.
        auto codec = Codec::check(name);
        auto decoded = KTLDefinitions::decode(KTLDefinitions::encode(ktl, codec), codec);
        EXPECT_EQ(KTLDefinitionsToDefinitions::convert(decoded)->hexDigest(), registry->hexDigest());
    }
    // Runtime ids and documentation are copied.
    EXPECT_EQ(ktl->concepts[0]->runtimeId(), registry->concepts()[0]->runtimeId());
    // Attachments keep their position as well as their id: index 0 must be the same attachment on
    // both sides.
    EXPECT_EQ(ktl->attachments[0]->runtimeId(), registry->attachments()[0]->runtimeId());
}

TEST(KTLConversion, EmptyAndOrders) {
    auto empty = Converter::convert(Definitions::make());
    EXPECT_TRUE(empty->concepts.empty() && empty->clubs.empty() && empty->enumerations.empty() &&
                empty->structures.empty() && empty->attachments.empty());
    // The same check the other way round: an empty KTL form must give the digest of a registry to
    // which nothing was added.
    auto registry = KTLDefinitionsToDefinitions::convert(KTLDefinitions::make());
    EXPECT_EQ(registry->hexDigest(), Definitions::make()->hexDigest());

    auto ktl = Converter::convert(richRegistry());
    // Every concept after its parent; a root concept has a null parent.
    std::vector<std::string> seen;
    // Whenever a concept comes up, seen holds the concepts before it. App::User passes because
    // App::Thing was noted earlier. The name is added after the check, as otherwise a concept
    // naming itself as parent would pass.
    for (const auto& c : ktl->concepts) {
        if (c->parent()) {
            EXPECT_NE(std::find(seen.begin(), seen.end(), c->parent()->representation()), seen.end());
        }
        seen.push_back(c->representation());
    }
    EXPECT_EQ(ktl->concepts[0]->parent(), nullptr);
    EXPECT_EQ(ktl->clubs[0]->members().size(), 2u);
    // Point must come before All, whose fields refer to it.
    EXPECT_EQ(ktl->structures[0]->representation(), "geo::Point");
    const auto& fields = ktl->structures[1]->fields();
    EXPECT_EQ(fields.front()->name(), "b");
    // Field 1 is u8, whose default was made as the number 200 and is now a literal with that text.
    EXPECT_EQ(fields[1]->defaultValue()->representation(), "200");
    EXPECT_EQ(ktl->attachments.back()->keyType(), KTLTypeReference::typeAnyConcept());
}

// Comparing the printed text checks nested types in one go: vector<set<uuid>> comes out right only
// if the conversion went down through both containers.
TEST(KTLConversion, ConvertType) {
    auto user = conceptOf("User", 1);
    auto team = TypeClub::make(TypeName(kApp, "Team"), idOf(3), "");
    auto color = enumerationOf("Color", {"Red"});
    const std::vector<std::pair<std::shared_ptr<Type>, std::string>> cases{
        {TypeVoid::instance(), "void"},
        {TypeBlob::instance(), "blob"},
        {TypeVec::make(TypeFloat::instance(), 3), "vec<float, 3>"},
        {TypeMat::make(TypeDouble::instance(), 4, 3), "mat<double, 4, 3>"},
        {TypeTuple::make({TypeInt32::instance(), TypeString::instance()}), "tuple<int32, string>"},
        {TypeOptional::make(color), "optional<App::Color>"},
        {TypeVector::make(TypeSet::make(TypeUUId::instance())), "vector<set<uuid>>"},
        {TypeMap::make(TypeString::instance(), TypeXArray::make(TypeBool::instance())), "map<string, xarray<bool>>"},
        {TypeAny::instance(), "any"},
        {TypeVariant::make({TypeString::instance(), TypeInt32::instance()}), "variant<string, int32>"},
        {TypeKey::make(user), "key<App::User>"},
        {TypeKey::make(team), "key<App::Team>"},
        {TypeKey::make(TypeAnyConcept::instance()), "key<any_concept>"},
        {user, "App::User"},
        {team, "App::Team"},
        {TypeAnyConcept::instance(), "any_concept"},
    };
    for (const auto& [type, text] : cases)
        EXPECT_EQ(Converter::convertType(type)->representation(), text);
    // Repeats one primitive and one enumeration within a tuple, to see which references are
    // shared.
    auto twice = std::dynamic_pointer_cast<KTLTypeTuple>(
        Converter::convertType(TypeTuple::make({TypeInt32::instance(), TypeInt32::instance(), color, color})));
    // These compare pointers. A primitive is represented by one shared reference, the very object
    // that typeInt32() returns.
    EXPECT_EQ(twice->types()[0], twice->types()[1]);
    EXPECT_EQ(twice->types()[0], KTLTypeReference::typeInt32());
    // Two mentions of one enumeration give two reference objects, so comparing pointers does not
    // tell whether two references name the same declared type.
    EXPECT_NE(twice->types()[2], twice->types()[3]);
    // The reference records what kind of declaration it names, since the printed name App::Color
    // alone would not tell.
    EXPECT_EQ(std::dynamic_pointer_cast<KTLTypeReference>(twice->types()[2])->domain(),
              KTLTypeReferenceDomain::Enumeration);

    // A type whose code the converter has no case for. It must end in an error that quotes the
    // type's representation, not in an empty result.
    auto unknown = Testing::standIn(static_cast<TypeCode>(33), kApp, "Odd", "odd<description>");
    expectError(caught([&] { Converter::convertType(unknown); }), "Korvid.DefinitionsToKTLDefinitionsConverter",
                "KTLConvertErrors", 0, "unsupported type odd<description> [convertType].");
    // The failure comes from the element type, so the message names odd<description> and not the
    // vector around it.
    expectError(caught([&] { Converter::convertType(TypeVector::make(unknown)); }),
                "Korvid.DefinitionsToKTLDefinitionsConverter", "KTLConvertErrors", 0,
                "unsupported type odd<description> [convertType].");
}

TEST(KTLConversion, ConvertValueOfAStructure) {
    auto registry = Definitions::make();
    auto descriptor = TypeStructureDescriptor::make("Pair", "");
    descriptor->addField("first", TypeInt32::instance(), ValueInt32::make(4), "");
    descriptor->addField("data", TypeBlob::instance(), "");
    descriptor->addField("last", TypeString::instance(), "");
    auto pair = registry->createStructure(kApp, descriptor);
    auto value = ValueStructure::make(pair);
    // Only the last field is set. The first keeps its default of 4 and the blob stays empty, which
    // explains the gap between the two commas in the expected text.
    value->set("last", ValueString::make(std::string("z")));
    // Fields in declaration order; a blob has no literal form.
    EXPECT_EQ(Converter::convertValue(value)->representation(), "{4, , \"z\"}");
    // Reading back works by position. The gap becomes the default blob, and the values are equal
    // only because the original blob was at its default too.
    auto back =
        ValueStructure::cast(KTLDefinitionsToDefinitions::convertDefaultValue(pair, Converter::convertValue(value)));
    EXPECT_TRUE(back->equal(value));
}

TEST(KTLConversion, ToRegistryRefusesAForeignTypeExpression) {
    // Implements the text methods of KTLType and nothing more, so the conversion to the registry
    // can recognise it as none of the types it handles.
    class Foreign final : public KTLType {
    public:
        std::string representation() const override { return "foreign<>"; }
        std::string representationIn(const NameSpace&) const override { return "foreign<>"; }
        std::string shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>&) const override {
            return "foreign<>";
        }
    };
    auto defs = KTLDefinitions::make();
    // Placed inside a set, so the conversion meets it one level down. The error still names only
    // the inner type.
    defs->structures.push_back(ktlStructure("S", {ktlField("f", KTLTypeSet::make(std::make_shared<Foreign>()))}));
    expectError(caught([&] { KTLDefinitionsToDefinitions::convert(defs); }), kToRegistry, "KTLConvertErrors", 0,
                "unsupported type foreign<> [convertType].");
}

TEST(KTLConversion, ConvertValue) {
    auto i32 = TypeInt32::instance();
    auto color = enumerationOf("Color", {"Red", "Blue"});
    auto optional = TypeOptional::make(i32);
    // Nesting is not kept in a literal: an outer optional that holds a nil inner one is written as
    // None, just like a nil outer one.
    auto optional2 = TypeOptional::make(optional);
    auto mat = TypeMat::make(TypeFloat::instance(), 2, 3);
    auto map = TypeMap::make(TypeString::instance(), i32);
    auto mapValue = ValueMap::make(map);
    // The keys go in as b, then a, while the expected text has a first: the output follows the key
    // order, not the order of insertion. The set below likewise gives {-1, 3} after adding 3 and
    // then -1.
    mapValue->set(ValueString::make(std::string("b")), ValueInt32::make(2));
    mapValue->set(ValueString::make(std::string("a")), ValueInt32::make(1));
    auto setValue = ValueSet::make(TypeSet::make(i32));
    setValue->add(ValueInt32::make(3));
    setValue->add(ValueInt32::make(-1));
    auto xarray = ValueXArray::make(TypeXArray::make(i32));
    xarray->append(ValueInt32::make(4));
    auto tuple = ValueTuple::make(TypeTuple::make({i32, TypeBlob::instance()}),
                                  {ValueInt32::make(1), Value::create(TypeBlob::instance())});
    // The columns are the value, the text of its literal and the name of the literal's domain. An
    // empty domain marks a value that becomes a list. Floats get six decimals and doubles fifteen,
    // without an exponent even for 1e20. A null value, void, nil and the types without a literal
    // form all give None. A matrix made without items is the identity.
    const std::vector<std::tuple<std::shared_ptr<Value>, std::string, std::string>> cases{
        {nullptr, "", "None"},
        {ValueVoid::make(), "", "None"},
        {ValueBool::True(), "true", "Boolean"},
        {ValueBool::False(), "false", "Boolean"},
        {ValueUInt8::make(255), "255", "Integer"},
        {ValueInt32::make(-5), "-5", "Integer"},
        {ValueFloat::make(0.1f), "0.100000", "Float"},
        {ValueFloat::make(-0.0f), "-0.000000", "Float"},
        {ValueFloat::make(1.5f), "1.500000", "Float"},
        {ValueDouble::make(0.1), "0.100000000000000", "Double"},
        {ValueDouble::make(1e20), "100000000000000000000.000000000000000", "Double"},
        {ValueDouble::make(std::numeric_limits<double>::infinity()), "inf", "Double"},
        {ValueUUId::make(UUId::parse("6F1C2D3E-4A5B-4C6D-8E7F-901A2B3C4D5E")), "{6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e}",
         "UUId"},
        {ValueString::make(std::string("a\"b")), "\"a\\\"b\"", "String"},
        {ValueEnumeration::make(color, std::string("Blue")), ".Blue", "EnumerationCase"},
        {Value::create(TypeBlob::instance()), "", "None"},
        {Value::create(TypeBlobId::instance()), "", "None"},
        {Value::create(TypeCommitId::instance()), "", "None"},
        {Value::create(TypeKey::make(conceptOf("User", 1))), "", "None"},
        {Value::create(TypeAny::instance()), "", "None"},
        {Value::create(TypeVariant::make({TypeString::instance(), i32})), "", "None"},
        {ValueVec::make(TypeVec::make(TypeUInt8::instance(), 2)), "{0, 0}", ""},
        {ValueMat::make(mat), "{{1.000000, 0.000000, 0.000000}, {0.000000, 1.000000, 0.000000}}", ""},
        {tuple, "{1, }", ""},
        {ValueOptional::make(optional), "", "None"},
        {ValueOptional::make(optional, ValueInt32::make(5)), "5", "Integer"},
        {ValueOptional::make(optional2, ValueOptional::make(optional)), "", "None"},
        {Value::create(TypeVector::make(i32)), "{}", ""},
        {setValue, "{-1, 3}", ""},
        {mapValue, "{{\"a\", 1}, {\"b\", 2}}", ""},
        {Value::create(map), "{}", ""},
        {xarray, "{4}", ""},
        {Value::create(TypeXArray::make(i32)), "{}", ""},
    };
    for (const auto& [value, text, domain] : cases) {
        // Several rows expect an empty text, so the trace alone does not always identify the
        // failing row.
        SCOPED_TRACE(text);
        auto literal = Converter::convertValue(value);
        EXPECT_EQ(literal->representation(), text);
        // A single literal has a domain to compare. Anything else must come from a row with an
        // empty domain, so a value that wrongly became a list fails here instead of slipping by.
        if (auto literalValue = std::dynamic_pointer_cast<KTLLiteralValue>(literal))
            EXPECT_EQ(StringHelper::ktlLiteralDomainName(static_cast<int32_t>(literalValue->domain())), domain);
        else
            EXPECT_EQ(domain, "");
    }
}

// Two rows are easy to misread. Void ignores the literal it is given, so the integer 9 still
// yields void. A Boolean literal other than "true", here "yes", gives false without an error,
// whereas unreadable digits for a number do raise one.
TEST(KTLConversion, DefaultValueRows) {
    auto color = enumerationOf("Color", {"Red", "Blue"});
    auto i32 = TypeInt32::instance();
    // Every literal-accepting row: the value it gives.
    const std::vector<std::tuple<std::shared_ptr<Type>, std::shared_ptr<KTLLiteral>, std::string>> values{
        {TypeVoid::instance(), intLit("9"), "void"},
        {TypeBool::instance(), lit(L::Boolean, "true"), "true"},
        {TypeBool::instance(), lit(L::Boolean, "yes"), "false"},
        {TypeUInt8::instance(), intLit("255"), "255"},
        {TypeUInt16::instance(), intLit("65535"), "65535"},
        {TypeUInt32::instance(), intLit("4294967295"), "4294967295"},
        {TypeUInt64::instance(), intLit("18446744073709551615"), "18446744073709551615"},
        {TypeInt8::instance(), intLit("-128"), "-128"},
        {TypeInt16::instance(), intLit("-32768"), "-32768"},
        {i32, intLit("-2147483648"), "-2147483648"},
        {TypeInt64::instance(), intLit("9223372036854775807"), "9223372036854775807"},
        {TypeFloat::instance(), lit(L::Float, "1.5"), "1.5"},
        {TypeDouble::instance(), lit(L::Double, "-0.25"), "-0.25"},
        {TypeUUId::instance(), lit(L::UUId, "6F1C2D3E-4A5B-4C6D-8E7F-901A2B3C4D5E"),
         "6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e"},
        {TypeString::instance(), lit(L::String, "hi"), "'hi'"},
        {TypeVec::make(TypeFloat::instance(), 2), listLit({lit(L::Float, "1"), lit(L::Float, "2")}), ""},
        {TypeMat::make(TypeFloat::instance(), 2, 3),
         listLit({listLit({lit(L::Float, "1"), lit(L::Float, "2"), lit(L::Float, "3")}),
                  listLit({lit(L::Float, "4"), lit(L::Float, "5"), lit(L::Float, "6")})}),
         ""},
        {TypeTuple::make({i32, TypeString::instance()}), listLit({intLit("1"), lit(L::String, "x")}), ""},
        {TypeOptional::make(i32), intLit("5"), ""},
        {TypeVector::make(i32), listLit({intLit("1"), intLit("2")}), ""},
        {TypeSet::make(i32), listLit({intLit("1"), intLit("1")}), ""},
        {TypeMap::make(i32, i32), listLit({listLit({intLit("1"), intLit("2")}), listLit({intLit("1"), intLit("3")})}),
         ""},
        {TypeXArray::make(i32), listLit({intLit("1")}), ""},
        {color, lit(L::EnumerationCase, "Blue"), ".Blue"},
    };
    for (const auto& [type, literal, text] : values) {
        SCOPED_TRACE(type->representation());
        auto value = defaultOf(type, literal);
        ASSERT_TRUE(value);
        // The value must have the requested type itself: the literal 5 for optional<int32> gives
        // an optional holding 5, not a plain int32.
        EXPECT_EQ(value->type()->runtimeId(), type->runtimeId());
        // Container rows leave the text empty. The contents of the matrix, set and map are looked
        // at after the loop.
        if (!text.empty()) {
            EXPECT_EQ(value->representation(), text);
        }
        // No literal at all, or a None literal: no default, for every type.
        EXPECT_EQ(defaultOf(type, noLiteral()), nullptr);
        // A null pointer must be accepted as well as a None literal, since a field may have no
        // default literal at all.
        EXPECT_EQ(defaultOf(type, nullptr), nullptr);
    }
    // Compares pointers: the conversion must return the shared true value and not a new one.
    EXPECT_EQ(defaultOf(TypeBool::instance(), lit(L::Boolean, "true")), ValueBool::True());
    // Rows are picked by position: 16 is the matrix, 20 the set and 21 the map. Inserting a row
    // above them means adjusting these indices.
    auto matValue = ValueMat::cast(defaultOf(TypeMat::make(TypeFloat::instance(), 2, 3), std::get<1>(values[16])));
    // The first index is the row and the second the column, so (0, 2) ends the first inner list
    // with 3 and (1, 0) begins the second with 4. A transposed read would mix them up.
    EXPECT_EQ(matValue->at(0, 2)->representation(), "3.0");
    EXPECT_EQ(matValue->at(1, 0)->representation(), "4.0");
    // The literal {1, 1} leaves a single element; duplicates are no error.
    EXPECT_EQ(ValueSet::cast(defaultOf(TypeSet::make(i32), std::get<1>(values[20])))->size(), 1u);
    // The pairs {1, 2} and {1, 3} share a key, and the later one wins.
    EXPECT_EQ(ValueMap::cast(defaultOf(TypeMap::make(i32, i32), std::get<1>(values[21])))
                  ->at(ValueInt32::make(1))
                  ->representation(),
              "3");
    // None is accepted even for a key type, although any other literal for it ends in a panic, as
    // the error table below shows.
    for (const auto& type :
         std::vector<std::shared_ptr<Type>>{TypeKey::make(conceptOf("User", 1)), TypeBlob::instance(),
                                            TypeVariant::make({i32, TypeString::instance()})})
        EXPECT_EQ(defaultOf(type, noLiteral()), nullptr);

    // Inside lists a None literal stands for the member type's default.
    auto nested = ValueTuple::cast(defaultOf(TypeTuple::make({TypeBlob::instance(), TypeOptional::make(i32)}),
                                             listLit({noLiteral(), noLiteral()})));
    // The members are real default values, not null pointers: an empty blob and a nil optional.
    EXPECT_TRUE(nested->at(0)->equal(Value::create(TypeBlob::instance())));
    EXPECT_TRUE(ValueOptional::cast(nested->at(1))->isNil());
}

TEST(KTLConversion, DefaultValueErrors) {
    auto color = enumerationOf("Color", {"Red"});
    auto i32 = TypeInt32::instance();
    // An empty message means that only the domain and the code are compared for that row.
    struct Case {
        std::shared_ptr<Type> type;
        std::shared_ptr<KTLLiteral> literal;
        std::string domain;
        int64_t code;
        std::string message;
    };
    const std::string kc = "KTLConvertErrors";
    // In KTLConvertErrors, 10 is a literal of the wrong domain, 11 a list where a single value is
    // needed, 12 a single value where a list is needed and 13 a list of the wrong length. Domains
    // are not widened: a Float literal is refused for a double, an Integer one for a float. The
    // length is checked before the items, so {{1}} for a matrix of two rows reports 1 instead of
    // 2, not its integer. The two spaces before "got" belong to the message.
    const std::vector<Case> cases{
        {TypeBool::instance(), intLit("1"), kc, 10,
         "expected literal domain Boolean,  got Integer [convertDefaultValueBool]."},
        {TypeBool::instance(), listLit({}), kc, 11, "the literal {} is not a literal value [convertDefaultValueBool]."},
        {TypeUInt8::instance(), intLit("256"), "NumericParserErrors", 10, ""},
        {TypeUInt8::instance(), intLit("-1"), "NumericParserErrors", 0, ""},
        {TypeUInt16::instance(), lit(L::Float, "1"), kc, 10,
         "expected literal domain Integer,  got Float [convertDefaultValueUInt16]."},
        {TypeUInt32::instance(), lit(L::String, "1"), kc, 10,
         "expected literal domain Integer,  got String [convertDefaultValueUInt32]."},
        {TypeUInt64::instance(), intLit("x"), "NumericParserErrors", 0, ""},
        {TypeInt8::instance(), intLit("128"), "NumericParserErrors", 10, ""},
        {TypeInt16::instance(), intLit("40000"), "NumericParserErrors", 10, ""},
        {i32, intLit("q"), "NumericParserErrors", 1, ""},
        {TypeInt64::instance(), listLit({intLit("1")}), kc, 11,
         "the literal {1} is not a literal value [convertDefaultValueInt64]."},
        {TypeFloat::instance(), intLit("1"), kc, 10,
         "expected literal domain Float,  got Integer [convertDefaultValueFloat]."},
        {TypeFloat::instance(), lit(L::Float, "1e39"), "NumericParserErrors", 10, ""},
        {TypeDouble::instance(), lit(L::Float, "1"), kc, 10,
         "expected literal domain Double,  got Float [convertDefaultValueDouble]."},
        {TypeBlobId::instance(), intLit("1"), kc, 10,
         "expected literal domain None,  got Integer [convertDefaultValueBlobId]."},
        {TypeCommitId::instance(), listLit({}), kc, 11,
         "the literal {} is not a literal value [convertDefaultValueCommitId]."},
        {TypeUUId::instance(), lit(L::UUId, "nope"), "UUIdErrors", 1, "The literal nope is a malformed UUId."},
        {TypeString::instance(), lit(L::String, "\xff"), "TypeErrors", 130, ""},
        {TypeBlob::instance(), lit(L::String, "x"), kc, 10,
         "expected literal domain None,  got String [convertDefaultValueBlob]."},
        {TypeVec::make(TypeFloat::instance(), 3), listLit({lit(L::Float, "1"), lit(L::Float, "2")}), kc, 13,
         "expected a literal list of length 3, got 2 {1, 2} [convertDefaultValueVec]."},
        {TypeVec::make(TypeFloat::instance(), 1), lit(L::Float, "1"), kc, 12,
         "the literal 1 is not a literal list [convertDefaultValueVec]."},
        {TypeMat::make(TypeFloat::instance(), 2, 3), listLit({listLit({intLit("1")})}), kc, 13,
         "expected a literal list of length 2, got 1 {{1}} [convertDefaultValueMat]."},
        {TypeMat::make(TypeFloat::instance(), 2, 3),
         listLit({listLit({lit(L::Float, "1"), lit(L::Float, "2"), lit(L::Float, "3")}),
                  listLit({lit(L::Float, "4"), lit(L::Float, "5")})}),
         kc, 13, "expected a literal list of length 3, got 2 {4, 5} [convertDefaultValueMat]."},
        {TypeMat::make(TypeFloat::instance(), 1, 1), listLit({lit(L::Float, "1")}), kc, 12,
         "the literal 1 is not a literal list [convertDefaultValueMat]."},
        {TypeTuple::make({i32, i32, i32}), listLit({intLit("1"), intLit("2")}), kc, 13,
         "expected a literal list of length 3, got 2 {1, 2} [convertDefaultValueTuple]."},
        {TypeTuple::make({i32}), intLit("1"), kc, 12,
         "the literal 1 is not a literal list [convertDefaultValueTuple]."},
        {TypeOptional::make(TypeBlob::instance()), intLit("1"), kc, 10,
         "expected literal domain None,  got Integer [convertDefaultValueBlob]."},
        {TypeVector::make(i32), intLit("1"), kc, 12,
         "the literal 1 is not a literal list [convertDefaultValueVector]."},
        {TypeVector::make(i32), listLit({lit(L::String, "a")}), kc, 10,
         "expected literal domain Integer,  got String [convertDefaultValueInt32]."},
        {TypeSet::make(i32), intLit("1"), kc, 12, "the literal 1 is not a literal list [convertDefaultValueSet]."},
        {TypeMap::make(i32, i32), intLit("1"), kc, 12, "the literal 1 is not a literal list [convertDefaultValueMap]."},
        {TypeMap::make(i32, i32), listLit({intLit("1")}), kc, 12,
         "the literal 1 is not a literal list [convertDefaultValueMap]."},
        {TypeMap::make(i32, i32), listLit({listLit({intLit("1"), intLit("2"), intLit("3")})}), kc, 13,
         "expected a literal list of length 2, got 3 {1, 2, 3} [convertDefaultValueMap]."},
        {TypeXArray::make(i32), intLit("1"), kc, 12,
         "the literal 1 is not a literal list [convertDefaultValueXArray]."},
        {TypeAny::instance(), intLit("1"), kc, 10,
         "expected literal domain None,  got Integer [convertDefaultValueAny]."},
        {TypeVariant::make({i32, TypeString::instance()}), listLit({}), kc, 11,
         "the literal {} is not a literal value [convertDefaultValueVariant]."},
        {color, lit(L::Boolean, "true"), kc, 10,
         "expected literal domain EnumerationCase,  got Boolean [convertDefaultValueEnumeration]."},
        {color, listLit({}), kc, 11, "the literal {} is not a literal value [convertDefaultValueEnumeration]."},
        {color, lit(L::EnumerationCase, "red"), "TypeErrors", 33, ""},
        {TypeKey::make(conceptOf("User", 1)), intLit("1"), "PanicErrors", 0,
         "Panic: unhandled type key<App::User> [convertDefaultValue]."},
        {conceptOf("User", 1), intLit("1"), "PanicErrors", 0, "Panic: unhandled type App::User [convertDefaultValue]."},
        {TypeClub::make(TypeName(kApp, "Team"), idOf(3), ""), intLit("1"), "PanicErrors", 0,
         "Panic: unhandled type App::Team [convertDefaultValue]."},
        {TypeAnyConcept::instance(), intLit("1"), "PanicErrors", 0,
         "Panic: unhandled type any_concept [convertDefaultValue]."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type->representation() + " " + c.literal->representation());
        // The error is kept as a value, so that the domain, code and message are reported
        // separately when several of them differ.
        auto e = caught([&] { defaultOf(c.type, c.literal); });
        EXPECT_EQ(e.domain(), c.domain);
        EXPECT_EQ(e.code(), c.code);
        if (!c.message.empty()) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // The numeric rows above leave their message open. This one shows its form: the text of the
    // literal, the C++ type and the method that was converting.
    auto uint8 = caught([] { defaultOf(TypeUInt8::instance(), intLit("256")); });
    EXPECT_EQ(uint8.message(), "256 is not in the range of uint8_t [convertDefaultValueUInt8].");
    EXPECT_EQ(uint8.component(), kToRegistry);
    // Names of enumeration cases are compared with case, so "red" does not find Red. The error
    // comes from the type's own domain, yet its message must still name the converting method.
    auto missingCase = caught([&] { defaultOf(color, lit(L::EnumerationCase, "red")); });
    EXPECT_NE(missingCase.message().find("[convertDefaultValueEnumeration]"), std::string::npos);
}

TEST(KTLConversion, ToRegistryErrorsAndRules) {
    using D = KTLTypeReferenceDomain;
    // Each case fills a fresh KTL form through its function, so the declarations of one cannot
    // help or hinder another.
    struct Case {
        std::string what;
        std::function<void(KTLDefinitions&)> fill;
        std::string domain;
        int64_t code;
        std::string message;
    };
    const std::vector<Case> cases{
        {"club member that is a club",
         [](KTLDefinitions& d) {
             d.clubs.push_back(KTLClub::make(TypeName(kApp, "A"), {}, "", UUId()));
             // The reference claims to name a concept, but App::A is a club. The name is found,
             // and the club is then refused as a member, with the same code as for int32 below.
             d.clubs.push_back(KTLClub::make(TypeName(kApp, "B"), {ktlRef(kApp, "A", D::Concept)}, "", UUId()));
         },
         "TypeErrors", 110, ""},
        {"club member that is a primitive",
         [](KTLDefinitions& d) {
             d.clubs.push_back(KTLClub::make(TypeName(kApp, "A"), {KTLTypeReference::typeInt32()}, "", UUId()));
         },
         "TypeErrors", 110, ""},
        {"club member that is an enumeration",
         [](KTLDefinitions& d) {
             d.enumerations.push_back(ktlEnumeration("E", {"x"}));
             // E is declared in the same KTL form, yet it counts as an unknown name here: code 90
             // and not the 110 of an unsuitable member.
             d.clubs.push_back(KTLClub::make(TypeName(kApp, "A"), {ktlRef(kApp, "E", D::Concept)}, "", UUId()));
         },
         "TypeErrors", 90, "Unknown type name id App::E [registeredType]."},
        {"structure naming itself",
         [](KTLDefinitions& d) {
             // A structure is not known while its own fields are being converted, and wrapping the
             // name in an optional does not change that.
             d.structures.push_back(ktlStructure("S", {ktlField("s", KTLTypeOptional::make(ktlStruct("S")))}));
         },
         "TypeErrors", 90, "Unknown type name id App::S [registeredType]."},
        {"undeclared global name",
         [](KTLDefinitions& d) {
             // With an empty name space the message shows the bare name, without a leading
             // separator.
             d.structures.push_back(ktlStructure("S", {ktlField("s", ktlRef(NameSpace(), "Nope", D::Structure))}));
         },
         "TypeErrors", 90, "Unknown type name id Nope [registeredType]."},
        {"reference domain out of range",
         [](KTLDefinitions& d) {
             // X is not declared either, but the error concerns the domain and not an unknown
             // name, so the domain is examined first.
             d.structures.push_back(ktlStructure("S", {ktlField("s", ktlRef(kApp, "X", static_cast<D>(9)))}));
         },
         "KTLConvertErrors", 1, "unsupported attachment key type App::X [convertTypeReference]."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto defs = KTLDefinitions::make();
        c.fill(*defs);
        auto e = caught([&] { KTLDefinitionsToDefinitions::convert(defs); });
        EXPECT_EQ(e.domain(), c.domain);
        EXPECT_EQ(e.code(), c.code);
        // The component is compared only for rows with a message.
        if (!c.message.empty()) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.component(), kToRegistry);
        }
    }

    // A parent declared later, a structure used before it is declared, a
    // default equal to the type's own dropped; pools leave no trace.
    auto defs = KTLDefinitions::make();
    // Child is declared before Parent, so the conversion has to put them in order itself before it
    // creates the registry's concepts.
    defs->concepts.push_back(ktlConceptDeclaration("Child", ktlConcept("Parent")));
    defs->concepts.push_back(ktlConceptDeclaration("Parent", nullptr));
    // Outer mentions Inner before it is declared. Its defaults of 0, false and the identity matrix
    // equal what the types give anyway and must vanish, while 7 must stay.
    defs->structures.push_back(
        ktlStructure("Outer", {ktlField("inner", KTLTypeOptional::make(ktlStruct("Inner"))),
                               ktlField("zero", KTLTypeReference::typeInt32(), intLit("0")),
                               ktlField("no", KTLTypeReference::typeBool(), lit(L::Boolean, "false")),
                               ktlField("identity", KTLTypeMat::make(KTLTypeReference::typeFloat(), 2, 2),
                                        listLit({listLit({lit(L::Float, "1"), lit(L::Float, "0")}),
                                                 listLit({lit(L::Float, "0"), lit(L::Float, "1")})})),
                               ktlField("seven", KTLTypeReference::typeInt32(), intLit("7"))}));
    defs->structures.push_back(ktlStructure("Inner", {ktlField("x", KTLTypeReference::typeInt32())}));
    // The registry has no place for pools, so this one must be ignored without an error.
    defs->functionPools.push_back(KTLFunctionPool::make(idOf(1), "P", {}, ""));
    auto registry = KTLDefinitionsToDefinitions::convert(defs);
    ASSERT_EQ(registry->concepts().size(), 2u);
    // Index 1 has Parent as its parent, so it is Child: the two have changed places.
    EXPECT_EQ(registry->concepts()[1]->parent()->typeName().name(), "Parent");
    // Outer was declared first but comes last, because Inner has to exist before a field can refer
    // to it.
    auto outer = registry->structures().back();
    EXPECT_EQ(outer->typeName().name(), "Outer");
    for (const std::string name : {"zero", "no", "identity"})
        EXPECT_EQ(outer->check(name)->defaultValue(), nullptr) << name;
    // Control for the loop above: a default that differs from the type's own is kept, so the
    // missing ones were dropped for their value and not lost in general.
    EXPECT_EQ(outer->check("seven")->defaultValue()->representation(), "7");
    // The input is left as it was: the id the structure receives in the registry is not written
    // back to the KTL form.
    EXPECT_EQ(defs->structures[0]->runtimeId(), UUId());

    // A concept whose parent is not declared fails in the ordering.
    auto orphan = KTLDefinitions::make();
    // Here the failure is a std::out_of_range from the ordering step, unlike the TypeErrors that
    // an unknown name in a structure gives. A caller has to expect both kinds.
    orphan->concepts.push_back(ktlConceptDeclaration("Child", ktlConcept("Missing")));
    EXPECT_THROW(KTLDefinitionsToDefinitions::convert(orphan), std::out_of_range);
}

TEST(KTLConversion, NamesakeAttachmentsOfTwoNameSpacesSurviveTheRoundTrip) {
    auto registry = Definitions::make();
    auto user = registry->createConcept(kApp, "User", "");
    registry->createAttachment(kApp, "profile", user, TypeString::instance(), "");
    // Same key and same name as the attachment above; only the name space differs.
    registry->createAttachment(kLib, "profile", user, TypeString::instance(), "");
    auto ktl = Converter::convert(registry);
    ASSERT_EQ(ktl->attachments.size(), 2u);
    // The name space takes part in the runtime id, so the two remain distinct even though their
    // identifiers clash.
    EXPECT_NE(ktl->attachments[0]->runtimeId(), ktl->attachments[1]->runtimeId());
    // They share an identifier; the inspector keeps the first.
    auto inspector = KTLDefinitionsInspector::make(ktl);
    // The identifier joins the key type and the attachment's name. App in it belongs to the
    // concept User, which is why the attachment in the other name space gets the same one.
    EXPECT_EQ(inspector->attachmentIdentifiers(), (std::set<std::string>{"App::User.profile"}));
    EXPECT_EQ(inspector->queryAttachment("App::User.profile"), ktl->attachments[0]);
    // Equal digests mean that both attachments came back. A conversion that looked them up by
    // identifier would lose the second.
    EXPECT_EQ(KTLDefinitionsToDefinitions::convert(ktl)->hexDigest(), registry->hexDigest());
}

TEST(KTLConversion, Pools) {
    auto registry = richRegistry();
    // Relies on richRegistry creating Point before All.
    auto point = registry->structures().front();
    auto onlyPrimitives = FunctionPool::make(idOf(20), "Math", "maths");
    onlyPrimitives->add(makeFunctionStandIn("twice", {{"x", TypeInt32::instance()}}, TypeInt32::instance()));
    // A converted pool brings along the declarations its functions need. With int32 alone in the
    // prototype that is none, however full the registry is.
    auto pool = Converter::convertFunctionPool(onlyPrimitives, registry);
    EXPECT_TRUE(pool->concepts.empty() && pool->structures.empty() && pool->attachments.empty());
    ASSERT_EQ(pool->functionPools.size(), 1u);
    EXPECT_EQ(pool->functionPools[0]->uuid(), idOf(20));
    EXPECT_EQ(pool->functionPools[0]->functions()[0]->prototype()->parameters()[0].second->representation(), "int32");

    // A parameter of type any may hold a value of whatever type is declared, so all concepts and
    // structures come along. Attachments still stay out.
    auto usesAny = FunctionPool::make(idOf(21), "Any", "");
    usesAny->add(makeFunctionStandIn("f", {{"x", TypeAny::instance()}}, TypeVoid::instance()));
    auto everything = Converter::convertFunctionPool(usesAny, registry);
    EXPECT_EQ(everything->concepts.size(), registry->concepts().size());
    EXPECT_EQ(everything->structures.size(), registry->structures().size());
    EXPECT_TRUE(everything->attachments.empty());

    // Naming Point brings in Point alone. The structure All, which has Point among its fields, is
    // not needed and must be absent.
    auto usesPoint = FunctionPool::make(idOf(22), "Geo", "");
    usesPoint->add(makeFunctionStandIn("area", {{"p", point}}, TypeDouble::instance()));
    auto some = Converter::convertFunctionPool(usesPoint, registry);
    ASSERT_EQ(some->structures.size(), 1u);
    EXPECT_EQ(some->structures[0]->representation(), "geo::Point");
    // The same pool against an empty registry: Point cannot be found there, so the conversion
    // fails instead of giving a pool with a dangling name.
    auto e = caught([&] { Converter::convertFunctionPool(usesPoint, Definitions::make()); });
    EXPECT_EQ(e.domain(), "TypeErrors");
    EXPECT_EQ(e.code(), 85);
    EXPECT_NE(e.message().find("[Korvid.DefinitionsToKTLDefinitions.convert]"), std::string::npos);

    auto attachmentPool = AttachmentFunctionPool::make(idOf(23), "Docs", "docs");
    attachmentPool->add(makeGettingStandIn(FunctionPrototype::make("get", {}, TypeString::instance())));
    attachmentPool->add(makeMutatingStandIn(FunctionPrototype::make("put", {}, TypeVoid::instance())));
    auto attachments = Converter::convertAttachmentFunctionPool(attachmentPool, registry);
    // Even a pool of attachment functions does not bring in the registry's attachments.
    EXPECT_TRUE(attachments->attachments.empty());
    ASSERT_EQ(attachments->attachmentFunctionPools.size(), 1u);
    const auto& functions = attachments->attachmentFunctionPools[0]->functions();
    // An ASSERT, since the next lines index both functions. They must keep the order in which they
    // were added, the getting one first.
    ASSERT_EQ(functions.size(), 2u);
    EXPECT_FALSE(functions[0]->isMutable());
    EXPECT_TRUE(functions[1]->isMutable());

    // A service carries the whole registry, attachments included, whether or not a pool uses them.
    // The declarations are the registry's own and do not grow with the number of pools.
    auto service = Converter::convertService({registry, {onlyPrimitives, usesPoint}, {attachmentPool}});
    EXPECT_EQ(service->structures.size(), registry->structures().size());
    EXPECT_EQ(service->attachments.size(), registry->attachments().size());
    ASSERT_EQ(service->functionPools.size(), 2u);
    // Pools keep the order in which they are passed: Geo, with idOf(22), comes second.
    EXPECT_EQ(service->functionPools[1]->uuid(), idOf(22));
    EXPECT_EQ(service->attachmentFunctionPools.size(), 1u);
}

} // namespace KORVID_UNITY_ID
